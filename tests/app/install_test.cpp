// As a user installs the game: `cmake --install` into a prefix, which is then moved elsewhere.
// The game must find its levels beside its own executable, draw with the font and icons built
// into it, and carry no path of the build or the source tree.
#include "support/RunCommand.h"
#include "support/Scratch.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(Install, InstalledGameRunsFromWhereverItIsMoved) {
    fs::path prefix = scratchFolder("prefix"), moved = scratchPath("moved");
    fs::remove_all(moved);
    CommandResult install = runCommand(std::string(SCOOPTOSS_CMAKE) + " --install " +
                                       SCOOPTOSS_BUILD_DIR + " --prefix " + prefix.string());
    ASSERT_EQ(install.code, 0) << install.output;
    fs::rename(prefix, moved);

    for (const char* file :
         {"bin/scooptoss", "share/scooptoss/levels/index.json",
          "share/applications/scooptoss.desktop", "share/icons/hicolor/scalable/apps/scooptoss.svg",
          "share/icons/hicolor/48x48/apps/scooptoss.png",
          "share/icons/hicolor/512x512/apps/scooptoss.png",
          "share/metainfo/org.scooptoss.scooptoss.metainfo.xml", "share/man/man6/scooptoss.6",
          "share/doc/scooptoss/LICENSE"})
        EXPECT_TRUE(fs::is_regular_file(moved / file)) << file;
    std::string desktop = readFile(moved / "share/applications/scooptoss.desktop");
    for (const char* line : {"Exec=scooptoss\n", "Icon=scooptoss\n", "Type=Application\n"})
        EXPECT_NE(desktop.find(line), std::string::npos) << line;
    EXPECT_NE(readFile(moved / "share/doc/scooptoss/LICENSE").find("MIT License"),
              std::string::npos);
    std::string binary = readFile(moved / "bin/scooptoss");
    for (const std::string& build : {std::string(SCOOPTOSS_SOURCE_DIR) + "/assets",
                                     std::string(SCOOPTOSS_BUILD_DIR) + "/assets"})
        EXPECT_EQ(binary.find(build), std::string::npos) << build;

    // Started from elsewhere, it plays its installed levels...
    std::string game = "cd / && " + (moved / "bin/scooptoss").string() + " --prefs " +
                       scratchPath("store.db").string();
    CommandResult help = runCommand(game + " --help");
    EXPECT_NE(help.output.find((moved / "share/scooptoss").string()), std::string::npos)
        << help.output;
    CommandResult played = runCommand(game + " --headless --autoplay --levels 1 --seed 2");
    EXPECT_EQ(played.code, 0) << played.output;
    EXPECT_NE(played.output.find("Level 1"), std::string::npos) << played.output;
    // ...and draws with the font and icons built into it: no font file is installed or read.
    EXPECT_FALSE(fs::exists(moved / "share/scooptoss/fonts"));
    fs::path png = scratchPath("shot.png");
    fs::remove(png);
    CommandResult shot = runCommand(game + " --frames 2 --screenshot " + png.string());
    EXPECT_EQ(shot.code, 0) << shot.output;
    EXPECT_TRUE(fs::is_regular_file(png));
    fs::remove_all(moved);
}

// What the game and the build write in a checkout stays out of version control.
TEST(Repo, GitIgnoresWhatTheGameAndTheBuildWrite) {
    std::string git = std::string("git -C ") + SCOOPTOSS_SOURCE_DIR;
    if (runCommand(git + " rev-parse --is-inside-work-tree").code != 0)
        GTEST_SKIP() << "the source tree is not a git checkout (or git is missing)";
    for (const char* path : {"ScoopToss_Screenshot/540x960/shot.png", "build/dev/scooptoss",
                             "prefs.db", "prefs.db-wal"})
        EXPECT_EQ(runCommand(git + " check-ignore -q " + path).code, 0) << path;
}

// A binary copied away from its data says how to point it there instead of starting without
// levels.
TEST(Install, GameWithoutItsDataNamesTheWayOut) {
    fs::path alone = scratchFolder("alone") / "scooptoss";
    fs::copy_file(SCOOPTOSS_BINARY, alone);
    CommandResult r =
        runCommand(alone.string() + " --headless --prefs " + scratchPath("store.db").string());
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_EQ(r.output,
              "scooptoss: no levels/ beside the executable: name the game's data with --assets "
              "DIR\n");
    fs::remove_all(alone.parent_path());
}
