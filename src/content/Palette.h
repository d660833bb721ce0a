// The game's colours: bright pastels on a soft sky, darker tones only for contrast.
#pragma once

#include "platform/render/Material.h"

namespace palette {

inline constexpr glm::vec4 sky = engine::rgb(0xbfe6ff);
inline constexpr glm::vec4 road = engine::rgb(0xfff4e6);
inline constexpr glm::vec4 roadEdge = engine::rgb(0xffb3c7);
inline constexpr glm::vec4 grass = engine::rgb(0x9be58f);
inline constexpr glm::vec4 vanilla = engine::rgb(0xfff1c9);
inline constexpr glm::vec4 panel = engine::rgb(0xffffff); // opaque: nothing shows through
inline constexpr glm::vec4 panelShade = engine::rgb(0x6b4f8f, 0.25f);
// Deep enough for white text at 4.5:1 or more.
inline constexpr glm::vec4 buttonGreen = engine::rgb(0x17804a);
inline constexpr glm::vec4 buttonBlue = engine::rgb(0x2f6fd6);
inline constexpr glm::vec4 buttonOrange = engine::rgb(0xad5700);
inline constexpr glm::vec4 maxed = engine::rgb(0x6b5f80);
inline constexpr glm::vec4 textDark = engine::rgb(0x4a3b63);
inline constexpr glm::vec4 textLight = engine::rgb(0xffffff);
inline constexpr glm::vec4 coin = engine::rgb(0xffd34d);
inline constexpr glm::vec4 hudPill = engine::rgb(0x4a3b63); // opaque behind the HUD's white text
inline constexpr glm::vec4 pauseVeil = engine::rgb(0x2a1f3d, 0.6f); // the game shows through

} // namespace palette
