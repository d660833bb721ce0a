// Adds elements to a top-level array of a JSON text in place, so a hand-laid file keeps its
// layout, its key order and its comments-free formatting; the new elements follow the indent of
// the ones already there. A missing array is added at the end of the root object.
#pragma once

#include <optional>
#include <string>
#include <vector>

// nullopt when the text is not an object whose `key` is an array or absent.
std::optional<std::string> appendToArray(const std::string& text, const std::string& key,
                                         const std::vector<std::string>& elements);
