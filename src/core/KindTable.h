// Look-ups in the game's tables of kinds (gates, creams, foods, hazards, upgrades): each row
// has a `name` as files spell it and, where an enumeration names the kinds, its `type`. A miss
// is a null for the caller to report; no table has a default row.
#pragma once

#include <iterator>
#include <string_view>

template <class Rows>
auto findByName(const Rows& rows, std::string_view name) -> decltype(&*std::begin(rows)) {
    for (const auto& row : rows)
        if (name == row.name) return &row;
    return nullptr;
}

template <class Rows, class Type>
auto findByType(const Rows& rows, Type type) -> decltype(&*std::begin(rows)) {
    for (const auto& row : rows)
        if (row.type == type) return &row;
    return nullptr;
}
