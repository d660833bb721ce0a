/*
 * Builds paths from the process id, the running test's full name and the caller's name. Outside a
 * running test the process id alone tells them apart.
 */
#include "support/Scratch.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string testTag() {
    std::string tag = "scooptoss-" + std::to_string(getpid());
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
        tag += std::string("-") + test->test_suite_name() + "." + test->name();
    for (char& c : tag)
        if (c == '/') c = '_'; // parameterised names: Suite/Fixture.Test/Variant
    return tag;
}

} // namespace

fs::path scratchPath(const std::string& file) {
    return fs::path(::testing::TempDir()) / (testTag() + "-" + file);
}

fs::path scratchFolder(const std::string& name) {
    fs::path dir = scratchPath(name);
    // A missing folder is no error here, so a first call works too.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}
