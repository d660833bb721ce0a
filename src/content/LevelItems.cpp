/*
 * Turns the JSON item list into LevelItem records that the level builder can use. readItems passes
 * each entry to readItem, which checks the fields its type needs against the track's size and
 * refuses the entry if that raised the error count. Partner names are checked last, once the whole
 * set of kept gates is known. Problems go through the one JsonFields object, so its count serves
 * both as the report and as the verdict on an item. The level's track points and width must be
 * filled in beforehand, because the ranges for distance and offset come from them.
 */
#include "content/LevelItems.h"

#include "content/FoodPrefabs.h"
#include "core/KindTable.h"
#include "track/CreamPool.h"
#include "track/Door.h"
#include "track/Obstacle.h"
#include "track/Thorn.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>

using nlohmann::json;
using Type = LevelItem::Type;

namespace {

const std::map<std::string, Type> kTypes = {
    {"food", Type::Food}, {"foodGrid", Type::FoodGrid}, {"gate", Type::Gate},
    {"pool", Type::Pool}, {"obstacle", Type::Obstacle}, {"thorn", Type::Thorn},
};
// The item's kind under `key`, which must name a row of `rows`; the row, or null (reported).
template <class Rows>
auto kindOf(JsonFields& f, const json& item, const std::string& path, const char* key,
            const Rows& rows, std::string& out) -> decltype(findByName(rows, "")) {
    auto value = f.text(item, path, key);
    if (!value) return nullptr;
    // The name is stored even when the lookup below fails; that failure raises the error count, so
    // readItem refuses the item anyway.
    out = *value;
    auto row = findByName(rows, *value);
    if (!row) f.fail(joinPath(path, key), fmt::format("unknown \"{}\"", *value));
    return row;
}

// Reads the fields of one item; false when any is bad (already reported).
bool readItem(JsonFields& f, const json& item, const std::string& path, float trackLength,
              float halfWidth, LevelItem& out) {
    std::string typeName;
    if (!item.is_object()) {
        f.fail(path, "expected an object");
        return false;
    }
    auto type = f.text(item, path, "type");
    if (!type) return false;
    auto it = kTypes.find(*type);
    if (it == kTypes.end()) {
        f.fail(joinPath(path, "type"), fmt::format("unknown \"{}\"", *type));
        return false;
    }
    out.type = it->second;
    // Taken before the fields are read and compared at the end, so one bad field does not stop the
    // checks of the others. A pool with both x and length out of range gets two reports, then is
    // refused.
    size_t before = f.errorCount();
    // On a track 6 units wide, x must lie between -3 and 3.
    auto d = f.number(item, path, "d", 0, trackLength);
    auto x = f.number(item, path, "x", -halfWidth, halfWidth);
    if (d) out.d = *d;
    if (x) out.x = *x;
    switch (out.type) {
    case Type::Food:
    case Type::FoodGrid:
        if (auto kind = f.text(item, path, "kind")) {
            // placeFood dereferences the result of this lookup without a test, so an unknown name
            // has to be refused here.
            if (!findFoodKind(*kind))
                f.fail(joinPath(path, "kind"), fmt::format("unknown food \"{}\"", *kind));
            out.kind = *kind;
        }
        if (out.type == Type::FoodGrid) {
            if (auto v = f.integer(item, path, "rows", 1, 100)) out.rows = *v;
            if (auto v = f.integer(item, path, "columns", 1, 20)) out.columns = *v;
            if (auto v = f.number(item, path, "spacing", 0.2f, 5)) out.spacing = *v;
        }
        break;
    case Type::Gate:
        if (auto* kind = kindOf(f, item, path, "door", Door::Kinds(), out.kind)) {
            // An attraction gate may show a fraction from 0 to 100, the other kinds a whole number
            // from 0 to 10000. Without a known door kind there is no range to choose, so the value
            // is not read.
            if (kind->attraction) {
                if (auto v = f.number(item, path, "value", 0, 100)) out.value = *v;
            } else if (auto v = f.integer(item, path, "value", 0, 10000)) {
                out.value = static_cast<float>(*v);
            }
        }
        if (auto v = f.text(item, path, "id")) out.id = *v;
        if (const json* p = f.optional(item, path, "partner", json::value_t::string))
            out.partner = p->get<std::string>();
        if (const json* l = f.optional(item, path, "label", json::value_t::string))
            out.label = l->get<std::string>();
        break;
    case Type::Pool:
        kindOf(f, item, path, "cream", creamKinds(), out.kind);
        if (auto v = f.number(item, path, "length", 1, 30)) out.length = *v;
        if (auto v = f.number(item, path, "width", 1, 20)) out.width = *v;
        break;
    case Type::Obstacle:
        kindOf(f, item, path, "direction", kDirectionNames, out.kind);
        if (auto v = f.integer(item, path, "subNum", 0, 100000)) out.subNum = *v;
        break;
    case Type::Thorn:
        kindOf(f, item, path, "thorn", kThornNames, out.kind);
        if (auto v = f.integer(item, path, "subNum", 0, 100000)) out.subNum = *v;
        // The record's own defaults are passed as fallbacks, so a thorn that gives no time keeps
        // 0.5.
        out.time = f.numberOr(item, path, "time", 0.05f, 10, out.time);
        out.strength = f.numberOr(item, path, "strength", 0, 5, out.strength);
        out.vibrato = f.integerOr(item, path, "vibrato", 1, 100, out.vibrato);
        out.randomness = f.numberOr(item, path, "randomness", 0, 180, out.randomness);
        out.spikes = f.integerOr(item, path, "spikes", 1, 12, out.spikes);
        break;
    }
    return f.errorCount() == before;
}

// Partners must name another gate of this level; a broken pair is reported and unpaired.
void checkPartners(JsonFields& f, std::vector<LevelItem>& items,
                   const std::vector<size_t>& indices) {
    // Filled completely before any partner is looked up, because a gate may name one that comes
    // later in the list.
    std::map<std::string, size_t> gates;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].type != Type::Gate) continue;
        if (!gates.emplace(items[i].id, i).second)
            f.fail(fmt::format("items[{}].id", indices[i]),
                   fmt::format("\"{}\" is used twice", items[i].id));
    }
    for (size_t i = 0; i < items.size(); ++i) {
        LevelItem& gate = items[i];
        if (gate.type != Type::Gate || gate.partner.empty()) continue;
        auto it = gates.find(gate.partner);
        // A gate cannot be its own partner. The link may be one-way: a gate naming another passes
        // even if that one names nobody.
        if (it == gates.end() || it->second == i) {
            f.fail(fmt::format("items[{}].partner", indices[i]),
                   fmt::format("no other gate has the id \"{}\"", gate.partner));
            // buildItems links each gate whose partner is not empty, so clearing the name leaves
            // this one standing alone.
            gate.partner.clear();
        }
    }
}

} // namespace

float polylineLength(const std::vector<glm::vec3>& points) {
    float length = 0;
    // Starting at the second point makes an empty list or a single point give 0. Points (0,0,0),
    // (0,0,3) and (0,4,3) give 3 + 4 = 7.
    for (size_t i = 1; i < points.size(); ++i)
        length += glm::distance(points[i - 1], points[i]);
    return length;
}

void readItems(JsonFields& f, const json& root, LevelData& level) {
    const json* list = f.optional(root, "", "items", json::value_t::array);
    if (!list) return;
    float trackLength = polylineLength(level.trackPoints);
    float halfWidth = level.trackWidth / 2;
    size_t count = list->size();
    if (count > LevelLimits::kItems) {
        f.fail("items", fmt::format("{} items, more than {}; the rest are left out", count,
                                    LevelLimits::kItems));
        count = LevelLimits::kItems;
    }
    // Position in the file of each kept item. If entry 0 is refused, entry 1 becomes
    // level.items[0], yet a partner problem must still name it items[1].
    std::vector<size_t> indices;
    int foods = 0;
    for (size_t i = 0; i < count; ++i) {
        LevelItem item;
        std::string path = fmt::format("items[{}]", i);
        if (!readItem(f, (*list)[i], path, trackLength, halfWidth, item)) continue;
        if (item.type == Type::Food || item.type == Type::FoodGrid) {
            // A grid counts as its cells. With three grids of 100 by 20 the total goes 2000, 4000,
            // then 6000 would pass 5000, so the third is left out. The total stays at 4000, and a
            // later, smaller item can still fit.
            int cells = item.type == Type::Food ? 1 : item.rows * item.columns;
            if (foods + cells > LevelLimits::kFoods) {
                f.fail(path, fmt::format("more than {} foods in the level; left out",
                                         LevelLimits::kFoods));
                continue;
            }
            foods += cells;
        }
        f.warnUnknown((*list)[i], path);
        level.items.push_back(item);
        indices.push_back(i);
    }
    checkPartners(f, level.items, indices);
}
