/*
 * Feeds level texts to parseLevel and files on disk to loadLevel, then checks both the level that
 * comes back and the lines collected in the errors vector. Most parse cases start from one good
 * text, change a single piece of it with replaced or add an item list with withItems, so a
 * reported line can be traced to that change. Two outcomes are kept apart: a fault in the file,
 * track or ball gives no level, while a bad item or an unknown field gives a level together with a
 * line about it.
 */
#include "content/LevelFile.h"
#include "support/Scratch.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The tests find pieces of this text by exact match, so a change in spacing or line breaks here
// breaks their search strings. The track is 120 long and 6 wide, which is where the limits 0 ..
// 120 for d and -3 .. 3 for x in the item cases come from.
const char* kGood = R"({
  "name": "Meadow",
  "track": { "width": 6, "points": [[0,0,0], [0,0,60], [0,0,120]] },
  "ball": { "speed": 360, "offsetSpeed": 10, "reverseRotateSpeed": 2,
            "normAdsorbedFoodNum": 100, "adsorbedGoNum": 8 }
})";

// Works on its own copy and changes the first match only. The searched piece must occur: otherwise
// find returns npos and std::string::replace throws std::out_of_range, which ends the test instead
// of letting it pass on unchanged text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

} // namespace

TEST(LevelFile, ReadsAGoodLevel) {
    std::vector<std::string> errors;
    auto level = parseLevel(kGood, "meadow.json", errors);
    // The check for an empty list comes first because errors[0] on an empty vector is undefined.
    ASSERT_TRUE(level) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(level->name, "Meadow");
    EXPECT_EQ(level->trackPoints.size(), 3u);
    EXPECT_EQ(level->ball.normAdsorbedFoodNum, 100);
}

TEST(LevelFile, EveryProblemNamesFileAndField) {
    struct Case {
        std::string from, to, error;
    } cases[] = {
        {"\"normAdsorbedFoodNum\": 100", "\"normAdsorbedFoodNum\": 0",
         "meadow.json: ball.normAdsorbedFoodNum: 0 is outside 1"},
        {"\"normAdsorbedFoodNum\": 100", "\"normAdsorbedFoodNum\": 2.5",
         "ball.normAdsorbedFoodNum: expected a whole number"},
        {"\"adsorbedGoNum\": 8", "\"adsorbedGoNum\": 9", "ball.adsorbedGoNum: 9 is outside"},
        {"\"speed\": 360,", "", "ball.speed: missing"},
        {"\"offsetSpeed\": 10", "\"offsetSpeed\": \"fast\"", "ball.offsetSpeed: expected a number"},
        {"[0,0,60]", "[0,0]", "track.points[1]: expected [x, y, z]"},
        {"[[0,0,0], [0,0,60], [0,0,120]]", "[[0,0,0]]", "track.points: needs at least 2"},
        {"\"name\": \"Meadow\",", "", "name: missing"},
        {"{\n  \"name\"", "[\n  \"name\"", "meadow.json: line 2, column 9: syntax error"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(parseLevel(replaced(kGood, c.from, c.to), "meadow.json", errors)) << c.to;
        ASSERT_FALSE(errors.empty()) << c.to;
        // Only the first line is compared, and as a substring, so further lines after it do not
        // fail the case.
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

namespace {

// The search string includes the brace that closes the ball, so the new field lands beside "ball"
// and not inside it. The argument is the whole JSON list, brackets included.
std::string withItems(const std::string& items) {
    return replaced(kGood, "\"adsorbedGoNum\": 8 }",
                    "\"adsorbedGoNum\": 8 },\n  \"items\": " + items);
}

const std::string kFood = R"({ "type": "food", "kind": "candy", "d": 10, "x": 0 })";
const std::string kGateA =
    R"({ "type": "gate", "door": "AddCapacityDoor", "value": 20, "id": "a", "d": 30, "x": -1.5 })";

} // namespace

// A bad item is named by file, index and field and left out; the others stay. A broken pair or
// a twice-used id is reported, and the gates stay.
// The game stops a shrinking ball at about half its size; a level whose capacity-down gates
// could take it there says so at load. Of a pair side by side only the worse one counts.
TEST(LevelFile, GatesThatCouldShrinkTheBallAwayAreNamed) {
    // An empty partner leaves the field out and puts the gate at x 0. With a partner, gate "a"
    // stands at -1.5 and "b" at 1.5, side by side when both get the same d. Doubled braces are
    // literal braces to fmt.
    auto down = [](const char* id, int value, const char* partner, int d) {
        std::string pair = *partner ? fmt::format(R"("partner": "{}", )", partner) : "";
        return fmt::format(R"({{ "type": "gate", "door": "SubCapacityDoor", "value": {}, "id": "{}",
            {}"d": {}, "x": {} }})",
                           value, id, pair, d, *partner ? (id[0] == 'a' ? -1.5 : 1.5) : 0);
    };
    // For this level the warning starts at a total loss of 100: 99 passes and 100 warns. Two gates
    // in a row add up, 50 + 60 = 110. The pair counts as its worse gate, 90; adding both would
    // give 150 and a false warning.
    struct Case {
        std::string items;
        bool warned;
    } cases[] = {
        {"[" + down("a", 50, "", 30) + "," + down("b", 60, "", 60) + "]", true},
        {"[" + down("a", 60, "b", 30) + "," + down("b", 90, "a", 30) + "]", false},
        {"[" + down("a", 99, "", 30) + "]", false},
        {"[" + down("a", 100, "", 30) + "]", true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        // The warning does not reject the level, so a level is required in every row, warned or
        // not.
        ASSERT_TRUE(parseLevel(withItems(c.items), "gates.json", errors)) << c.items;
        bool warned = !errors.empty() && errors[0].find("capacity-down gates") != std::string::npos;
        EXPECT_EQ(warned, c.warned) << c.items << "\n" << (errors.empty() ? "" : errors[0]);
    }
}

TEST(LevelFile, BadItemsAreNamedAndLeftOut) {
    // The kept count includes the good food: 1 means the bad item is gone, 2 that the gate with
    // the unknown partner stayed, 3 that both gates sharing an id stayed. That last row holds two
    // items, so its error names items[2].
    struct Case {
        std::string item; // after a good food item, so it is items[1]
        std::string error;
        size_t kept;
    } cases[] = {
        {R"({ "type": "teleport", "d": 10, "x": 0 })",
         "meadow.json: items[1].type: unknown \"teleport\"", 1},
        {R"({ "type": "food", "kind": "pizza", "d": 10, "x": 0 })",
         "meadow.json: items[1].kind: unknown food \"pizza\"", 1},
        {R"({ "type": "gate", "door": "MagicDoor", "value": 1, "id": "b", "d": 30, "x": 0 })",
         "meadow.json: items[1].door: unknown \"MagicDoor\"", 1},
        {R"({ "type": "pool", "cream": "BlueCream", "length": 4, "width": 4, "d": 30, "x": 0 })",
         "meadow.json: items[1].cream: unknown \"BlueCream\"", 1},
        {R"({ "type": "obstacle", "direction": "Up", "subNum": 5, "d": 30, "x": 0 })",
         "meadow.json: items[1].direction: unknown \"Up\"", 1},
        {R"({ "type": "thorn", "thorn": "TinyThorn", "subNum": 5, "d": 30, "x": 0 })",
         "meadow.json: items[1].thorn: unknown \"TinyThorn\"", 1},
        {R"({ "type": "thorn", "thorn": "BigThorn", "subNum": 5, "time": 20, "d": 30, "x": 0 })",
         "meadow.json: items[1].time: 20 is outside 0.05 .. 10", 1},
        {R"({ "type": "food", "kind": "candy", "d": 500, "x": 0 })",
         "meadow.json: items[1].d: 500 is outside 0 .. 120", 1},
        {R"({ "type": "food", "kind": "candy", "d": 10, "x": 3.5 })",
         "meadow.json: items[1].x: 3.5 is outside -3 .. 3", 1},
        {R"({ "type": "foodGrid", "kind": "candy", "rows": 0, "columns": 3, "spacing": 1,
              "d": 10, "x": 0 })",
         "meadow.json: items[1].rows: 0 is outside 1 .. 100", 1},
        {R"({ "type": "gate", "door": "SubCapacityDoor", "value": 2.5, "id": "b", "d": 30,
              "x": 0 })",
         "meadow.json: items[1].value: expected a whole number", 1},
        {R"({ "type": "gate", "door": "AddAttractDoor", "value": 1, "id": "b", "partner": "c",
              "d": 30, "x": 0 })",
         "meadow.json: items[1].partner: no other gate has the id \"c\"", 2},
        {kGateA + ", " + kGateA, "meadow.json: items[2].id: \"a\" is used twice", 3},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        auto level =
            parseLevel(withItems("[" + kFood + ", " + c.item + "]"), "meadow.json", errors);
        ASSERT_TRUE(level) << c.error;
        ASSERT_EQ(errors.size(), 1u) << c.error;
        EXPECT_EQ(errors[0], c.error);
        EXPECT_EQ(level->items.size(), c.kept) << c.error;
        for (const LevelItem& item : level->items)
            EXPECT_TRUE(item.partner.empty()) << c.error; // a broken pair is unpaired
    }
}

// The whole file: what cannot be parsed gives the place of the fault; nothing nests or grows
// without bound.
TEST(LevelFile, FilesThatCannotBeParsedSayWhereAndWhy) {
    // The nested text is balanced, so its depth alone is at fault. The size is 2 << 20 = 2097152
    // letters plus 12 characters around them, 2097164. In the missing comma row the error is
    // placed at the end of the unexpected "track" token, column 9.
    struct Case {
        const char* what;
        std::string text, error;
    } cases[] = {
        {"a list", "[1, 2]", "meadow.json: not a JSON object"},
        {"empty", "", "meadow.json: line 1, column 1: syntax error"},
        {"a missing comma", "{\n  \"name\": \"M\"\n  \"track\": {}\n}",
         "meadow.json: line 3, column 9: syntax error while parsing object"},
        {"deep nesting", "{\"name\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "meadow.json: nested deeper than 16 levels"},
        {"too big", "{\"name\": \"" + std::string(2 << 20, 'x') + "\"}",
         "meadow.json: 2097164 bytes, more than a level file may hold (1048576)"},
        {"a number beyond any float", "{\"name\": 1e400}",
         "meadow.json: number overflow parsing '1e400'"},
        {"a long bad token", "{\"name\": " + std::string(100000, 'x') + "}", "syntax error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        EXPECT_FALSE(parseLevel(c.text, "meadow.json", errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], ::testing::HasSubstr(c.error));
        EXPECT_LT(errors[0].size(), 300u) << "one short line, not the input";
    }
}

// Track geometry the ball cannot roll along, or that no level needs, is refused by point.
TEST(LevelFile, TrackGeometryALevelCannotUseIsRefused) {
    // The points lie 1 apart, so the track is 500 long, well below the length limit, and only
    // their count is refused. The closing bracket is added in the table row.
    std::string many = "[";
    for (int i = 0; i < 501; ++i)
        many += (i ? ", [0,0," : "[0,0,") + std::to_string(i) + "]";
    // 1e39 is beyond the largest float, about 3.4e38, and so is not finite, while 3.4e38 still
    // fits and is refused for its distance. In the length row every point is within 10000 of the
    // origin, but the steps add up: 9000 + 18000 = 27000.
    struct Case {
        std::string points, error;
    } cases[] = {
        {"[[0,0,0], [0,0,1e30]]", "track.points[1]: [0, 0, 1e+30] is farther than 10000"},
        {"[[0,0,0], [0,0,3.4e38], [0,0,-3.4e38]]", "track.points[1]: [0, 0, 3.4e+38] is farther"},
        {"[[0,0,0], [0,0,1e39]]", "track.points[1]: not a finite position"},
        {"[[0,0,0], [0,60,0]]", "track.points[1]: climbs or drops 60 over 0 along the ground"},
        {"[[0,0,0], [0,-60,0]]", "track.points[1]: climbs or drops -60 over 0"},
        {"[[0,0,0], [0,0,10], [0,30,20]]", "track.points[2]: climbs or drops 30 over 10"},
        {"[[0,0,0], [0,0,0], [0,0,60]]", "track.points[1]: the same point as the one before"},
        {"[[0,0,0], [0,0,9000], [0,0,-9000]]",
         "track.points: the track is 27000 long, more than 2000"},
        {many + "]", "track.points: 501 points, more than 500"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(parseLevel(replaced(kGood, "[[0,0,0], [0,0,60], [0,0,120]]", c.points),
                                "meadow.json", errors))
            << c.error;
        // One line even where two points are bad, as in the 3.4e38 row: the first bad point ends
        // the check.
        ASSERT_EQ(errors.size(), 1u) << c.error;
        EXPECT_THAT(errors[0], ::testing::HasSubstr("meadow.json: " + c.error));
    }
}

// Items: a count no level needs is cut with one line; food beyond the bound is left out.
TEST(LevelFile, ItemAndFoodCountsAreBounded) {
    std::string pools = "[";
    for (int i = 0; i < 5000; ++i)
        pools +=
            std::string(i ? ", " : "") +
            R"({ "type": "pool", "cream": "RedCream", "length": 4, "width": 4, "d": 30, "x": 0 })";
    std::vector<std::string> errors;
    auto level = parseLevel(withItems(pools + "]"), "meadow.json", errors);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->items.size(), 400u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "meadow.json: items: 5000 items, more than 400; the rest are left out");

    // Each grid holds 100 x 20 = 2000 foods. Two make 4000, a third would make 6000 and is dropped
    // whole, and the single food after it fits as number 4001. Going over the bound therefore
    // skips that item without ending the list.
    const std::string grid = R"({ "type": "foodGrid", "kind": "candy", "rows": 100, "columns": 20,
                                  "spacing": 0.5, "d": 10, "x": 0 })";
    // Drops the line about the pools, so that the count below covers the second parse alone.
    errors.clear();
    level = parseLevel(withItems("[" + grid + ", " + grid + ", " + grid + ", " + kFood + "]"),
                       "meadow.json", errors);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->items.size(), 3u) << "the third grid is over 5000 foods, the food after fits";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "meadow.json: items[2]: more than 5000 foods in the level; left out");
}

// A field no reader knows is named, and the level is still played.
TEST(LevelFile, UnknownFieldsAreNamedAndIgnored) {
    std::string text =
        withItems(R"([{ "type": "food", "kind": "candy", "d": 10, "x": 0, "size": 3 }])");
    // The real field is kept beside the misspelt one; without it the ball would lack its speed and
    // the level would be refused.
    text = replaced(text, "\"speed\": 360,", "\"sped\": 1, \"speed\": 360,");
    text = replaced(text, "\"width\": 6,", "\"width\": 6, \"colour\": \"red\",");
    text = replaced(text, "\"name\": \"Meadow\",", "\"name\": \"Meadow\", \"author\": \"me\",");
    // The earlier edit kept the searched piece, so it is found again. The key holds a JSON escape
    // that decodes to a line break, and the expected line shows a question mark there, which keeps
    // the report on one line.
    text = replaced(text, "\"width\": 6,", "\"width\": 6, \"two\\nlines\": 1,");
    std::vector<std::string> errors;
    auto level = parseLevel(text, "meadow.json", errors);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->items.size(), 1u);
    EXPECT_THAT(errors, ::testing::UnorderedElementsAre(
                            "meadow.json: ball.sped: unknown field, ignored",
                            "meadow.json: track.colour: unknown field, ignored",
                            "meadow.json: track.two?lines: unknown field, ignored",
                            "meadow.json: author: unknown field, ignored",
                            "meadow.json: items[0].size: unknown field, ignored"));
}

// A file too big for a level is refused unread; a missing file or a folder is named.
TEST(LevelFile, FilesThatCannotBeLoadedAreNamed) {
    std::filesystem::path folder = scratchFolder("level-files");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded. It holds only spaces, which would be a syntax error if parsed; the size is
    // expected to be reported instead.
    std::ofstream(folder / "huge.json") << std::string(2 << 20, ' ');
    std::filesystem::create_directory(folder / "folder.json");
    // mkfifo fails when the name already exists, so the scratch folder must not hold a pipe.json
    // from before.
    ASSERT_EQ(mkfifo((folder / "pipe.json").c_str(), 0600), 0);
    struct Case {
        const char* file;
        const char* error;
    } cases[] = {
        {"huge.json", "huge.json: 2097152 bytes, more than a level file may hold (1048576)"},
        {"missing.json", "missing.json: cannot be read"},
        {"folder.json", "folder.json: not a regular file"},
#ifndef __EMSCRIPTEN__                                  // node's file system shows neither as such
        {"pipe.json", "pipe.json: not a regular file"}, // would block the read forever
        {"/dev/zero", "/dev/zero: not a regular file"}, // would never end
#endif
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // Joining an absolute path with / replaces the left side, so the /dev/zero row opens the
        // device itself and not a file under the scratch folder.
        EXPECT_FALSE(loadLevel((folder / c.file).string(), errors)) << c.file;
        ASSERT_EQ(errors.size(), 1u) << c.file;
        EXPECT_THAT(errors[0], ::testing::HasSubstr(c.error));
    }
}
