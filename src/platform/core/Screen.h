// The screen (window or canvas) in pixels; the world keeps it current for cameras and the UI.
#pragma once

namespace engine {

struct Screen {
    int width = 540;
    int height = 960;
    float dpiScale = 1; // drawable pixels per window point
};

} // namespace engine
