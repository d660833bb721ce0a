// Scratch files of the running test's own. Test processes run side by side (and every variant
// of a parameterised test is its own run), so a path carries the full test name and the process
// id: no two tests ever write the same file.
#pragma once

#include <filesystem>
#include <string>

// `file` inside the test's temporary folder, named for the running test and this process.
std::filesystem::path scratchPath(const std::string& file);
// A fresh empty folder named the same way (a leftover of an earlier run is removed first).
std::filesystem::path scratchFolder(const std::string& name);
