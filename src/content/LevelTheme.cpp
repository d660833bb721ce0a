/*
 * Holds the fixed table of looks and the ways into it: by position for the default, by name for a
 * level file's choice, and as engine settings for sky and fog.
 */
#include "content/LevelTheme.h"

#include "content/Palette.h"

using engine::rgb;
using Props = LevelTheme::Props;

namespace {

// Drops the alpha that rgb() adds, since sky and fog colours have three components.
glm::vec3 sky(uint32_t hex) {
    return glm::vec3(rgb(hex));
}

} // namespace

const std::vector<LevelTheme>& levelThemes() {
    // Built on the first call and never changed after it, so references and pointers to its
    // entries stay valid while the program runs. Entries follow the struct's field order;
    // neighbouring colours share a type, so two swapped ones would still compile.
    static const std::vector<LevelTheme> themes = {
        {"meadow",
         palette::road,
         palette::roadEdge,
         palette::grass,
         sky(0x7dc2fa),
         sky(0xfce0e6),
         sky(0xede0ed),
         Props::Sweets,
         {palette::roadEdge, palette::buttonBlue, palette::buttonGreen}},
        {"orchard",
         rgb(0xfbefd5),
         rgb(0xc98d5a),
         rgb(0x74c260),
         sky(0x8fd3ff),
         sky(0xfff1c2),
         sky(0xf3eed5),
         Props::Trees,
         {rgb(0xff8a5c), rgb(0xffd34d), rgb(0xe8344e)}},
        {"frost",
         rgb(0xeaf5fc),
         rgb(0x4f9bd0),
         rgb(0xc9dcee),
         sky(0x9ccff0),
         sky(0xf0f7ff),
         sky(0xe4eef8),
         Props::Crystals,
         {rgb(0xbfe3ff), rgb(0xffffff), rgb(0x8ecae6)}},
        {"sunset",
         rgb(0xffeacc),
         rgb(0xff8c61),
         rgb(0xf0b46e),
         sky(0xff9a8b),
         sky(0xffdcae),
         sky(0xffd9b8),
         Props::Rocks,
         {rgb(0xff6f91), rgb(0xffd34d), rgb(0x5ab8ff)}},
        {"berry",
         rgb(0xfdf0ff),
         rgb(0xc77dff),
         rgb(0xd9b8ef),
         sky(0xb9a1ff),
         sky(0xffd8f0),
         sky(0xf2dcf5),
         Props::Lollipops,
         {rgb(0xff7eb6), rgb(0x9b7bd6), rgb(0x5fd38d)}},
    };
    return themes;
}

const LevelTheme& defaultTheme() {
    // The first entry is the default, so reordering the table changes levels that name no theme.
    return levelThemes().front();
}

const LevelTheme* findTheme(const std::string& name) {
    // The match is exact and case-sensitive: "frost" is found, "Frost" gives nullptr.
    for (const LevelTheme& theme : levelThemes())
        if (theme.name == name) return &theme;
    return nullptr;
}

engine::Environment themeEnvironment(const LevelTheme& theme) {
    // Fields not set below keep the engine's defaults.
    engine::Environment e;
    e.gradient = true;
    e.gradientTop = theme.skyTop;
    e.gradientBottom = theme.skyBottom;
    e.fogColour = theme.fog;
    return e;
}
