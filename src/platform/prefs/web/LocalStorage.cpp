// The page's localStorage behind KeyValueStorage, and the store's factories on the web: the
// default store is one key of the page's storage; a named "file" is a key of its own.
#include "platform/prefs/Prefs.h"
#include "platform/prefs/web/StoragePrefsBackend.h"

#include <cstdlib>
#include <emscripten.h>

namespace engine {
namespace {

// Reaching localStorage itself throws where the browser blocks it; a write throws when the
// page's quota is used up. 0 usable, 1 full, 2 blocked.
EM_JS(int, js_storage_access, (), {
    var storage;
    try {
        storage = localStorage;
        storage.getItem("scooptoss.probe");
    } catch (e) {
        return 2;
    }
    try {
        storage.setItem("scooptoss.probe", "1");
        storage.removeItem("scooptoss.probe");
        return 0;
    } catch (e) {
        return 1;
    }
});

EM_JS(char*, js_storage_get, (const char* key), {
    try {
        var value = localStorage.getItem(UTF8ToString(key));
        if (value == null) return 0;
        var size = lengthBytesUTF8(value) + 1;
        var out = _malloc(size);
        stringToUTF8(value, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, js_storage_set, (const char* key, const char* value), {
    // A tab that handed the game over to another writes nothing more.
    if (Module.storeHandedOver) return 0;
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

class LocalStorage final : public KeyValueStorage {
public:
    Access access() override { return static_cast<Access>(js_storage_access()); }
    std::optional<std::string> get(const std::string& key) override {
        char* value = js_storage_get(key.c_str());
        if (!value) return std::nullopt;
        std::string out(value);
        std::free(value);
        return out;
    }
    bool set(const std::string& key, const std::string& value) override {
        return js_storage_set(key.c_str(), value.c_str()) != 0;
    }
};

} // namespace

std::unique_ptr<KeyValueStorage> openLocalStorage() {
    return std::make_unique<LocalStorage>();
}

// The page's storage holds only what the game wrote under its keys: nothing to refuse.
std::unique_ptr<Prefs> Prefs::openFile(const std::string& path, std::string*) {
    return openStoragePrefs(openLocalStorage(), path);
}

std::unique_ptr<Prefs> Prefs::openDefault(std::string*) {
    return openFile(defaultPath());
}

std::string Prefs::defaultPath() {
    return "scooptoss.prefs";
}

} // namespace engine
