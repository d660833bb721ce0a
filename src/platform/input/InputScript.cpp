#include "platform/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

using Kind = InputEvent::Kind;

struct KindName {
    Kind kind;
    const char* name;
};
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

template <class T> bool wholeNumber(const std::string& word, T& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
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
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    int64_t lastFrame = 0;
    auto fail = [&](const std::string& reason) {
        error = fmt::format("line {}: {}", lineNo, reason);
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string first, kindText, extra;
        if (!(in >> first)) continue; // blank line
        if (first == "seed" || first == "frames") {
            bool seen = first == "seed" ? script.seed.has_value() : script.frames.has_value();
            uint64_t value = 0;
            std::string word;
            bool ok = !seen && (in >> word) && wholeNumber(word, value) && !(in >> extra);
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
        if (frame < 1 || frame < lastFrame)
            return fail(fmt::format("frame {} is before the previous event or below 1", frame));
        lastFrame = frame;
        in >> kindText;
        if (kindText == "time") {
            float seconds = 0;
            if (!(in >> seconds) || !soundFrameSeconds(seconds) || (in >> extra))
                return fail("bad frame time (seconds above 0, at most 60)");
            script.setFrameSeconds(frame, seconds);
            continue;
        }
        if (kindText == "screen") {
            ScreenSize size;
            if (!(in >> size.width >> size.height) || !soundScreen(size) || (in >> extra))
                return fail("bad screen size (pixels, 1 to 16384)");
            script.setScreen(frame, size);
            continue;
        }
        InputEvent e{};
        if (!kindFromName(kindText, e.kind))
            return fail(fmt::format("unknown event \"{}\"", kindText));
        bool ok;
        if (isKey(e.kind)) {
            std::string key;
            ok = static_cast<bool>(in >> key);
            e.key = keyFromName(key);
            if (ok && e.key == Key::None) {
                error = fmt::format("line {}: unknown key \"{}\" (keys: {})", lineNo, key,
                                    keyNameList());
                return std::nullopt;
            }
        } else if (e.kind == Kind::MouseMove) {
            ok = static_cast<bool>(in >> e.position.x >> e.position.y);
        } else {
            ok = static_cast<bool>(in >> e.id >> e.position.x >> e.position.y);
        }
        if (!ok || (in >> extra)) return fail(fmt::format("bad arguments for {}", kindText));
        script.add(frame, e);
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    // A device never ends and a fifo blocks: only a plain file is read.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = fmt::format("input script {} is not a regular file", path);
        return std::nullopt;
    }
    std::ifstream file(path);
    if (!file) {
        error = fmt::format("cannot read input script {}", path);
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    auto script = parse(text.str(), error);
    if (!script) error = fmt::format("{}: {}", path, error);
    return script;
}

void InputScript::feed(Input& input, int64_t frame) {
    while (cursor_ < events_.size() && events_[cursor_].frame < frame)
        ++cursor_;
    while (cursor_ < events_.size() && events_[cursor_].frame == frame)
        input.push(events_[cursor_++].event);
}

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
    auto frameLines = [&](int64_t upTo) {
        for (;;) {
            int64_t t = time != times_.end() ? time->first : INT64_MAX;
            int64_t s = screen != screens_.end() ? screen->first : INT64_MAX;
            if (std::min(t, s) > upTo) return;
            if (t <= s) {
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
        if (isKey(e.kind))
            out += fmt::format("{} {} {}\n", frame, kindName(e.kind), keyName(e.key));
        else if (e.kind == Kind::MouseMove)
            out +=
                fmt::format("{} {} {} {}\n", frame, kindName(e.kind), e.position.x, e.position.y);
        else
            out += fmt::format("{} {} {} {} {}\n", frame, kindName(e.kind), e.id, e.position.x,
                               e.position.y);
    }
    frameLines(INT64_MAX - 1);
    return out;
}

bool InputScript::save(const std::string& path) const {
    std::ofstream file(path, std::ios::trunc);
    file << text();
    file.close(); // a full disk may refuse only the last buffered bytes
    return !file.fail();
}

} // namespace engine
