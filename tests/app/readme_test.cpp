// The README's examples as a newcomer types them: every line of its `sh` blocks, run from the
// repository's root against the release build. The store and the home folder are scratch ones,
// so an example may use the default store or install under ~ without touching the real ones.
#include "support/RunCommand.h"
#include "support/Scratch.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> shellExamples(const fs::path& markdown) {
    std::ifstream in(markdown);
    std::vector<std::string> lines;
    bool inShell = false, inBlock = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("```")) {
            inShell = !inBlock && line == "```sh";
            inBlock = !inBlock;
        } else if (inShell && line.find_first_not_of(' ') != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

} // namespace

TEST(Readme, EveryShellExampleRunsAsWritten) {
    fs::path source = SCOOPTOSS_SOURCE_DIR;
    if (!fs::exists(source / "build/release/scooptoss"))
        GTEST_SKIP() << "no release build to run the examples against (cmake --build --preset "
                        "release)";
    std::vector<std::string> examples = shellExamples(source / "README.md");
    ASSERT_FALSE(examples.empty()) << "the README has no sh block";
    fs::path home = scratchFolder("home");
    std::string env =
        "export HOME=" + home.string() + " XDG_DATA_HOME=" + home.string() + "/data JOBS=1 && ";
    for (const std::string& example : examples) {
        CommandResult r = runCommand("cd " + source.string() + " && " + env + example);
        EXPECT_EQ(r.code, 0) << example << "\n" << r.output;
    }
    fs::remove_all(home);
}
