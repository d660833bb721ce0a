/*
 * Turns input script text into frame-stamped entries and back, and replays the events into an
 * input queue frame by frame. Loading reads the whole file into memory and hands it to the parser,
 * which checks one line at a time and stores events in a vector, frame times and screen sizes in
 * maps keyed by frame. Replay walks the vector with one cursor that moves forward only, so frames
 * have to be fed in ascending order. Writing merges the two maps back between the events, because
 * the parser refuses a frame number lower than the one before it.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
namespace {

using Kind = InputEvent::Kind;

struct KindName {
    Kind kind;
    const char* name;
};
// Both directions use this table: a kind missing here is written as "?", which the parser then
// refuses as an unknown event.
constexpr KindName kKinds[] = {
    {Kind::TouchDown, "touch-down"}, {Kind::TouchMove, "touch-move"},
    {Kind::TouchUp, "touch-up"},     {Kind::TouchCancel, "touch-cancel"},
    {Kind::MouseDown, "mouse-down"}, {Kind::MouseUp, "mouse-up"},
    {Kind::MouseMove, "mouse-move"}, {Kind::KeyDown, "key-down"},
    {Kind::KeyUp, "key-up"},         {Kind::MouseCancel, "mouse-cancel"},
};

const char* kindName(Kind k) {
    for (auto& e : kKinds)
        if (e.kind == k) return e.name;
    return "?";
}

// On an unknown name `out` keeps its old value.
bool kindFromName(const std::string& s, Kind& out) {
    for (auto& e : kKinds)
        if (s == e.name) {
            out = e.kind;
            return true;
        }
    return false;
}

bool isKey(Kind k) {
    return k == Kind::KeyDown || k == Kind::KeyUp;
}

} // namespace

namespace {

// The end check refuses trailing characters: "12x" converts to 12 but stops at the x. A number too
// large for T comes back as an error code, and a leading plus sign is not accepted.
template <class T> bool wholeNumber(const std::string& word, T& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

// A decimal number, the whole word, finite. Read without streams, whose locale machinery would
// weigh more than all of the page's input code.
bool decimal(const std::string& word, float& out) {
    // strtof alone would also take leading blanks, "inf", "nan" and hexadecimal; this character
    // filter keeps them out.
    if (word.empty() || word.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return false;
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    // "1e" or "1-2" stops before the end of the word, and "1e99" overflows to infinity; both are
    // refused here.
    return end == word.c_str() + word.size() && std::isfinite(out);
}

std::vector<std::string> wordsOf(std::string_view line) {
    std::vector<std::string> words;
    // Carriage return counts as a blank, so files with CRLF line ends give the same words.
    constexpr std::string_view kBlanks = " \t\r\v\f";
    for (size_t at = line.find_first_not_of(kBlanks); at != std::string_view::npos;) {
        // The last word has no blank after it: the search gives npos, which min turns into the end
        // of the line.
        size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
        words.emplace_back(line.substr(at, end - at));
        at = line.find_first_not_of(kBlanks, end);
    }
    return words;
}

// A frame's time as a front end measures it: above zero and no longer than a long stall.
bool soundFrameSeconds(float s) {
    return std::isfinite(s) && s > 0 && s <= 60;
}

bool soundScreen(ScreenSize s) {
    return s.width >= 1 && s.height >= 1 && s.width <= 16384 && s.height <= 16384;
}

} // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
    InputScript script;
    // Blank and comment lines are counted too, so the number in an error matches a text editor's.
    int lineNo = 0;
    int64_t lastFrame = 0;
    auto fail = [&](const std::string& reason) {
        error = fmt::format("line {}: {}", lineNo, reason);
        return std::nullopt;
    };
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line(text.data() + start, end - start);
        // Without a final newline, end is the text's size and start lands one past it, which still
        // ends the loop.
        start = end + 1;
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string> words = wordsOf(line);
        if (words.empty()) continue;
        const std::string& first = words[0];
        if (first == "seed" || first == "frames") {
            // Header lines are accepted at any place in the script, but each at most once.
            bool seen = first == "seed" ? script.seed.has_value() : script.frames.has_value();
            uint64_t value = 0;
            bool ok = !seen && words.size() == 2 && wholeNumber(words[1], value);
            // The value is read unsigned so a seed can use all 64 bits; a frame count above
            // INT64_MAX would not survive the cast below.
            if (!ok || (first == "frames" && value > uint64_t(INT64_MAX)))
                return fail(fmt::format("bad or repeated {} line", first));
            if (first == "seed")
                script.seed = value;
            else
                script.frames = static_cast<int64_t>(value);
            continue;
        }
        int64_t frame = 0;
        if (!wholeNumber(first, frame))
            return fail(fmt::format("expected a frame number, found \"{}\"", first));
        // Equal frames are fine, so 5 after 5 passes and 4 after 5 fails. Time and screen lines
        // take part in this order as well as events.
        if (frame < 1 || frame < lastFrame)
            return fail(fmt::format("frame {} is before the previous event or below 1", frame));
        lastFrame = frame;
        std::string kindText = words.size() > 1 ? words[1] : "";
        // Words after the frame and the kind. The min keeps a line with only a frame number at 1 -
        // 1 = 0 instead of wrapping below zero.
        size_t args = words.size() - std::min<size_t>(words.size(), 2);
        // Valid only for i below args, so the conditions below test the count before they call it.
        auto arg = [&](size_t i) -> const std::string& { return words[2 + i]; };
        if (kindText == "time") {
            float seconds = 0;
            if (args != 1 || !decimal(arg(0), seconds) || !soundFrameSeconds(seconds))
                return fail("bad frame time (seconds above 0, at most 60)");
            // A second time line for the same frame replaces the first.
            script.setFrameSeconds(frame, seconds);
            continue;
        }
        if (kindText == "screen") {
            ScreenSize size;
            if (args != 2 || !wholeNumber(arg(0), size.width) ||
                !wholeNumber(arg(1), size.height) || !soundScreen(size))
                return fail("bad screen size (pixels, 1 to 16384)");
            script.setScreen(frame, size);
            continue;
        }
        InputEvent e{};
        if (!kindFromName(kindText, e.kind))
            return fail(fmt::format("unknown event \"{}\"", kindText));
        bool ok;
        if (isKey(e.kind)) {
            ok = args == 1;
            // The key is looked up even when there are too many words, so an unknown key is
            // reported ahead of a wrong count.
            if (args >= 1) e.key = keyFromName(arg(0));
            if (args >= 1 && e.key == Key::None) {
                error = fmt::format("line {}: unknown key \"{}\" (keys: {})", lineNo, arg(0),
                                    keyNameList());
                return std::nullopt;
            }
        } else if (e.kind == Kind::MouseMove) {
            ok = args == 2 && decimal(arg(0), e.position.x) && decimal(arg(1), e.position.y);
        } else {
            ok = args == 3 && wholeNumber(arg(0), e.id) && decimal(arg(1), e.position.x) &&
                 decimal(arg(2), e.position.y);
        }
        if (!ok) return fail(fmt::format("bad arguments for {}", kindText));
        script.add(frame, e);
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    // A device never ends and a fifo blocks: only a plain file is read.
    std::error_code ec;
    // The error_code overload does not throw; a missing path also ends up here as not a regular
    // file.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = fmt::format("input script {} is not a regular file", path);
        return std::nullopt;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    std::string text;
    char buffer[4096];
    // A failed open skips the loop and is reported by the test after it.
    for (size_t n; file && (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
        text.append(buffer, n);
    // fread returns 0 both at the end and on an error; ferror tells them apart, so a partly read
    // file is not parsed as a whole script.
    if (!file || std::ferror(file.get())) {
        error = fmt::format("cannot read input script {}", path);
        return std::nullopt;
    }
    auto script = parse(text, error);
    if (!script) error = fmt::format("{}: {}", path, error);
    return script;
}

void InputScript::feed(Input& input, int64_t frame) {
    // Events of frames that were passed over are dropped, not delivered late. With events at 2, 2
    // and 5, feeding 2 pushes two, feeding 6 drops the last, and feeding 2 again pushes nothing.
    while (cursor_ < events_.size() && events_[cursor_].frame < frame)
        ++cursor_;
    while (cursor_ < events_.size() && events_[cursor_].frame == frame)
        input.push(events_[cursor_++].event);
}

// A plain lookup that leaves the cursor alone, so frames may be asked in any order.
std::optional<float> InputScript::frameSeconds(int64_t frame) const {
    auto it = times_.find(frame);
    return it == times_.end() ? std::nullopt : std::optional(it->second);
}

std::optional<ScreenSize> InputScript::screenAt(int64_t frame) const {
    auto it = screens_.find(frame);
    return it == screens_.end() ? std::nullopt : std::optional(it->second);
}

std::string InputScript::text() const {
    std::string out = "# scooptoss input script\n";
    if (seed) out += fmt::format("seed {}\n", *seed);
    if (frames) out += fmt::format("frames {}\n", *frames);
    // Each frame's time and screen size come before its events.
    auto time = times_.begin();
    auto screen = screens_.begin();
    // Writes the time and screen entries up to and including this frame, merged by frame. The
    // iterators carry on between calls, so no entry is written twice. With times {3} and screens
    // {3, 7}, a call for 5 writes the time of 3, then its screen, and leaves 7.
    auto frameLines = [&](int64_t upTo) {
        for (;;) {
            // INT64_MAX marks a map that has run out, so the other one wins the comparison.
            int64_t t = time != times_.end() ? time->first : INT64_MAX;
            int64_t s = screen != screens_.end() ? screen->first : INT64_MAX;
            if (std::min(t, s) > upTo) return;
            if (t <= s) {
                // fmt writes a float with the fewest digits that read back as the same value.
                out += fmt::format("{} time {}\n", t, time->second);
                ++time;
            } else {
                out += fmt::format("{} screen {} {}\n", s, screen->second.width,
                                   screen->second.height);
                ++screen;
            }
        }
    };
    for (const auto& [frame, e] : events_) {
        frameLines(frame);
        // The branches mirror the argument counts the parser expects: one for keys, two for a
        // mouse move, three for the rest.
        if (isKey(e.kind))
            out += fmt::format("{} {} {}\n", frame, kindName(e.kind), keyName(e.key));
        else if (e.kind == Kind::MouseMove)
            out +=
                fmt::format("{} {} {} {}\n", frame, kindName(e.kind), e.position.x, e.position.y);
        else
            out += fmt::format("{} {} {} {} {}\n", frame, kindName(e.kind), e.id, e.position.x,
                               e.position.y);
    }
    // Flushes entries after the last event. The bound must stay below INT64_MAX, or two finished
    // maps would not stop the loop and an end iterator would be read.
    frameLines(INT64_MAX - 1);
    return out;
}

bool InputScript::save(const std::string& path) const {
    // Opening for writing empties an existing file, so its old content is gone even when the save
    // then fails.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::string out = text();
    // A short write is only remembered here, so that the file is still closed before the result is
    // returned.
    bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // A full disk may refuse only the last buffered bytes, at the close.
    return std::fclose(file) == 0 && written;
}

} // namespace engine
