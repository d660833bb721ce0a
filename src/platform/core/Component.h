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
    // Once, when first on an object active in the hierarchy (whether enabled or not).
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Object;
    friend class Scene;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false; // onEnable ran and onDisable has not
    bool destroying_ = false;
};

class Behaviour : public Component {
public:
    bool started() const { return started_; }

    // Starts a timed routine owned by this behaviour; its first step runs before this returns.
    void startRoutine(RoutineTask&& task);
    void stopAllRoutines();

protected:
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onTriggerEnter(Volume&) {}
    virtual void onTriggerExit(Volume&) {}
    virtual void onGizmos() {}

private:
    friend class Scene;
    friend class Routines;
    bool started_ = false;
    int64_t createdFrame_ = 0;
    uint64_t sequence_ = 0;
    int order_ = 0;
    uint32_t routineCount_ = 0;
};

} // namespace engine
