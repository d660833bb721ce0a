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

    // `command` in the copy's root with the stand-ins first on PATH and `env` (NAME=VALUE) set;
    // the JOBS the suite itself runs under is not passed on.
    CommandResult script(const std::string& command, const std::string& env = "") {
        std::string exports = "unset JOBS && export PATH=" + (root / "tools").string() + ":$PATH";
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
    // The default, even when the suite itself runs under a JOBS limit.
    ASSERT_EQ(script("unset JOBS && scripts/test").code, 0);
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

// Files changed since the format base are held to clang-format whole; files untouched since
// are left alone, and a clone without the base (a shallow one) checks every file.
TEST_F(Scripts, FormatCheckHoldsWhatChangedSinceTheBase) {
    if (script("command -v git && command -v clang-format").code != 0)
        GTEST_SKIP() << "git or clang-format missing";
    fs::copy_file(fs::path(SCOOPTOSS_SOURCE_DIR) / ".clang-format", root / ".clang-format");
    fs::create_directories(root / "src");
    std::ofstream(root / "src/old.cpp") << "int  old ;\n"; // unformatted before the base
    std::ofstream(root / "src/kept.cpp") << "int kept;\n";
    std::string git = "git -c user.name=t -c user.email=t@t ";
    ASSERT_EQ(script(git + "init -q && " + git + "add src && " + git + "commit -qm base && " +
                     "mkdir -p .ci && git rev-parse HEAD > .ci/format-base")
                  .code,
              0);
    struct Case {
        const char* change;
        int code;
        const char* named; // the file the failure names
    };
    for (const Case& c : {
             Case{"true", 0, ""},
             Case{"echo 'int kept = 1;' > src/kept.cpp", 0, ""},
             Case{"echo 'int  kept=1;' > src/kept.cpp", 1, "src/kept.cpp"},
             Case{"echo 'int  fresh;' > src/fresh.cpp", 1, "src/fresh.cpp"},
             Case{"cp .ci/format-base base && echo 0123abcd > .ci/format-base", 1, "src/old.cpp"},
         }) {
        SCOPED_TRACE(c.change);
        CommandResult r = script(std::string(c.change) + " && scripts/format-check");
        EXPECT_EQ(r.code, c.code) << r.output;
        if (c.code == 0) {
            EXPECT_EQ(r.output.find("old.cpp"), std::string::npos) << r.output;
        } else {
            EXPECT_NE(r.output.find(std::string("-i ") + c.named), std::string::npos) << r.output;
        }
        script("git checkout -q src && git clean -fdq src && (mv base .ci/format-base || true)");
    }
}

// The balance check plays as many levels as the levels doc names and fails on any upgrade the
// balance table's "maxed:" line has not maxed; a doc that names no level fails unplayed.
TEST_F(Scripts, CheckBalanceHoldsTheLevelsDocToTheSeededRun) {
    struct Case {
        const char* doc;
        const char* maxed;
        bool played, holds;
    } cases[] = {
        {"by\n  about level 25 (see", "scale from level 19, income from level 24", true, true},
        {"by about level 25", "scale from level 19, income not maxed", true, false},
        {"by level 25", "scale from level 19, income from level 24", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        fs::create_directories(root / "docs");
        std::ofstream(root / "docs/levels.md") << "a good player has maxed all " << c.doc << "\n";
        writeProgram(root / "build/release/scooptoss",
                     "echo \"game $*\" >> " + log.string() + "\necho 'maxed: " + c.maxed + "'\n");
        fs::remove(log);
        CommandResult r = script("scripts/check-balance 2>&1");
        EXPECT_EQ(r.code == 0, c.holds) << r.output;
        EXPECT_EQ(readFile(log).find("--levels 25 --balance") != std::string::npos, c.played);
    }
}
