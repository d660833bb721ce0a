// The shape of every error line: one line, quoting at most a short piece of what was typed.
// Apart from the command line's checks, so the page does not link the command-line parser.
#pragma once

#include <string>
#include <string_view>

// `text` in quotes, ready for an error line: control characters escaped, cut short with "..."
// after about 40 characters.
std::string excerpt(std::string_view text);
// `message` as one line on a terminal: line breaks become "; ", cut short after 160 characters.
std::string oneLine(std::string_view message);
