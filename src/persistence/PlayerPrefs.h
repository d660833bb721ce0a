// The game's reach into the preference store: class-wide, like the rest of the game's stored
// values. The front end opens the store and hands it over before the scene is built.
#pragma once

#include "platform/prefs/Prefs.h"

#include <set>
#include <string>

class PlayerPrefs {
public:
    static void Use(engine::Prefs* store) {
        store_ = store;
        reported_.clear();
    }
    static engine::Prefs& Store() { return *store_; }
    static engine::Prefs* Current() { return store_; }

    static int GetInt(const std::string& key, int fallback = 0) {
        return store_->getInt(key, fallback);
    }
    static float GetFloat(const std::string& key, float fallback = 0) {
        return store_->getFloat(key, fallback);
    }
    static std::string GetString(const std::string& key, const std::string& fallback = "") {
        return store_->getString(key, fallback);
    }
    static const engine::PrefsValue* Find(const std::string& key) { return store_->find(key); }
    static void SetInt(const std::string& key, int value) { store_->setInt(key, value); }
    static void SetFloat(const std::string& key, float value) { store_->setFloat(key, value); }
    static void SetString(const std::string& key, const std::string& value) {
        store_->setString(key, value);
    }
    static bool HasKey(const std::string& key) { return store_->hasKey(key); }
    static void DeleteKey(const std::string& key) { store_->deleteKey(key); }
    static void DeleteAll() { store_->deleteAll(); }
    static void Save() { store_->flush(); }

    // Keeps a value the game cannot use under the first free "<key>.damaged", "<key>.damaged-2",
    // ... so an earlier one is never overwritten; returns the key used.
    static std::string SetAside(const std::string& key, const engine::PrefsValue& value);
    // Logs the line the first time `key` has a problem with this store; later ones stay quiet.
    static void ReportOnce(const std::string& key, const std::string& line);

private:
    static inline engine::Prefs* store_ = nullptr;
    static inline std::set<std::string> reported_;
};
