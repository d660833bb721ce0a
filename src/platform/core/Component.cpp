#include "platform/core/Component.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/routine/Routines.h"

#include <cctype>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {
namespace {

// The class's own name from its mangled type name, read by hand: the library's demangler
// would add 10 KB to the page. A name counts only outside template arguments and the function
// a local class lives in: "N6engine3FooIiEE" -> "Foo", "Z4testvE6Marker" -> "Marker".
std::string shortName(std::string_view mangled) {
    std::string_view name;
    std::string scopes; // the open N (nested), I (template) and Z (local) scopes, and others
    for (size_t i = 0; i < mangled.size();) {
        char c = mangled[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t length = 0;
            while (i < mangled.size() && std::isdigit(static_cast<unsigned char>(mangled[i])))
                length = length * 10 + size_t(mangled[i++] - '0');
            if (length > mangled.size() - i) break;
            if (scopes.find_first_not_of('N') == std::string::npos)
                name = mangled.substr(i, length);
            i += length;
        } else if (c == 'N' || c == 'I' || c == 'Z' || c == 'F' || c == 'X') {
            scopes += c;
            ++i;
        } else if (c == 'U' && mangled.substr(i + 1, 1) == "l") { // a lambda's "Ul...E_"
            scopes += c;
            i += 2;
        } else if ((c == 'C' || c == 'D') && i + 1 < mangled.size() &&
                   std::isdigit(static_cast<unsigned char>(mangled[i + 1]))) {
            i += 2; // a constructor or destructor, whose digit is no length
        } else if (c == 'E') {
            if (!scopes.empty()) scopes.pop_back();
            ++i;
        } else if (c == 'L') { // a literal: its digits are a value, not a length
            size_t end = mangled.find('E', i);
            i = end == std::string_view::npos ? mangled.size() : end + 1;
        } else if (c == 'S' || c == 'T' || c == 'A' || c == '_') {
            // Substitutions, template parameters, array bounds, discriminators: up to '_'.
            bool shortForm = c == 'S' && i + 1 < mangled.size() &&
                             std::islower(static_cast<unsigned char>(mangled[i + 1]));
            size_t end = shortForm ? i + 1 : mangled.find('_', i + 1);
            if (c == '_') end = mangled.find_first_not_of("0123456789", i + 1) - 1;
            i = end >= mangled.size() ? mangled.size() : end + 1;
        } else {
            ++i;
        }
    }
    return name.empty() ? std::string(mangled) : std::string(name);
}

} // namespace

Transform& Component::transform() const {
    return object_->transform();
}
Scene& Component::scene() const {
    return object_->scene();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_->activeInHierarchy() && !destroying_;
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is stored even when the scene is not told: before creation, or when switched on
    // under an inactive object.
    if (!object_ || !created_) return;
    if (on && object_->activeInHierarchy())
        scene().enableComponent(*this);
    else if (!on)
        scene().disableComponent(*this);
}

const std::string& classNameOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::string> names;
    auto [it, inserted] = names.try_emplace(type);
    if (inserted) it->second = shortName(type.name());
    return it->second;
}

uint32_t classIndexOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, uint32_t> indices;
    // The size is read before the insertion, so the first type gets 0 and the next 1; a known type
    // keeps its number.
    return indices.try_emplace(type, static_cast<uint32_t>(indices.size())).first->second;
}

const std::string& Component::className() const {
    // typeid on the object itself gives the most derived class, not Component.
    return classNameOf(typeid(*this));
}

void Behaviour::startRoutine(RoutineTask&& task) {
    scene().routines().start(*this, std::move(task));
}

void Behaviour::stopAllRoutines() {
    // The count spares the trip to the scene when no routine is running.
    if (routineCount_ > 0) scene().routines().stopAll(*this);
}

} // namespace engine
