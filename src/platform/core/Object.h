// Scene objects: name, tag, layer, active flag, parent and ordered children, one transform and
// ordered components. Created and owned by the Scene; reach them through Ref<Object>.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

namespace detail {
// Per type T, by class index: 1 when components of that class are a T, 0 when not, -1 unknown.
template <class T> std::vector<int8_t>& classIsA() {
    static std::vector<int8_t> known;
    return known;
}
int8_t learnClass(std::vector<int8_t>& known, uint32_t classIndex, bool isA);
} // namespace detail

class Object : public Tracked {
public:
    Object(Scene& scene, std::string name);
    ~Object() override;

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    // Bumped when the layer changes (physics re-filters the object's volumes).
    uint32_t layerVersion() const { return layerVersion_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Deactivating runs the disable callbacks below at once and stops their routines;
    // activating runs creation (first time) and enable callbacks.
    void setActive(bool on);
    bool destroying() const { return destroying_; }

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    // Re-parents; keepWorld keeps the world placement. nullptr makes it a root.
    void setParent(Object* parent, bool keepWorld = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Direct child by name, or a path "a/b/c" below this object.
    Object* find(const std::string& path) const;

    // Components. Added ones run creation and enable callbacks at once when the object is
    // active in the hierarchy (not while a template is being built).
    template <class T, class... Args> T& add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    // The first component that is a T (or derives from it), in order.
    template <class T> T* get() const {
        for (auto& c : components_)
            if (T* t = as<T>(*c); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getAll() const {
        std::vector<T*> out;
        collect(out);
        return out;
    }
    // Self first, then descendants in hierarchy order.
    template <class T> T* getInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const Object& o) {
            if (!found) found = o.get<T>();
            return !found;
        });
        return found;
    }
    template <class T> std::vector<T*> getAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&](const Object& o) {
            o.collect(out);
            return true;
        });
        return out;
    }
    // Self first, then the nearest parent up.
    template <class T> T* getInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (T* t = o->get<T>()) return t;
        return nullptr;
    }
    Component* getByClassName(const std::string& className) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Hierarchy order below and including this object; `fn` returns false to stop.
    template <class Fn> bool visit(bool includeInactive, Fn&& fn) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!fn(*this)) return false;
        for (const Object* c : children_)
            if (!c->visit(includeInactive, fn)) return false;
        return true;
    }
    template <class Fn> bool visit(bool includeInactive, Fn&& fn) {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!fn(*this)) return false;
        for (Object* c : children_)
            if (!c->visit(includeInactive, fn)) return false;
        return true;
    }

private:
    friend class Scene;
    friend class Component;
    void attach(std::unique_ptr<Component> component);
    // The component as a T, or null. Whether its class is a T is cast once per class and then
    // looked up (the object loops above run for hundreds of objects every frame).
    template <class T> static T* as(Component& c) {
        if constexpr (std::is_base_of_v<T, Component>) {
            return &c;
        } else if constexpr (std::is_base_of_v<Component, T>) {
            std::vector<int8_t>& known = detail::classIsA<T>();
            int8_t isA = c.classIndex_ < known.size() ? known[c.classIndex_] : -1;
            if (isA < 0) isA = detail::learnClass(known, c.classIndex_, dynamic_cast<T*>(&c));
            return isA ? static_cast<T*>(&c) : nullptr;
        } else {
            return dynamic_cast<T*>(&c);
        }
    }
    template <class T> void collect(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (T* t = as<T>(*c); t && !c->destroying_) out.push_back(t);
    }

    Scene* scene_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    uint32_t layerVersion_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool pendingCreation_ = false; // built inside a template; callbacks run when it is done
    size_t slot_ = 0;              // index in the scene's object list
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine
