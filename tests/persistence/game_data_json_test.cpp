/*
 * Pins down the JSON form of a `GameData` record in both directions. `Write` is compared as whole
 * text, so member order, spacing and trailing zeros all count. `Read` returns an optional and
 * fills the caller's error string when it refuses, so the failing cases check both the empty
 * result and a part of the message. The accepting cases feed what `Read` returned back into
 * `Write`, which makes the text itself the measure of what was kept.
 */
#include "persistence/GameDataJson.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

TEST(GameDataJson, WritesTheRecordLetterForLetter) {
    GameData data;
    // `Decimal` takes the digits and the number of decimal places: 15 with 1 place is 1.5.
    data.player.TurnSpeed = Decimal(15, 1);
    data.player.Speed = 4;
    data.player.Money = 80;
    EXPECT_EQ(GameDataJson::Write(data), R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":80}})");
    // 80 + 12.5 gives 92.5 exactly, with no binary float tail in the text.
    data.player.Money += Decimal::fromFloat(12.5f);
    // The scale survives writing: -4000 with 3 places stays -4.000 and is not shortened to -4.
    data.player.Speed = Decimal(-4000, 3);
    EXPECT_EQ(GameDataJson::Write(data),
              R"({"player":{"TurnSpeed":1.5,"Speed":-4.000,"Money":92.5}})");
}

TEST(GameDataJson, ReadsBackEveryDigitOfEveryScale) {
    // The texts sit at the edges of the type: a trailing zero, 28 decimal places, the largest
    // 96-bit integer, and whole numbers just past or at the 64-bit limits. A detour through double
    // or a 64-bit integer would change digits and show up in the comparison.
    for (const char* text : {
             R"({"player":{"TurnSpeed":1.50,"Speed":4,"Money":80}})",
             R"({"player":{"TurnSpeed":-0.0000000000000000000000000001,"Speed":0.00,)"
             R"("Money":79228162514264337593543950335}})",
             R"({"player":{"TurnSpeed":18446744073709551616,"Speed":-9223372036854775808,)"
             R"("Money":0.1000000000000000055511151231}})",
         }) {
        std::string error;
        std::optional<GameData> data = GameDataJson::Read(text, error);
        // The assertion stops the test before the empty optional would be dereferenced below.
        ASSERT_TRUE(data) << text << ": " << error;
        EXPECT_EQ(GameDataJson::Write(*data), text);
    }
}

TEST(GameDataJson, ReadingSkipsLayoutOrderAndMembersOfOtherUse) {
    std::string error;
    // The decoys carry the names of real fields, "Money" inside an array and "Speed" inside
    // "extra", so a reader matching names at any depth would pick up the wrong value.
    std::optional<GameData> data = GameDataJson::Read(R"( { "version": [1, {"Money": "x"}],
        "player": { "Money": 92.5, "Speed": 4, "extra": {"Speed": null}, "TurnSpeed": 1.5 } } )",
                                                      error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(GameDataJson::Write(*data), R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":92.5}})");
}

TEST(GameDataJson, DamagedTextNamesTheFieldOrTheSyntaxFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Faults found in the text itself give the parser's wording, while faults in the record start
    // with the path to the field. Names are case-sensitive, so "Player" counts as a missing
    // "player". A repeated member is refused instead of letting the last one win.
    const Case cases[] = {
        {"", "parse error"},
        {R"({"player":{"TurnSpeed":1.5)", "parse error"},
        {R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":1e400}})", "number overflow"},
        {"[]", "record: an array, not an object"},
        {R"({"player":3})", "player: a number, not an object"},
        {R"({"player":{"TurnSpeed":"1.5","Speed":4,"Money":80}})",
         "player.TurnSpeed: a string, not a number"},
        {R"({"player":{"TurnSpeed":1.5,"Speed":null,"Money":80}})",
         "player.Speed: null, not a number"},
        {R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":1e3}})",
         "player.Money: 1e3 is not a plain decimal"},
        {R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":79228162514264337593543950336}})",
         "player.Money: 79228162514264337593543950336 is not a plain decimal"},
        {R"({"player":{"TurnSpeed":0.00000000000000000000000000001,"Speed":4,"Money":80}})",
         "player.TurnSpeed: 0.00000000000000000000000000001 is not a plain decimal"},
        {R"({"player":{"Speed":4,"Money":80}})", "player.TurnSpeed: missing"},
        {R"({"Player":{"TurnSpeed":1.5,"Speed":4,"Money":80}})", "player: missing"},
        {R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":80,"Money":9000}})",
         "player.Money: given twice"},
        {R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":80},"player":{}})", "player: given twice"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(GameDataJson::Read(c.text, error)) << c.text;
        EXPECT_THAT(error, HasSubstr(c.error)) << c.text;
    }
}

// A deeply nested or huge record is refused at once: start-up time does not grow with it.
TEST(GameDataJson, NestingAndSizeAreBounded) {
    struct Case {
        std::string text;
        const char* error;
    };
    // The first and third texts are never closed, yet the expected error is not a parse error: the
    // refusal has to come before the end of the text is reached. The second is well formed and
    // nests inside an otherwise ignored member, which shows that skipped members count towards the
    // depth too.
    const Case cases[] = {
        {std::string(30000, '['), "record: an array, not an object"},
        {R"({"extra":)" + std::string(30000, '[') + std::string(30000, ']') + "}",
         "record: nested deeper than 16 levels"},
        {[] {
             std::string nested;
             for (int i = 0; i < 10000; ++i)
                 nested += R"({"a":)";
             return nested;
         }(),
         "record: nested deeper than 16 levels"},
        {R"({"x":")" + std::string(1 << 20, 'x') + R"("})",
         "record: 1048584 bytes, more than 65536"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(GameDataJson::Read(c.text, error));
        EXPECT_THAT(error, HasSubstr(c.error));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    }
}
