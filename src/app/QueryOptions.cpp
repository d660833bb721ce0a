/*
 * Turns a page's query string into game options. Each `key=value` pair goes to a small parser that
 * writes its target only on success, so a bad value leaves the default standing and adds a note
 * instead of stopping the start. Rules between options are checked once all pairs are read.
 */
#include "app/QueryOptions.h"

#include <charconv>
#include <fmt/format.h>

namespace {

// The whole text must be a number of at least `least`: "12x", an empty text and a value too large
// for T are all refused, and `out` is then left as it was.
template <class T> bool number(std::string_view text, T& out, T least) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < least) return false;
    out = value;
    return true;
}

// Zero is a valid seed; a minus sign is refused because the type is unsigned.
bool seed(std::string_view text, std::optional<uint64_t>& out) {
    uint64_t value = 0;
    if (!number<uint64_t>(text, value, 0)) return false;
    out = value;
    return true;
}

// An empty value counts as on, so `?autoplay` works like `?autoplay=1`.
bool flag(std::string_view text, bool& out) {
    bool on = text == "1" || text == "true" || text.empty();
    if (!on && text != "0" && text != "false") return false;
    out = on;
    return true;
}

} // namespace

PageOptions optionsFromQuery(std::string_view query, std::vector<std::string>& notes) {
    PageOptions page;
    page.game.devtools = false; // a page's keys are the player's, unless devtools=1
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        // Doubled or trailing ampersands are skipped without a note.
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        std::string_view key = pair.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? "" : pair.substr(eq + 1);
        // When a key is repeated, the last value that reads wins.
        bool ok = key == "autoplay"   ? flag(value, page.game.autoplay)
                  : key == "levels"   ? number(value, page.game.levels, 1)
                  : key == "seed"     ? seed(value, page.game.seed)
                  : key == "log"      ? flag(value, page.log)
                  : key == "record"   ? flag(value, page.record)
                  : key == "devtools" ? flag(value, page.game.devtools)
                                      : false;
        if (!ok)
            notes.push_back(fmt::format("option \"{}\" left out: expected autoplay=1, levels=N "
                                        "(1 or more), seed=S, log=1, record=1 or devtools=1",
                                        std::string(pair.substr(0, 80))));
    }
    // Waits until after the loop because `autoplay` may follow `levels` in the query.
    if (page.game.levels > 0 && !page.game.autoplay) {
        // Built in place: GCC 12 at -O3 takes the move of a pushed temporary for an overrun.
        notes.emplace_back(
            "option \"levels\" left out: it counts autoplayed levels (add autoplay=1)");
        page.game.levels = -1;
    }
    return page;
}
