// Appending to a level file's items keeps what the author wrote: layout, key order, the rest.
#include "app/JsonAppend.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

TEST(JsonAppend, KeepsTheLayoutAroundTheNewElements) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        // One element a line: the new ones follow the same indent.
        {"{\n  \"name\": \"A\",\n  \"items\": [\n    { \"a\": 1 }\n  ]\n}\n",
         "{\n  \"name\": \"A\",\n  \"items\": [\n    { \"a\": 1 },\n    {\"n\":1},\n    "
         "{\"n\":2}\n  ]\n}\n"},
        // All on one line stays on one line.
        {R"({"items": [1, 2], "z": 0})", R"({"items": [1, 2, {"n":1}, {"n":2}], "z": 0})"},
        // An empty list opens up one step in from its key.
        {"{\n  \"items\": [],\n  \"z\": 0\n}", "{\n  \"items\": [\n    {\"n\":1},\n    "
                                               "{\"n\":2}\n  ],\n  \"z\": 0\n}"},
        // No list: added after the last member, indented like the first.
        {"{\n    \"name\": \"A\"\n}\n", "{\n    \"name\": \"A\",\n    \"items\": [\n      "
                                        "{\"n\":1},\n      {\"n\":2}\n    ]\n}\n"},
        // Brackets and the key's name inside strings and nested objects do not count.
        {R"({"s": "items]", "o": {"items": [0]}, "items": [9]})",
         R"({"s": "items]", "o": {"items": [0]}, "items": [9, {"n":1}, {"n":2}]})"},
    };
    for (const auto& c : cases) {
        auto out = appendToArray(c.text, "items", {R"({"n":1})", R"({"n":2})"});
        ASSERT_TRUE(out) << c.text;
        EXPECT_EQ(*out, c.expected) << c.text;
    }
}

TEST(JsonAppend, RefusesWhatItCannotFollow) {
    for (const char* text : {"[1, 2]", "", "{\"items\": 3}", "{\"items\": [1, 2}", "{\"a\": \"x}"})
        EXPECT_FALSE(appendToArray(text, "items", {"1"})) << text;
}
