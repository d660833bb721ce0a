#include "platform/input/InputScript.h"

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
    {Kind::KeyUp, "key-up"},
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

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    int64_t lastFrame = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string kindText;
        int64_t frame;
        if (!(in >> frame)) {
            std::string rest;
            if (std::istringstream(line) >> rest) {
                error = fmt::format("line {}: expected a frame number, found \"{}\"", lineNo, rest);
                return std::nullopt;
            }
            continue; // blank line
        }
        if (frame < 1 || frame < lastFrame) {
            error = fmt::format("line {}: frame {} is before the previous event or below 1", lineNo,
                                frame);
            return std::nullopt;
        }
        InputEvent e{};
        if (!(in >> kindText) || !kindFromName(kindText, e.kind)) {
            error = fmt::format("line {}: unknown event \"{}\"", lineNo, kindText);
            return std::nullopt;
        }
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
        std::string extra;
        if (!ok || (in >> extra)) {
            error = fmt::format("line {}: bad arguments for {}", lineNo, kindText);
            return std::nullopt;
        }
        lastFrame = frame;
        script.add(frame, e);
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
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

std::string InputScript::text() const {
    std::string out = "# scooptoss input script\n";
    for (const auto& [frame, e] : events_) {
        if (isKey(e.kind))
            out += fmt::format("{} {} {}\n", frame, kindName(e.kind), keyName(e.key));
        else if (e.kind == Kind::MouseMove)
            out +=
                fmt::format("{} {} {} {}\n", frame, kindName(e.kind), e.position.x, e.position.y);
        else
            out += fmt::format("{} {} {} {} {}\n", frame, kindName(e.kind), e.id, e.position.x,
                               e.position.y);
    }
    return out;
}

bool InputScript::save(const std::string& path) const {
    std::ofstream file(path, std::ios::trunc);
    file << text();
    return static_cast<bool>(file);
}

} // namespace engine
