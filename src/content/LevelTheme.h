// The looks a level can take, chosen by the level file's "theme": road, edge and ground colours,
// the sky, and which props stand beside the road.
#pragma once

#include "platform/render/RenderView.h"

#include <string>
#include <vector>

struct LevelTheme {
    enum class Props { Sweets, Trees, Crystals, Rocks, Lollipops };
    std::string name;
    glm::vec4 road, roadEdge, ground;
    glm::vec3 skyTop, skyBottom, fog; // sRGB
    Props props;
    glm::vec4 gumballs[3]; // the drifting gumballs' colours, in turn
};

const std::vector<LevelTheme>& levelThemes();
// The look of a level file without a "theme".
const LevelTheme& defaultTheme();
// nullptr when no theme has that name.
const LevelTheme* findTheme(const std::string& name);
// The world's lighting and sky under the theme.
engine::Environment themeEnvironment(const LevelTheme& theme);
