// The page's options: a query string is typed by anyone, so nonsense is left out with a note
// and the game starts with the rest.
#include "app/QueryOptions.h"

#include <gtest/gtest.h>

// Each row pairs a query with the options and the number of notes it must give; one loop parses
// every row and compares them field by field, naming the query on failure.
TEST(QueryOptions, ReadsWhatItKnowsAndNotesTheRest) {
    constexpr std::nullopt_t fresh = std::nullopt; // drawn at launch
    struct Case {
        std::string query;
        bool autoplay;
        // Stays -1 when no count is accepted: levels=0 is refused even with autoplay on, and
        // levels=2 is refused without it.
        int levels;
        // Optional, so seed=0 differs from no seed. 18446744073709551615 is the largest uint64_t
        // and is kept; one more overflows, leaving no seed and one note.
        std::optional<uint64_t> seed;
        bool log, record, devtools;
        // Repeated keys count separately: three bad seeds give three notes.
        size_t notes;
    } cases[] = {
        {"", false, -1, fresh, false, false, false, 0},
        {"?autoplay=1&levels=3&seed=42&log=1", true, 3, 42, true, false, false, 0},
        {"?autoplay&record=1", true, -1, fresh, false, true, false, 0},
        {"?levels=0&autoplay=1", true, -1, fresh, false, false, false, 1},
        {"?levels=2", false, -1, fresh, false, false, false, 1}, // levels counts autoplay
        {"?seed=-1&seed=abc&seed=1e3", false, -1, fresh, false, false, false, 3},
        {"?autoplay=yes&log=2&&=&x=1", false, -1, fresh, false, false, false, 4},
        {"?seed=18446744073709551615", false, -1, 18446744073709551615u, false, false, false, 0},
        {"?seed=18446744073709551616", false, -1, fresh, false, false, false, 1},
        {"?seed=0&devtools=1", false, -1, 0, false, false, true, 0},
        {"?devtools=2", false, -1, fresh, false, false, false, 1},
    };
    for (const auto& c : cases) {
        // A new list per row, so notes from an earlier query cannot add to this count.
        std::vector<std::string> notes;
        PageOptions o = optionsFromQuery(c.query, notes);
        EXPECT_EQ(o.game.autoplay, c.autoplay) << c.query;
        EXPECT_EQ(o.game.levels, c.levels) << c.query;
        EXPECT_EQ(o.game.seed, c.seed) << c.query;
        EXPECT_EQ(o.log, c.log) << c.query;
        EXPECT_EQ(o.record, c.record) << c.query;
        EXPECT_EQ(notes.size(), c.notes) << c.query;
        EXPECT_EQ(o.game.devtools, c.devtools) << c.query;
    }
}
