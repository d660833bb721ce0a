// Look-ups of components below a scene object by the exact name of their object. Only active
// objects are searched, in hierarchy order, the root included.
#pragma once

#include "platform/core/Object.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class SearchUtils {
public:
    // The components collected at call time, filtered by name as they are walked: an object
    // renamed in between is judged by its name at that moment; destroyed ones are skipped.
    template <class T> class Matches {
    public:
        class iterator {
        public:
            T* operator*() const { return owner_->list_[index_].get(); }
            iterator& operator++() {
                index_ = owner_->next(index_ + 1);
                return *this;
            }
            bool operator==(const iterator& other) const { return index_ == other.index_; }

        private:
            friend class Matches;
            iterator(const Matches* owner, size_t index) : owner_(owner), index_(index) {}
            const Matches* owner_;
            size_t index_;
        };

        Matches(std::vector<engine::Ref<T>> list, std::string name)
            : list_(std::move(list)), name_(std::move(name)) {}
        iterator begin() const { return {this, next(0)}; }
        iterator end() const { return {this, list_.size()}; }

    private:
        size_t next(size_t from) const {
            while (from < list_.size() && !(list_[from] && list_[from]->object().name() == name_))
                ++from;
            return from;
        }
        std::vector<engine::Ref<T>> list_;
        std::string name_;
    };

    template <class T> static T* LFirstOrDefault(engine::Transform& root, const std::string& name) {
        for (T* component : root.object().getAllInChildren<T>())
            if (component->object().name() == name) return component;
        return nullptr;
    }
    template <class T> static Matches<T> LWhere(engine::Transform& root, const std::string& name) {
        std::vector<engine::Ref<T>> list;
        for (T* component : root.object().getAllInChildren<T>())
            list.emplace_back(component);
        return {std::move(list), name};
    }
    template <class T> static bool LAny(engine::Transform& root, const std::string& name) {
        return LFirstOrDefault<T>(root, name) != nullptr;
    }
};
