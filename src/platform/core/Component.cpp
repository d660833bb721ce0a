/*
 * Connects components to their object and scene, and gives run-time classes short names and dense
 * numbers. Enabling changes the flag here, while the scene carries out the effects; routines are
 * likewise handed to the scene's runner.
 */
#include "platform/core/Component.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/routine/Routines.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {
namespace {

std::string demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : mangled;
    // Drop namespaces and template arguments: "engine::Foo<int>" -> "Foo".
    size_t angle = full.find('<');
    // The arguments go first: in "engine::List<engine::Foo>" the last "::" is inside them, and
    // searching before the cut would give "Foo>".
    if (angle != std::string::npos) full.resize(angle);
    size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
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
    // Names are worked out once per type. References to them stay valid as the map grows, because
    // its elements do not move.
    if (inserted) it->second = demangle(type.name());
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
