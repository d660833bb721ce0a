/*
 * Owns the objects and drives the callbacks of their components. Callbacks of prefab objects wait
 * until the outermost build ends; activation then creates and enables components and puts
 * behaviours into sorted run lists, one per frame phase and one for those awaiting onStart.
 * beginFrame has to precede runStarts, which compares frame numbers, and endFrame carries out the
 * queued destruction. As callbacks can change the lists during a walk, entries are only marked or
 * nulled then and swept before the next walk.
 */
#include "platform/core/Scene.h"

#include "platform/physics/Volume.h"
#include "platform/routine/Routines.h"

#include <algorithm>

namespace engine {

Scene::Scene() : routines_(std::make_unique<Routines>(*this)) {}

Scene::~Scene() {
    // Tear down without callbacks into game code that may already be half gone.
    routines_.reset();
    // Emptied before the objects are freed, so no list is left pointing at a dead behaviour.
    for (RunList& phase : phases_)
        phase.clear();
    waiting_.clear();
    for (Object* r : std::vector<Object*>(roots_))
        r->destroying_ = true;
    objects_.clear();
}

Object& Scene::newObject(std::string name, Object* parent) {
    auto owned = std::make_unique<Object>(*this, std::move(name));
    Object& o = *owned;
    o.slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    // Marked before parenting, so that setParent only updates the active flag and runs no
    // callbacks.
    if (buildDepth_ > 0) {
        o.pendingCreation_ = true;
        built_.push_back(&o);
    }
    // A new object starts as a root because setParent takes it out of that list when it gets a
    // parent.
    roots_.push_back(&o);
    if (parent) o.setParent(parent, false);
    o.activeInHierarchy_ = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
    return o;
}

Object& Scene::create(std::string name, Object* parent) {
    return newObject(std::move(name), parent);
}

Object& Scene::instantiate(const Prefab& prefab, std::string name, Object* parent) {
    // Prefabs may instantiate others; only the call that brings the depth back to 0 runs the
    // callbacks.
    ++buildDepth_;
    Object& root = newObject(name, parent);
    prefab(root);
    // The name was copied above and is set again here, so it wins over one given by the prefab.
    root.setName(std::move(name));
    if (--buildDepth_ == 0) finishBuild();
    return root;
}

Object& Scene::instantiate(const Prefab& prefab, std::string name, Object* parent, Vec3 position,
                           Quat rotation) {
    ++buildDepth_;
    Object& root = newObject(name, parent);
    prefab(root);
    root.setName(std::move(name));
    // Placed before finishBuild, so onCreate and onEnable already see the final position.
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    if (--buildDepth_ == 0) finishBuild();
    return root;
}

// Runs the callbacks of everything built inside the outermost template, tree by tree.
void Scene::finishBuild() {
    // Taken out first, so a callback that instantiates something fills a fresh list.
    std::vector<Object*> built = std::move(built_);
    built_.clear();
    std::vector<Object*> treeRoots;
    // Tree tops are found while the flags are still set; with the flags cleared, every built
    // object would count as one.
    for (Object* o : built)
        if (!o->parent_ || !o->parent_->pendingCreation_) treeRoots.push_back(o);
    for (Object* o : built)
        o->pendingCreation_ = false;
    for (Object* r : treeRoots) {
        bool parentActive = !r->parent_ || r->parent_->activeInHierarchy_;
        if (r->activeSelf_ && parentActive) {
            activateTree(*r);
        } else {
            // Objects start out active, so an inactive tree has to be marked all the way down.
            r->visit(true, [](Object& o) {
                o.activeInHierarchy_ = false;
                return true;
            });
        }
    }
}

void Scene::activateTree(Object& root) {
    std::vector<Object*> list;
    // Flags are settled for the whole tree before the first callback. Parents are visited before
    // children, so each object reads a parent flag that is already up to date.
    root.visit(true, [&](Object& o) {
        bool parentActive = !o.parent_ || o.parent_->activeInHierarchy_;
        o.activeInHierarchy_ = o.activeSelf_ && parentActive;
        if (o.activeInHierarchy_) list.push_back(&o);
        return true;
    });
    Ref<Object> keep;
    for (Object* o : list) {
        keep = o;
        // The size is read again each round because onCreate may add components. Those have
        // already been through attached, and live_ keeps them from being enabled twice.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!keep || !o->activeInHierarchy_) break;
            Component& c = *o->components_[i];
            if (c.destroying_) continue;
            if (c.behaviour_) this->list(static_cast<Behaviour&>(c));
            // Only a callback can destroy or deactivate the object: checked again after one.
            bool fresh = !c.created_;
            if (fresh) runCreation(c);
            if ((!fresh || (keep && o->activeInHierarchy_)) && c.enabled_ && !c.live_)
                enableComponent(c);
        }
    }
}

void Scene::deactivateTree(Object& root) {
    std::vector<Object*> list;
    // The root's cached flag is still true, so the visit gets in; branches that were already
    // inactive are skipped and get no second onDisable.
    root.visit(false, [&](Object& o) {
        list.push_back(&o);
        return true;
    });
    for (Object* o : list)
        o->activeInHierarchy_ = false;
    for (Object* o : list) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // Unlisted before onDisable, so a phase walk in progress passes over it.
            if (c.behaviour_) unlist(static_cast<Behaviour&>(c));
            if (c.live_) disableComponent(c);
            if (c.behaviour_) static_cast<Behaviour&>(c).stopAllRoutines();
        }
    }
}

void Scene::runCreation(Component& c) {
    c.created_ = true;
    c.onCreate();
}

void Scene::enableComponent(Component& c) {
    c.live_ = true;
    c.onEnable();
}

void Scene::disableComponent(Component& c) {
    if (!c.live_) return;
    // Cleared before the callback, so a nested disable returns early and onDisable runs once.
    c.live_ = false;
    c.onDisable();
}

void Scene::attached(Component& c) {
    // Registered even when inactive, so the sequence number follows the order of attachment, not
    // of activation.
    if (c.behaviour_) registerBehaviour(static_cast<Behaviour&>(c));
    Object& o = *c.object_;
    if (o.pendingCreation_ || !o.activeInHierarchy_) return;
    if (c.behaviour_) list(static_cast<Behaviour&>(c));
    Ref<Component> keep = &c;
    runCreation(c);
    // onCreate may destroy the component, or switch its object off and on again, which enables it
    // already.
    if (keep && c.enabled_ && o.activeInHierarchy_ && !c.live_) enableComponent(c);
}

void Scene::registerBehaviour(Behaviour& b) {
    b.sequence_ = nextSequence_++;
    // Stored once because the run lists are sorted by it; a value that changed later would break
    // their order.
    b.order_ = b.executionOrder();
    b.createdFrame_ = time_.frame;
    ++behaviourCount_;
}

void Scene::unregisterBehaviour(Behaviour& b) {
    --behaviourCount_;
    // Goes before forget: unlist counts each entry as unlisted and forget takes that count back.
    unlist(b);
    for (RunList& phase : phases_)
        phase.forget(&b);
    waiting_.forget(&b);
}

// Joins the phases its class has (as far as known) and, before its onStart, the waiting list.
void Scene::list(Behaviour& b) {
    if (b.listed_) return;
    b.listed_ = true;
    for (size_t k = 0; k < framePhaseCount; ++k)
        if (!b.leavesOut(FramePhase(k))) phases_[k].list(&b);
    if (!b.started_) waiting_.list(&b);
}

void Scene::unlist(Behaviour& b) {
    if (!b.listed_) return;
    b.listed_ = false;
    for (RunList& phase : phases_)
        phase.unlist(&b);
    waiting_.unlist(&b);
}

bool Scene::runsBefore(const Behaviour* a, const Behaviour* b) {
    // Lower order first, then earlier registration: order 0 with sequence 7 runs before order 5
    // with sequence 2.
    return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
}

void Scene::RunList::list(Behaviour* b) {
    // Unlisting leaves the entry in place, so listing again only corrects the count and keeps the
    // position.
    if (b->entries_ & bit_)
        --unlisted_;
    else
        insert(b);
}

void Scene::RunList::unlist(Behaviour* b) {
    if (b->entries_ & bit_) ++unlisted_;
}

void Scene::RunList::insert(Behaviour* b) {
    // Newcomers run last in their order: the search from the back usually stops at once.
    size_t at = entries_.size();
    // Holes have no order to compare and are stepped over.
    while (at > 0 && (!entries_[at - 1] || runsBefore(b, entries_[at - 1])))
        --at;
    entries_.insert(entries_.begin() + static_cast<ptrdiff_t>(at), b);
    b->entries_ |= bit_;
    // An insert at or before the cursor shifts the running entry, and the cursor follows or that
    // entry would run twice: cursor 3 with an insert at 2 becomes 4.
    if (cursor_ != idle && at <= cursor_) ++cursor_;
}

void Scene::RunList::forget(Behaviour* b) {
    if (!(b->entries_ & bit_)) return;
    if (!b->listed_) --unlisted_;
    b->entries_ &= uint8_t(~bit_);
    // The entry is nulled, not erased, so positions hold during a walk.
    auto it = std::find(entries_.begin(), entries_.end(), b);
    if (it == entries_.end()) return; // the scene's teardown cleared the list first
    *it = nullptr;
    holes_ = true;
}

void Scene::RunList::removeCurrent() {
    Behaviour* b = entries_[cursor_];
    // The behaviour may have been unlisted by its own callback; that count has to leave with the
    // entry.
    if (!b->listed_) --unlisted_;
    b->entries_ &= uint8_t(~bit_);
    entries_[cursor_] = nullptr;
    holes_ = true;
}

void Scene::RunList::sweep() {
    // Unlisted entries stay until they exceed half the list: of 10 entries, 5 are kept but 6 are
    // dropped.
    bool dropUnlisted = 2 * unlisted_ > entries_.size();
    if (!holes_ && !dropUnlisted) return;
    std::erase_if(entries_, [&](Behaviour* b) {
        if (!b) return true;
        if (!dropUnlisted || b->listed_) return false;
        // With the bit cleared, the next list call inserts the behaviour anew.
        b->entries_ &= uint8_t(~bit_);
        return true;
    });
    if (dropUnlisted) unlisted_ = 0;
    holes_ = false;
}

template <class Fn> void Scene::RunList::walk(Fn&& fn) {
    assert(cursor_ == idle && "a phase walked inside itself");
    sweep();
    // The size is read each round, so a behaviour inserted after the cursor still runs in this
    // walk.
    for (cursor_ = 0; cursor_ < entries_.size(); ++cursor_) {
        Behaviour* b = entries_[cursor_];
        if (b && b->listed_) fn(*b);
    }
    cursor_ = idle;
}

template <class Fn> void Scene::dispatch(FramePhase phase, Fn&& fn) {
    RunList& list = phases_[static_cast<size_t>(phase)];
    list.walk([&](Behaviour& b) {
        // Behaviours join their phases before onStart and are passed over until it has been
        // called.
        if (!b.started_ || !b.enabled_) return;
        fn(b);
        // Still listed means still alive; a class without the callback leaves the phase.
        if (list.current() == &b && b.leavesOut(phase)) list.removeCurrent();
    });
}

void Scene::beginFrame(float unscaledDelta) {
    ++time_.frame;
    time_.unscaledDelta = unscaledDelta;
    // Only the scaled clock follows the scale: 0.02 s at scale 0.5 adds 0.01 to total and 0.02 to
    // unscaledTotal.
    time_.delta = unscaledDelta * time_.scale;
    time_.unscaledTotal += unscaledDelta;
    time_.total += time_.delta;
}

void Scene::runFixedUpdate() {
    dispatch(FramePhase::Fixed, [](Behaviour& b) { b.onFixedUpdate(); });
}

void Scene::runStarts() {
    // Before-first-frame callbacks keep the execution order too (a level loader goes first).
    waiting_.walk([&](Behaviour& b) {
        // One registered in frame 7 starts in frame 8 at the earliest; a disabled one keeps
        // waiting in the list.
        if (b.createdFrame_ >= time_.frame || !b.enabled_) return;
        // Done before onStart, which may destroy the behaviour and leave a null entry under the
        // cursor.
        waiting_.removeCurrent();
        b.started_ = true;
        b.onStart();
    });
    deliverHeldTriggers();
}

void Scene::deliverHeldTriggers() {
    // Events held again below go into the emptied list and wait for the next call.
    std::vector<HeldTrigger> held = std::move(held_);
    held_.clear();
    for (HeldTrigger& h : held) {
        Behaviour* b = h.behaviour.get();
        Volume* other = h.other.get();
        // Dropped for good if either side is gone or the receiver is disabled by now.
        if (!b || !other || !b->isActiveAndEnabled()) continue;
        if (!b->started_) {
            held_.push_back(h);
        } else if (h.enter) {
            b->onTriggerEnter(*other);
        } else {
            b->onTriggerExit(*other);
        }
    }
}

void Scene::runUpdates() {
    dispatch(FramePhase::Update, [](Behaviour& b) { b.onUpdate(); });
}

void Scene::runLateUpdates() {
    dispatch(FramePhase::Late, [](Behaviour& b) { b.onLateUpdate(); });
}

void Scene::runGizmos() {
    dispatch(FramePhase::Gizmos, [](Behaviour& b) { b.onGizmos(); });
}

void Scene::dispatchTrigger(Object& self, Volume& other, bool enter) {
    Ref<Object> keep = &self;
    // The handle is tested before the component list is read, as a trigger callback may destroy
    // the object.
    for (size_t i = 0; keep && i < self.components_.size(); ++i) {
        Component& c = *self.components_[i];
        if (!c.behaviour_ || !c.created_ || !c.isActiveAndEnabled()) continue;
        auto* b = static_cast<Behaviour*>(&c);
        // Held back so that onStart comes before the first trigger callback.
        if (!b->started_)
            held_.push_back({b, &other, enter});
        else if (enter)
            b->onTriggerEnter(other);
        else
            b->onTriggerExit(other);
    }
}

void Scene::destroy(Object& object) {
    // Only queued, so code further up the stack can go on using the object until endFrame.
    destroyObjects_.push_back(&object);
}

void Scene::destroy(Component& component) {
    destroyComponents_.push_back(&component);
}

void Scene::destroyImmediate(Component& c) {
    if (c.destroying_) return;
    Ref<Component> keep = &c;
    // onDisable runs while the component still counts as alive and may itself destroy it, hence
    // the handle check.
    disableComponent(c);
    if (!keep) return;
    c.destroying_ = true;
    if (c.behaviour_) {
        auto& b = static_cast<Behaviour&>(c);
        b.stopAllRoutines();
        unregisterBehaviour(b);
    }
    // A component whose onCreate never ran gets no onDestroy either.
    if (c.created_) c.onDestroy();
    Object& o = *c.object_;
    auto& list = o.components_;
    // Searched for only now, since onDestroy may have shifted the list; erasing frees the
    // component.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Scene::destroyImmediate(Object& object) {
    if (object.destroying_) return;
    Ref<Object> keep = &object;
    if (object.activeInHierarchy_) {
        object.activeSelf_ = false;
        deactivateTree(object);
        if (!keep) return;
    }
    std::vector<Object*> subtree;
    object.visit(true, [&](Object& o) {
        subtree.push_back(&o);
        return true;
    });
    // The whole subtree is flagged before the first onDestroy, so name lookups made there no
    // longer return any of it.
    for (Object* o : subtree)
        o->destroying_ = true;
    for (Object* o : subtree) {
        for (auto& c : o->components_) {
            if (c->destroying_) continue;
            c->destroying_ = true;
            if (c->behaviour_) {
                auto& b = static_cast<Behaviour&>(*c);
                b.stopAllRoutines();
                unregisterBehaviour(b);
            }
            if (c->created_) c->onDestroy();
        }
    }
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
        object.parent_ = nullptr;
    } else {
        removeRoot(object);
    }
    // Backwards through the visit order, children are freed before their parents.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        eraseObject(**it);
}

void Scene::removeRoot(Object& o) {
    auto it = std::find(roots_.begin(), roots_.end(), &o);
    if (it != roots_.end()) roots_.erase(it);
}

void Scene::eraseObject(Object& o) {
    size_t slot = o.slot_;
    assert(objects_[slot].get() == &o);
    // The last object fills the gap, so nothing else shifts: freeing slot 2 of 5 moves the object
    // from slot 4 to 2, and its slot_ must follow.
    if (slot != objects_.size() - 1) {
        std::swap(objects_[slot], objects_.back());
        objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();
}

void Scene::endFrame() {
    // Destroy callbacks may destroy more; keep going until nothing is queued.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        // Moved out so that callbacks queue into a fresh list while this one is walked.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& c : components)
            if (c) destroyImmediate(*c);
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& o : objects)
            if (o) destroyImmediate(*o);
    }
}

Object* Scene::find(const std::string& name) const {
    Object* found = nullptr;
    // Searches active objects depth first, root by root; the visit returns false on a match, which
    // ends this loop too.
    for (Object* r : roots_)
        if (!r->visit(false, [&](Object& o) {
                if (o.name() == name && !o.destroying()) found = &o;
                return !found;
            }))
            break;
    return found;
}

} // namespace engine
