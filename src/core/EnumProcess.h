// Keys of the game phases a ProcessManager switches between.
#pragma once

#include <cstdint>
#include <fmt/format.h>
#include <string>

enum class EnumProcess : int32_t {
    None = 0,
};

// The enumerator's name for the log; a value without a name shows as its number.
inline std::string ToString(EnumProcess id) {
    switch (id) {
    case EnumProcess::None:
        return "None";
    }
    return fmt::format("{}", static_cast<int32_t>(id));
}
