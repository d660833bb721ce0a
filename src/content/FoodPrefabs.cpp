/*
 * Turns rows of a food table into templates that dress an empty object as a pickup. foodKinds
 * holds the rows, and each row points to a function that makes its mesh, materials and pickup box.
 * lookOf runs that function the first time a kind is needed and keeps the result, which both the
 * templates and foodRestHeight read, so the box and the resting height cannot drift apart.
 */
#include "content/FoodPrefabs.h"

#include "ball/Food.h"
#include "core/KindTable.h"
#include "core/NameCode.h"
#include "platform/physics/Body.h"
#include "platform/physics/Volume.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <map>

using engine::Material;
using engine::MeshPtr;
using engine::rgb;
namespace meshes = engine::meshes;

struct FoodLook {
    MeshPtr mesh;
    // Indexed by the last number of each merge entry below: in the cherry, 0 is the red berry and
    // 1 the green stem. A new part number needs a material at that position.
    std::vector<Material> materials;
    glm::vec3 box; // the pickup volume, world units at scale 1
};

namespace {

// Scales first and then moves, so the offset `p` is not itself scaled.
glm::mat4 at(glm::vec3 p, glm::vec3 s = glm::vec3(1)) {
    return glm::scale(glm::translate(glm::mat4(1), p), s);
}

FoodLook candy() {
    return {shared(meshes::icosphere(0.2f, 4)),
            {Material::litColour(rgb(0xff7eb6))},
            {0.4f, 0.4f, 0.4f}};
}

FoodLook cookie() {
    return {shared(meshes::cylinder(0.25f, 0.1f, 20)),
            {Material::litColour(rgb(0xd9a066))},
            {0.5f, 0.2f, 0.5f}};
}

FoodLook cherry() {
    auto berry = meshes::icosphere(0.18f, 4);
    auto stem = meshes::cylinder(0.02f, 0.12f, 6);
    return {shared(meshes::merge({{&berry, at({0, 0, 0}), 0}, {&stem, at({0, 0.2f, 0}), 1}})),
            {Material::litColour(rgb(0xe8344e)), Material::litColour(rgb(0x4caf50))},
            {0.4f, 0.5f, 0.4f}};
}

// Plump and round: a pointed berry stuck on the ball reads as a spike.
FoodLook strawberry() {
    auto body = meshes::icosphere(0.2f, 4);
    auto leaf = meshes::cylinder(0.14f, 0.04f, 10);
    return {shared(meshes::merge(
                {{&body, at({0, 0, 0}, {1, 0.85f, 1}), 0}, {&leaf, at({0, 0.18f, 0}), 1}})),
            {Material::litColour(rgb(0xff4d6d)), Material::litColour(rgb(0x66bb6a))},
            {0.4f, 0.45f, 0.4f}};
}

// The ring reaches 0.38 + 0.16 = 0.54 from its centre, so it is 1.08 across and 0.32 thick, just
// inside its box.
FoodLook donut() {
    return {shared(meshes::torus(0.38f, 0.16f, 28, 14)),
            {Material::litColour(rgb(0xffa3d1))},
            {1.1f, 0.35f, 1.1f}};
}

// The sponge ends at 0.55 / 2 = 0.275 and the cream begins at 0.32 - 0.06 = 0.26, so the two
// overlap and leave no gap.
FoodLook cake() {
    auto sponge = meshes::roundedBox({0.9f, 0.55f, 0.9f}, 0.08f);
    auto cream = meshes::roundedBox({0.95f, 0.12f, 0.95f}, 0.05f);
    auto top = meshes::icosphere(0.12f, 2);
    return {shared(meshes::merge({{&sponge, at({0, 0, 0}), 0},
                                  {&cream, at({0, 0.32f, 0}), 1},
                                  {&top, at({0, 0.45f, 0}), 2}})),
            {Material::litColour(rgb(0xf6d28b)), Material::litColour(rgb(0xfffaf0)),
             Material::litColour(rgb(0xe8344e))},
            {0.95f, 0.7f, 0.95f}};
}

// Built once per kind and shared by every copy.
const FoodLook& lookOf(const FoodKind& kind) {
    // Keyed by name, so two rows with the same name would share the first one's look. A map keeps
    // its entries in place as it grows, so references returned earlier stay valid.
    static std::map<std::string, FoodLook> looks;
    auto it = looks.find(kind.name);
    if (it == looks.end()) it = looks.emplace(kind.name, kind.look()).first;
    return it->second;
}
} // namespace

const std::vector<FoodKind>& foodKinds() {
    static const std::vector<FoodKind> kinds = {
        {"candy", 1, 0.5f, candy},   {"cookie", 2, 0.8f, cookie},
        {"cherry", 2, 0.6f, cherry}, {"strawberry", 3, 0.9f, strawberry},
        {"donut", 8, 1.5f, donut},   {"cake", 12, 1.8f, cake},
    };
    return kinds;
}

// The result points into the static table and stays valid for the rest of the process.
const FoodKind* findFoodKind(const std::string& name) {
    return findByName(foodKinds(), name);
}

// Half the pickup box's height, so the box's underside touches the road: a cake, 0.7 high, sits at
// 0.35.
float foodRestHeight(const FoodKind& kind) {
    return lookOf(kind).box.y / 2;
}

engine::Template foodTemplate(const FoodKind& kind) {
    // The row is captured by value, so the template does not depend on the caller's `kind` staying
    // alive. The look is fetched when a copy is built, not when the template is made.
    return {kind.name, [kind](engine::Object& root) {
                const FoodLook& look = lookOf(kind);
                root.setTag(NameCode::TagFood);
                root.setLayer(NameCode::LayerFood);
                root.add<engine::MeshRenderer>(look.mesh, look.materials);
                root.add<engine::BoxVolume>(look.box, true);
                root.add<engine::Body>(false);
                auto& food = root.add<Food>();
                food.attractNum = kind.attractNum;
                food.adsorbedScale = kind.adsorbedScale;
            }};
}
