// The scene: owns every object, runs the behaviours' callbacks in the frame's phases and does
// deferred destruction. One frame (driven by app/World):
//   1 input
//   2 physics steps: onFixedUpdate, simulation, onTriggerEnter / onTriggerExit
//   3 UI events
//   4 before-first-frame: onStart
//   5 per-frame: onUpdate
//   6 routines  7 tweens  8 animators
//   9 after-all-per-frame: onLateUpdate, then the camera blender (onGizmos with markers on)
//   10 render  11 deferred destruction: onDisable, onDestroy
// Outside the phases: onCreate and onEnable when a component first meets an active hierarchy,
// onEnable / onDisable when it joins or leaves one.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Routines;
class Volume;

// A template: fills the root object it is given (name, components, children, fields).
using Prefab = std::function<void(Object& root)>;

// A template with the name its copies take by default.
struct Template {
    std::string name;
    Prefab build;
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new empty active object.
    Object& create(std::string name, Object* parent = nullptr);
    // Builds a copy of a template, then runs creation and enable callbacks of its active
    // components at once, in hierarchy order. The copy takes the given name.
    Object& instantiate(const Prefab& prefab, std::string name, Object* parent = nullptr);
    Object& instantiate(const Prefab& prefab, std::string name, Object* parent, Vec3 position,
                        Quat rotation);

    // Deferred to the end of the frame: disable callbacks, then destroy callbacks, then gone.
    void destroy(Object& object);
    void destroy(Component& component);
    // At once, for authoring tools and tear-down.
    void destroyImmediate(Object& object);
    void destroyImmediate(Component& component);

    const std::vector<Object*>& roots() const { return roots_; }
    // First active object with this name, in hierarchy order.
    Object* find(const std::string& name) const;
    template <class Fn> void visitAll(bool includeInactive, Fn&& fn) const {
        for (const Object* r : roots_)
            if (!r->visit(includeInactive, fn)) return;
    }
    template <class Fn> void visitAll(bool includeInactive, Fn&& fn) {
        for (Object* r : roots_)
            if (!r->visit(includeInactive, fn)) return;
    }
    template <class T> T* findComponent(bool includeInactive = false) const {
        T* found = nullptr;
        visitAll(includeInactive, [&](const Object& o) {
            found = o.get<T>();
            return !found;
        });
        return found;
    }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Routines& routines() { return *routines_; }

    // Services by type (physics world, input, tweens, ...), set by the world that owns them.
    template <class T> void setService(T* service) { services_[typeid(T)] = service; }
    template <class T> T* service() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Frame phases, called by the world in the order above.
    void beginFrame(float unscaledDelta);
    void runFixedUpdate();
    void runStarts();
    void runUpdates();
    void runLateUpdates();
    void runGizmos();
    void dispatchTrigger(Object& self, Volume& other, bool enter);
    void endFrame();

    size_t objectCount() const { return objects_.size(); }
    size_t behaviourCount() const { return behaviourCount_; }
    // Entries the phase walks next (live ones and holes not yet swept).
    size_t listedIn(FramePhase phase) const { return phases_[size_t(phase)].size(); }

private:
    friend class Object;
    friend class Component;
    friend class Behaviour;

    // Behaviours of one phase (or those waiting for onStart) in run order, only those on
    // objects active in the hierarchy. Safe to change while it is walked: a removed entry
    // is skipped, one added at or after the entry being run is reached in the same walk.
    // A behaviour that leaves the active hierarchy keeps its entry, skipped, until the walk
    // sweeps it out once such entries outnumber the live ones: compaction switches hundreds
    // of items off and on within a frame, and they come back to the place they never left.
    class RunList {
    public:
        explicit RunList(uint8_t bit) : bit_(bit) {}
        void list(Behaviour* b);   // b has just become listed
        void unlist(Behaviour* b); // b has just stopped being listed
        void forget(Behaviour* b); // b is going away
        void removeCurrent();      // the entry being run leaves for good
        template <class Fn> void walk(Fn&& fn);
        // The entry being run; null once it was removed.
        Behaviour* current() const { return entries_[cursor_]; }
        size_t size() const { return entries_.size(); }
        void clear() { entries_.clear(); } // teardown: entries go without their bits

    private:
        void insert(Behaviour* b);
        void sweep();
        static constexpr size_t idle = SIZE_MAX;
        std::vector<Behaviour*> entries_;
        size_t cursor_ = idle;
        size_t unlisted_ = 0; // entries of behaviours no longer listed
        bool holes_ = false;
        uint8_t bit_; // this list's bit in Behaviour::entries_
    };

    // A trigger that reached a behaviour before its onStart; it follows the onStart.
    struct HeldTrigger {
        Ref<Behaviour> behaviour;
        Ref<Volume> other;
        bool enter;
    };

    Object& newObject(std::string name, Object* parent);
    void attached(Component& component);
    void activateTree(Object& root);
    void deactivateTree(Object& root);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void runCreation(Component& c);
    void registerBehaviour(Behaviour& b);
    void unregisterBehaviour(Behaviour& b);
    void list(Behaviour& b);
    void unlist(Behaviour& b);
    static bool runsBefore(const Behaviour* a, const Behaviour* b);
    void deliverHeldTriggers();
    void removeRoot(Object& o);
    void finishBuild();
    void eraseObject(Object& o);
    template <class Fn> void dispatch(FramePhase phase, Fn&& fn);

    Time time_;
    Random random_;
    std::unique_ptr<Routines> routines_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    // Per frame phase, the behaviours whose class has that callback (as far as known).
    std::array<RunList, framePhaseCount> phases_{RunList(1), RunList(2), RunList(4), RunList(8)};
    RunList waiting_{16}; // before their onStart
    std::vector<HeldTrigger> held_;
    size_t behaviourCount_ = 0;
    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::unordered_map<std::type_index, void*> services_;
    uint64_t nextSequence_ = 0;
    int buildDepth_ = 0;
    std::vector<Object*> built_;
};

} // namespace engine
