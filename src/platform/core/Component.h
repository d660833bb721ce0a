// Components and behaviours. A component lives on one object; a behaviour is a component the
// engine calls at fixed moments of the frame (see Scene.h for the order).
#pragma once

#include "platform/core/Handle.h"

#include <cstdint>
#include <string>
#include <typeinfo>

namespace engine {

class Object;
class Scene;
class Transform;
class Volume;
struct RoutineTask;

// The run-time class name of a type without namespaces, as Component::className() gives it.
const std::string& classNameOf(const std::type_info& type);
template <class T> const std::string& classNameOf() {
    return classNameOf(typeid(T));
}
// A small dense number per run-time class, handed out in order of first use.
uint32_t classIndexOf(const std::type_info& type);

// The frame phases whose callbacks a behaviour may leave out.
enum class FramePhase : uint8_t { Fixed, Update, Late, Gizmos };
constexpr size_t framePhaseCount = 4;

class Component : public Tracked {
public:
    ~Component() override = default;

    Object& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool created() const { return created_; }

    // The run-time class name without namespaces, e.g. "GameManager".
    const std::string& className() const;
    // Lower runs earlier within each phase; ties run in creation order.
    virtual int executionOrder() const { return 0; }

protected:
    Component() = default;
    explicit Component(bool behaviour) : behaviour_(behaviour) {}
    // Once, when first on an object active in the hierarchy (whether enabled or not).
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Object;
    friend class Scene;
    Object* object_ = nullptr;
    uint32_t classIndex_ = 0; // classIndexOf the run-time class, set when attached
    bool behaviour_ = false;  // a Behaviour: read instead of casting
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false; // onEnable ran and onDisable has not
    bool destroying_ = false;
};

class Behaviour : public Component {
public:
    Behaviour() : Component(true) {}
    bool started() const { return started_; }

    // Starts a timed routine owned by this behaviour; its first step runs before this returns.
    void startRoutine(RoutineTask&& task);
    void stopAllRoutines();

protected:
    virtual void onStart() {}
    virtual void onTriggerEnter(Volume&) {}
    virtual void onTriggerExit(Volume&) {}

private:
    friend class Scene;
    friend class Routines;
    // The defaults note that the class does not have the callback, and the scene stops
    // calling it there. Private, so reaching one means no override: none can call it.
    virtual void onUpdate() { leftOut(FramePhase::Update); }
    virtual void onLateUpdate() { leftOut(FramePhase::Late); }
    virtual void onFixedUpdate() { leftOut(FramePhase::Fixed); }
    virtual void onGizmos() { leftOut(FramePhase::Gizmos); }
    void leftOut(FramePhase phase) { leftOut_ |= uint8_t(1u << unsigned(phase)); }
    bool leavesOut(FramePhase phase) const { return leftOut_ & (1u << unsigned(phase)); }

    uint8_t leftOut_ = 0;
    bool started_ = false;
    bool listed_ = false; // in the run lists: on an object active in the hierarchy
    uint8_t entries_ = 0; // the run lists holding an entry of it (a bit each)
    int64_t createdFrame_ = 0;
    uint64_t sequence_ = 0;
    int order_ = 0;
    uint32_t routineCount_ = 0;
};

} // namespace engine
