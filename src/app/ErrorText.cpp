/*
 * Shapes text for error lines: excerpt quotes and escapes typed input, while oneLine flattens a
 * message. Both cut through head, which counts bytes of the input, before any escaping.
 */
#include "app/ErrorText.h"

#include <fmt/format.h>

namespace {

constexpr size_t kQuoteLimit = 40, kLineLimit = 160;

// At most `limit` bytes of `text`, not cutting a UTF-8 character in two.
std::string_view head(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text;
    // Steps back while the first dropped byte is a continuation byte: a three-byte character
    // starting at 39 with limit 40 is left out whole.
    while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80)
        --limit;
    return text.substr(0, limit);
}

} // namespace

std::string excerpt(std::string_view text) {
    std::string out = "\"";
    for (char c : head(text, kQuoteLimit)) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        else
            out += c;
    }
    return out + (text.size() > kQuoteLimit ? "...\"" : "\"");
}

std::string oneLine(std::string_view message) {
    // Trailing breaks go first, so they add no final "; ".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.remove_suffix(1);
    std::string out;
    for (char c : head(message, kLineLimit)) {
        if (c == '\n')
            out += "; ";
        else if (c != '\r')
            out += c;
    }
    return message.size() > kLineLimit ? out + "..." : out;
}
