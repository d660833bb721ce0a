/*
 * Reads the pipe to its end before pclose collects the exit status; if popen fails, the result
 * keeps its defaults, code -1 and no output.
 */
#include "support/RunCommand.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

CommandResult runCommand(const std::string& command) {
    CommandResult r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        r.output.append(buf.data(), n);
    int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
