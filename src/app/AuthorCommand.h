// `scooptoss author ...`: the level-authoring commands on a level file.
//   author foods LEVEL.json --count N --kinds candy,cherry [--at D] [--seed S]
//       lays a food grid (rows of nine, 0.5 apart, a random kind each) D units down the track
//       and appends it to the file's items, keeping the file's own layout;
//   author fence LEVEL.json   prints the side walls the level build makes (one line a box);
//   author preview LEVEL.json --out FILE.png
//       renders the whole track from above with every item (offscreen, no window);
//   author test               the sample command (writes "Test" to the log).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AuthorOptions {
    std::string command; // "foods", "fence", "preview" or "test"
    std::string level;
    int count = 0;
    std::vector<std::string> kinds;
    float at = 2; // world units down the track where the grid starts
    uint64_t seed = 1;
    std::string out; // preview: the PNG to write
};

// CLI11 is slow to compile: only the sources that build the command line include it.
namespace CLI {
class App;
}

// The most food items one `author foods` adds: a hundred rows of nine.
inline constexpr int kMaxAuthorFoods = 900;

// Adds the sub-command to `app`; `author->parsed()` tells whether it was given.
CLI::App* addAuthorCommand(CLI::App& app, AuthorOptions& options);
// The exit code: 0 done, 2 bad input (named in one line on standard error).
int runAuthor(const AuthorOptions& options);
