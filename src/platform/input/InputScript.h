// Frame-stamped input scripts: what --record writes and --replay reads. A header, then one entry
// a line:
//   seed <S>                 the run's random seed
//   frames <N>               how many frames the recorded run lasted
//   <frame> time <seconds>   the frame's real time, where it was not the fixed 1/60 s step
//   <frame> screen <w> <h>   the screen size from this frame on, pixels
//   <frame> touch-down|touch-move|touch-up|touch-cancel <finger> <x> <y>
//   <frame> mouse-down|mouse-up|mouse-cancel <button> <x> <y>
//   <frame> mouse-move <x> <y>
//   <frame> key-down|key-up <key name>
// Frames count from 1 (the first frame); events of a frame are delivered before its input
// update, in file order. '#' starts a comment. Positions are screen pixels, origin bottom left.
#pragma once

#include "platform/input/Input.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScriptedEvent {
    int64_t frame;
    InputEvent event;
};

struct ScreenSize {
    int width = 0, height = 0;
    bool operator==(const ScreenSize&) const = default;
};

class InputScript {
public:
    // Parses a script; on failure returns nullopt and sets `error` to "line N: reason".
    static std::optional<InputScript> parse(const std::string& text, std::string& error);
    // Reads a file; the error names the file.
    static std::optional<InputScript> load(const std::string& path, std::string& error);

    void add(int64_t frame, const InputEvent& e) { events_.push_back({frame, e}); }
    void setFrameSeconds(int64_t frame, float seconds) { times_[frame] = seconds; }
    void setScreen(int64_t frame, ScreenSize size) { screens_[frame] = size; }
    // Pushes every event stamped for `frame` into the input queue.
    void feed(Input& input, int64_t frame);
    std::optional<float> frameSeconds(int64_t frame) const;
    std::optional<ScreenSize> screenAt(int64_t frame) const; // set on exactly this frame

    std::optional<uint64_t> seed;
    std::optional<int64_t> frames;

    std::string text() const;
    bool save(const std::string& path) const;
    const std::vector<ScriptedEvent>& events() const { return events_; }

private:
    std::vector<ScriptedEvent> events_;
    std::map<int64_t, float> times_;
    std::map<int64_t, ScreenSize> screens_;
    size_t cursor_ = 0;
};

} // namespace engine
