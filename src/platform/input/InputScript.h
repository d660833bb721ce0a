// Frame-stamped input scripts: what --record writes and --replay reads. One event a line:
//   <frame> touch-down|touch-move|touch-up|touch-cancel <finger> <x> <y>
//   <frame> mouse-down|mouse-up <button> <x> <y>
//   <frame> mouse-move <x> <y>
//   <frame> key-down|key-up <key name>
// Frames count from 1 (the first frame); events of a frame are delivered before its input
// update, in file order. '#' starts a comment. Positions are screen pixels, origin bottom left.
#pragma once

#include "platform/input/Input.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScriptedEvent {
    int64_t frame;
    InputEvent event;
};

class InputScript {
public:
    // Parses a script; on failure returns nullopt and sets `error` to "line N: reason".
    static std::optional<InputScript> parse(const std::string& text, std::string& error);
    // Reads a file; the error names the file.
    static std::optional<InputScript> load(const std::string& path, std::string& error);

    void add(int64_t frame, const InputEvent& e) { events_.push_back({frame, e}); }
    // Pushes every event stamped for `frame` into the input queue.
    void feed(Input& input, int64_t frame);
    std::string text() const;
    bool save(const std::string& path) const;
    const std::vector<ScriptedEvent>& events() const { return events_; }

private:
    std::vector<ScriptedEvent> events_;
    size_t cursor_ = 0;
};

} // namespace engine
