// The developer scripts as a user drives them, run on a copy in a scratch folder: cmake, ctest
// and the package query are stand-ins that log their arguments and chatter on standard output,
// and the game and a benchmark are small shell programs.
#include "support/RunCommand.h"
#include "support/Scratch.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

void writeProgram(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Scripts : public ::testing::Test {
protected:
    void SetUp() override {
        root = scratchFolder("repo");
        fs::copy(fs::path(SCOOPTOSS_SOURCE_DIR) / "scripts", root / "scripts",
                 fs::copy_options::recursive);
        log = root / "calls.log";
        for (const char* tool : {"cmake", "ctest"})
            writeProgram(root / "tools" / tool, std::string("echo \"") + tool +
                                                    " chatter\"\necho \"" + tool + " $*\" >> " +
                                                    log.string() + "\n");
        writeProgram(root / "tools/dpkg-query", "echo 'install ok installed'\n");
        writeProgram(root / "build/release/scooptoss", "echo \"game $*\"\n");
        writeProgram(root / "build/release/bench/bench_fake",
                     "echo 'BM_Frame_mean     2.50 ms    2.40 ms    5'\n"
                     "echo 'BM_Frame_median   2.00 ms    1.90 ms    5'\n"
                     "echo 'BM_Frame_stddev   0.10 ms    0.10 ms    5'\n");
    }
    void TearDown() override { fs::remove_all(root); }

    // `command` in the copy's root with the stand-ins first on PATH and `env` (NAME=VALUE) set.
    CommandResult script(const std::string& command, const std::string& env = "") {
        std::string exports = "export PATH=" + (root / "tools").string() + ":$PATH";
        if (!env.empty()) exports += " " + env;
        return runCommand("cd " + root.string() + " && " + exports + " && " + command);
    }

    fs::path root, log;
};

} // namespace

// Only the game writes to standard output, so `scripts/run ARGS | ...` sees the game alone.
TEST_F(Scripts, RunPassesArgumentsAndKeepsStandardOutputForTheGame) {
    CommandResult r = script("(scripts/run --headless --frames 3 2>/dev/null)", "JOBS=3");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.output, "game --headless --frames 3\n");
    EXPECT_NE(readFile(log).find("cmake --build --preset release -j3 --target scooptoss"),
              std::string::npos)
        << readFile(log);
}

TEST_F(Scripts, JobsLimitsBuildAndTestsAndDefaultsToEveryCore) {
    ASSERT_EQ(script("scripts/test", "JOBS=2").code, 0);
    std::string calls = readFile(log);
    EXPECT_NE(calls.find("cmake --build --preset dev -j2"), std::string::npos) << calls;
    EXPECT_NE(calls.find("ctest --preset dev -j2"), std::string::npos) << calls;
    fs::remove(log);
    std::string cores = runCommand("nproc").output;
    cores.pop_back();
    // An empty JOBS, not the one the tests themselves may run under (JOBS=3 scripts/test).
    ASSERT_EQ(script("scripts/test", "JOBS=").code, 0);
    EXPECT_NE(readFile(log).find("ctest --preset dev -j" + cores), std::string::npos);
}

TEST_F(Scripts, BenchEndsWithOneTableOfMedians) {
    CommandResult r = script("(scripts/bench 2>/dev/null)", "JOBS=2");
    EXPECT_EQ(r.code, 0) << r.output;
    size_t table = r.output.rfind("program");
    ASSERT_NE(table, std::string::npos) << r.output;
    std::string tail = r.output.substr(table);
    EXPECT_NE(tail.find("median wall"), std::string::npos) << tail;
    EXPECT_NE(tail.find("fake"), std::string::npos) << tail;
    EXPECT_NE(tail.find("BM_Frame "), std::string::npos) << tail;
    EXPECT_NE(tail.find("2.00 ms"), std::string::npos) << tail;
    EXPECT_NE(tail.find("1.90 ms"), std::string::npos) << tail;
    EXPECT_EQ(tail.find("2.50"), std::string::npos) << tail; // the mean is not a median
    EXPECT_NE(readFile(log).find("cmake --build --preset release -j2"), std::string::npos);
}
