// Named events with any number of parameterless listeners, run in the order they were added.
// A listener is removed by the owner it was added with (the object that listens); the same
// owner added twice is two listeners, and a removal takes the last one it added.
#pragma once

#include "core/SingletonManager.h"
#include "platform/core/Listeners.h"

#include <functional>
#include <string>
#include <unordered_map>

class EventCenter : public SingletonManager<EventCenter> {
public:
    void AddEventListener(const std::string& name, std::function<void()> action, const void* owner);
    // Runs the listeners now, in the caller's frame; an unknown name does nothing.
    void EventTrigger(const std::string& name);
    // The event's entry stays, even with no listener left.
    void RemoveListener(const std::string& name, const void* owner);

private:
    std::unordered_map<std::string, engine::Listeners<>> eventDic;
};
