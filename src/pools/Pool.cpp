/*
 * Fills a pool with inactive copies of its template and hands them out from the front of one
 * queue. A handed-out copy moves to the back, and a copy made on demand joins there, so the queue
 * keeps holding both free and busy copies.
 */
#include "pools/LPoolManager.h"

void Pool::Initialize(engine::Object& container) {
    queue.clear();
    // Must be set before the loop, because Copy reads the scene and the parent object from it.
    parent = container;
    for (int i = 0; i < size; ++i)
        queue.emplace_back(Copy());
}

engine::Object& Pool::Copy() {
    engine::Object& copy =
        parent->scene().instantiate(template_.build, template_.name, parent.get());
    copy.setActive(false);
    return copy;
}

engine::Object& Pool::AvailableObject() {
    // A copy destroyed by someone else (its parent went with a level) is simply forgotten.
    while (!queue.empty() && !queue.front())
        queue.pop_front();
    if (queue.empty()) return newCopy();
    bool frontInUse = queue.front()->activeSelf();
    // With repeat true, an inactive front gives false == true, so it is reused; an active front
    // gives a new copy, even if a free one waits further back.
    return frontInUse == repeat ? newCopy() : takeFront();
}

engine::Object& Pool::takeFront() {
    engine::Ref<engine::Object> front = queue.front();
    queue.pop_front();
    queue.push_back(front);
    return *front;
}

engine::Object& Pool::newCopy() {
    engine::Object& copy = Copy();
    queue.emplace_back(copy);
    return copy;
}

engine::Object& Pool::PreparedObject() {
    engine::Object& o = AvailableObject();
    o.setActive(true);
    return o;
}

engine::Object& Pool::PreparedObject(engine::Vec3 position) {
    // Each overload builds on the shorter one and sets one more property; a reused copy keeps
    // whatever the chosen overload doesn't set.
    engine::Object& o = PreparedObject();
    o.transform().setPosition(position);
    return o;
}

engine::Object& Pool::PreparedObject(engine::Vec3 position, engine::Quat rotation) {
    engine::Object& o = PreparedObject(position);
    o.transform().setRotation(rotation);
    return o;
}

engine::Object& Pool::PreparedObject(engine::Vec3 position, engine::Quat rotation,
                                     engine::Vec3 localScale) {
    engine::Object& o = PreparedObject(position, rotation);
    o.transform().setLocalScale(localScale);
    return o;
}

void Pool::DesAll() {
    for (const auto& o : queue)
        if (o) o->setActive(false);
}
