// The one pi of the code base, as a float.
#pragma once

namespace engine {

inline constexpr float kPi = 3.14159265358979f;

} // namespace engine
