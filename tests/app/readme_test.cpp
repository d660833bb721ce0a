// The README's examples as a newcomer types them: every line of its `sh` blocks, run from the
// repository's root against the release build. The store and the home folder are scratch ones,
// so an example may use the default store or install under ~ without touching the real ones.
#include "support/RunCommand.h"
#include "support/Scratch.h"

#include <algorithm>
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

// The release build is current when each program it makes is newer than everything it is made
// from: otherwise an example would rebuild it here, with every core.
bool releaseBuildIsCurrent(const fs::path& source) {
    fs::path release = source / "build/release";
    std::vector<fs::path> programs = {release / "scooptoss"};
    for (const auto& entry : fs::directory_iterator(source / "bench"))
        if (entry.path().extension() == ".cpp")
            programs.push_back(release / "bench" / ("bench_" + entry.path().stem().string()));
    fs::file_time_type built = fs::file_time_type::max();
    for (const fs::path& program : programs) {
        if (!fs::exists(program)) return false;
        built = std::min(built, fs::last_write_time(program));
    }
    for (const char* file : {"CMakeLists.txt", "CMakePresets.json", "CHANGELOG.md"})
        if (fs::last_write_time(source / file) > built) return false;
    for (const char* folder : {"src", "bench", "tools", "cmake", "dist"})
        for (const auto& entry : fs::recursive_directory_iterator(source / folder))
            if (entry.is_regular_file() && entry.last_write_time() > built) return false;
    return true;
}

} // namespace

TEST(Readme, EveryShellExampleRunsAsWritten) {
    fs::path source = SCOOPTOSS_SOURCE_DIR;
    if (!releaseBuildIsCurrent(source))
        GTEST_SKIP() << "the release build is missing or older than its sources: build it "
                        "(cmake --build --preset release) to run the examples against it";
    std::vector<std::string> examples = shellExamples(source / "README.md");
    ASSERT_FALSE(examples.empty()) << "the README has no sh block";
    fs::path home = scratchFolder("home");
    std::string env =
        "export HOME=" + home.string() + " XDG_DATA_HOME=" + home.string() + "/data JOBS=1 && ";
    // CI's flags as the release build was configured, so the examples' configure keeps them.
    std::ifstream ninja(source / "build/release/build.ninja");
    std::string rules((std::istreambuf_iterator<char>(ninja)), std::istreambuf_iterator<char>());
    env += rules.find(" -Werror") != std::string::npos ? "export CI=true && " : "unset CI && ";
    for (const std::string& example : examples) {
        CommandResult r = runCommand("cd " + source.string() + " && " + env + example);
        EXPECT_EQ(r.code, 0) << example << "\n" << r.output;
    }
    fs::remove_all(home);
}
