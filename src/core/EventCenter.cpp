/*
 * Maps each event name to its own listener list: adding creates the list on first use, while
 * triggering and removing only look up, so unknown names leave no entry.
 */
#include "core/EventCenter.h"

void EventCenter::AddEventListener(const std::string& name, std::function<void()> action,
                                   const void* owner) {
    eventDic[name].add(std::move(action), owner);
}

void EventCenter::EventTrigger(const std::string& name) {
    auto found = eventDic.find(name);
    if (found != eventDic.end()) found->second.invoke();
}

void EventCenter::RemoveListener(const std::string& name, const void* owner) {
    auto found = eventDic.find(name);
    if (found != eventDic.end()) found->second.removeLast(owner);
}
