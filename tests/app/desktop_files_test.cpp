// The files a Linux desktop reads about the game, as the build makes them: the AppStream
// metadata, the icons drawn from the SVG, the man page, and the one version they all carry.
#include "app/WindowIcon.h"
#include "platform/render/PngRead.h"
#include "support/RunCommand.h"
#include "support/Scratch.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Checks the desktop files in the build folder against their source, the changelog, and against
// the built game itself. Most tests read a generated file or run an outside tool on it, and those
// that need a tool skip when it is absent. The icon tests decode each PNG and probe a few pixels,
// while the window test starts the real game on a virtual display. The build must have finished
// first, since nothing here creates these files.
const fs::path kBuild = SCOOPTOSS_BUILD_DIR;
// Constants in one source file are initialised from top to bottom, so kBuild has to stay above the
// paths built from it.
const fs::path kMetainfo = kBuild / "dist/org.scooptoss.scooptoss.metainfo.xml";
const fs::path kManPage = kBuild / "dist/scooptoss.6";

// A file that cannot be opened reads as an empty string; the searches and decoding that follow
// then fail.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool haveTool(const std::string& tool) {
    return runCommand("command -v " + tool).code == 0;
}

// The failure is recorded without stopping, because a fatal assertion cannot be used in a function
// that returns a value. The image is returned as it stands.
engine::PixelImage decoded(std::span<const uint8_t> png) {
    engine::PixelImage image;
    std::string error;
    EXPECT_TRUE(engine::decodePng(png, image, error)) << error;
    return image;
}

// The SVG's rounded square: see-through in the corners, solid in the middle.
void expectIconShape(const engine::PixelImage& icon, int size) {
    // The size checks are fatal so that the corner and middle pixels read below are known to lie
    // inside the image.
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    EXPECT_EQ(icon.pixel(0, 0).w, 0);
    EXPECT_EQ(icon.pixel(size - 1, size - 1).w, 0);
    EXPECT_EQ(icon.pixel(size / 2, size / 2).w, 255);
}

} // namespace

TEST(DesktopFiles, MetainfoPassesTheAppStreamValidator) {
    if (!haveTool("appstreamcli")) GTEST_SKIP() << "appstreamcli (Debian's appstream) missing";
    CommandResult r = runCommand("appstreamcli validate --no-net --pedantic " + kMetainfo.string());
    EXPECT_EQ(r.code, 0) << r.output;
    // Warnings are looked for separately, so the test does not depend on the exit code reflecting
    // them.
    EXPECT_EQ(r.output.find("W:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Validation was successful"), std::string::npos) << r.output;
}

// One number in CHANGELOG.md's newest heading: --version, the man page and the release list.
TEST(DesktopFiles, VersionComesFromTheChangelogEverywhere) {
    std::string changelog = readFile(fs::path(SCOOPTOSS_SOURCE_DIR) / "CHANGELOG.md");
    size_t heading = changelog.find("\n## [");
    ASSERT_NE(heading, std::string::npos) << changelog;
    // A section for unreleased work has no version or date, so the next heading is taken. If there
    // is none, the search below finds nothing and its assertion stops the test.
    if (changelog.compare(heading + 5, 11, "Unreleased]") == 0)
        heading = changelog.find("\n## [", heading + 1);
    size_t close = changelog.find("] - ", heading);
    ASSERT_NE(close, std::string::npos) << changelog;
    // The heading pattern is 5 characters long and the separator 4. With the heading at 0 and the
    // separator at 10, the version is the 5 characters from 5 and the date the 10 from 14.
    std::string version = changelog.substr(heading + 5, close - heading - 5);
    std::string date = changelog.substr(close + 4, 10);

    EXPECT_EQ(runCommand(std::string(SCOOPTOSS_BINARY) + " --version").output,
              "scooptoss " + version + "\n");
    EXPECT_NE(readFile(kManPage).find(".TH SCOOPTOSS 6 \"" + date + "\" \"scooptoss " + version),
              std::string::npos);
    std::string metainfo = readFile(kMetainfo);
    // The trailing space keeps the enclosing releases element from matching.
    size_t first = metainfo.find("<release ");
    ASSERT_NE(first, std::string::npos) << metainfo;
    // Comparing positions demands that this version is the first entry in the list, not merely
    // present.
    EXPECT_EQ(metainfo.find("<release version=\"" + version + "\" date=\"" + date + "\"/>"), first)
        << metainfo;
}

TEST(DesktopFiles, IconsAreDrawnAtEveryThemeSize) {
    for (int size : {48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        std::string png =
            readFile(kBuild / "icons" / (std::to_string(size) + "x" + std::to_string(size)) /
                     "apps/scooptoss.png");
        // The span only points into png, which stays alive until the check returns.
        expectIconShape(decoded({reinterpret_cast<const uint8_t*>(png.data()), png.size()}), size);
    }
    expectIconShape(decoded({kWindowIconPng, kWindowIconPngSize}), 128);
}

// The window as a window manager sees it, on a virtual X display: it carries the icon.
TEST(DesktopFiles, WindowCarriesTheIcon) {
    if (!haveTool("xvfb-run") || !haveTool("xprop"))
        GTEST_SKIP() << "xvfb-run or xprop (Debian's xvfb, x11-utils) missing";
    // The large frame count keeps the window open while it is being queried; the script below ends
    // the game itself.
    std::string game = std::string(SCOOPTOSS_BINARY) + " --frames 100000 --prefs " +
                       scratchPath("store.db").string();
    // The single quotes leave $! and $game to the inner shell. It asks up to 150 times, 0.2 s
    // apart, so a slow start has about 30 seconds, and it stops at the first match because grep's
    // result decides the break.
    CommandResult r = runCommand(
        "xvfb-run -a sh -c '" + game +
        " >/dev/null 2>&1 & game=$!; for i in $(seq 150); do "
        "xprop -name \"Scoop Toss\" _NET_WM_ICON 2>/dev/null | head -2 | grep Icon && break; "
        "sleep 0.2; done; kill $game'");
    EXPECT_NE(r.output.find("Icon (128 x 128)"), std::string::npos) << r.output;
}

TEST(DesktopFiles, DamagedPngIsRefusedWithAReason) {
    std::vector<uint8_t> whole(kWindowIconPng, kWindowIconPng + kWindowIconPngSize);
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() / 2);
    std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'p', 'n', 'g'};
    // The image and error are new for each input, so a reason left by one cannot satisfy the check
    // for the next.
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, cut, text}) {
        engine::PixelImage image;
        std::string error;
        EXPECT_FALSE(engine::decodePng(bytes, image, error)) << bytes.size();
        EXPECT_FALSE(error.empty());
    }
}

// The man page renders without a complaint and speaks of every flag the game takes.
TEST(DesktopFiles, ManPageRendersAndNamesEveryFlag) {
    if (!haveTool("groff")) GTEST_SKIP() << "groff (Debian's groff-base) missing";
    // With -z groff formats the page but prints none of it, so any output is a complaint.
    CommandResult lint = runCommand("LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z " + kManPage.string());
    EXPECT_EQ(lint.code, 0) << lint.output;
    EXPECT_EQ(lint.output, "");

    std::string page = readFile(kManPage);
    std::string help = runCommand(std::string(SCOOPTOSS_BINARY) + " --help").output;
    int flags = 0;
    for (size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        // A flag's name ends at the first character that is not a lowercase letter: "--frames 5"
        // gives "frames". Bare dashes give an empty name and are passed over.
        size_t end = help.find_first_not_of("abcdefghijklmnopqrstuvwxyz", at + 2);
        std::string name = help.substr(at + 2, end - at - 2);
        if (name.empty()) continue;
        ++flags;
        // The page's source writes each hyphen of a flag as an escaped \-, so the search uses that
        // form.
        EXPECT_NE(page.find("\\-\\-" + name), std::string::npos) << "--" << name;
    }
    // Guards against an empty help text, with which the loop would check nothing and pass.
    EXPECT_GT(flags, 10) << help;
}
