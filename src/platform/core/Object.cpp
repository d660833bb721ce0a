/*
 * Edits the object tree and keeps the cached active state in step with it. A change of flag or
 * parent is stored first, then the subtree goes to the Scene, which runs the enable or disable
 * callbacks. Objects without a parent sit in the scene's root list, so sibling order works for
 * them too.
 */
#include "platform/core/Object.h"

#include "platform/core/Scene.h"

#include <algorithm>

namespace engine {

int8_t detail::learnClass(std::vector<int8_t>& known, uint32_t classIndex, bool isA) {
    // New entries start as unknown: learning index 5 in an empty table leaves 0 to 4 at -1.
    if (known.size() <= classIndex) known.resize(classIndex + 1, -1);
    return known[classIndex] = isA ? 1 : 0;
}

Object::Object(Scene& scene, std::string name)
    : scene_(&scene), transform_(*this), name_(std::move(name)) {}

Object::~Object() = default;

void Object::setLayer(int layer) {
    assert(layer >= 0 && layer < 32);
    if (layer_ == layer) return;
    layer_ = layer;
    ++layerVersion_;
}

void Object::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    bool parentActive = !parent_ || parent_->activeInHierarchy_;
    // Under an inactive parent only the own flag changes; activateTree reads it when the parent
    // comes on.
    if (!parentActive) return;
    if (on)
        scene_->activateTree(*this);
    else
        scene_->deactivateTree(*this);
}

void Object::setParent(Object* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (Object* p = parent; p; p = p->parent_)
        assert(p != this && "parenting into own subtree");

    // Captured while the old parent is still linked, since keepWorld restores these under the new
    // one.
    Vec3 worldPos = transform_.position();
    Quat worldRot = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();
    bool wasActive = activeInHierarchy_;

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        scene_->removeRoot(*this);
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene_->roots_.push_back(this);

    if (keepWorld) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        // World scale 6 under a parent of scale 2 becomes local scale 3.
        Vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vec3(1);
        transform_.setLocalScale(worldScale / parentScale);
    } else {
        transform_.setLocalPosition(transform_.localPosition()); // re-derive world placement
    }

    bool nowActive = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // Inside a template build no callbacks may run yet, so only the flag is updated and
    // finishBuild does the rest.
    if (pendingCreation_) {
        activeInHierarchy_ = nowActive;
    } else if (wasActive && !nowActive) {
        scene_->deactivateTree(*this);
    } else if (!wasActive && nowActive) {
        scene_->activateTree(*this);
    }
}

int Object::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Object::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the removal: among three siblings the highest index is 2, which puts this
    // object last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

Object* Object::find(const std::string& path) const {
    const Object* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        size_t slash = path.find('/', start);
        // Without a further slash, npos as the length takes the rest, so "a/b" gives "a" and then
        // "b".
        std::string part = path.substr(start, slash == std::string::npos ? slash : slash - start);
        const Object* next = nullptr;
        for (Object* c : current->children_)
            if (c->name_ == part && !c->destroying_) {
                next = c;
                break;
            }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Object*>(current);
}

Component* Object::getByClassName(const std::string& className) const {
    for (auto& c : components_)
        if (!c->destroying_ && c->className() == className) return c.get();
    return nullptr;
}

void Object::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    // typeid of the reference yields the dynamic class; as<T> looks up its cached casts by this
    // index, so it is set before the component can be searched for.
    c.classIndex_ = classIndexOf(typeid(c));
    components_.push_back(std::move(component));
    scene_->attached(c);
}

} // namespace engine
