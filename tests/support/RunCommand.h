// Runs a shell command as a user would type it, for tests of the real binary.
#pragma once

#include <string>

struct CommandResult {
    int code = -1;      // exit code; -1 when the command did not exit normally
    std::string output; // standard output and standard error together
};

CommandResult runCommand(const std::string& command);
