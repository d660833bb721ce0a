/*
 * Wraps the preference store for per-scene and game-wide numbers, and keeps one player record in
 * memory beside its stored JSON. Scene accessors build their key with `sceneKey`, and both
 * `DoOnce` forms rest on them, so they share one flag per key. At start-up `onCreate` tries the
 * stored record first and falls back to defaults, so `PlayerPrefs` must already have its store.
 */
#include "persistence/DataManager.h"

#include "core/NameCode.h"
#include "persistence/GameDataJson.h"
#include "persistence/PlayerPrefs.h"
#include "platform/core/Log.h"

#include <fmt/core.h>

int DataManager::GetKey(const std::string& key) {
    // A stored -1 looks the same as an absent key, so -1 cannot serve as a real value here.
    return PlayerPrefs::GetInt(sceneKey(key), -1);
}

void DataManager::SetKey(const std::string& key, int value) {
    PlayerPrefs::SetInt(sceneKey(key), value);
}

float DataManager::GetFloatKey(const std::string& key) {
    return PlayerPrefs::GetFloat(sceneKey(key), -1);
}

void DataManager::SetFloatKey(const std::string& key, float value) {
    PlayerPrefs::SetFloat(sceneKey(key), value);
}

int DataManager::GetCommonKey(const std::string& key) {
    return PlayerPrefs::GetInt(key, -1);
}

void DataManager::SetCommonKey(const std::string& key, int value) {
    PlayerPrefs::SetInt(key, value);
}

void DataManager::DoOnce(const std::string& key, const std::function<void(bool)>& listener) {
    int flag = GetKey(key);
    if (flag == -1) {
        SetKey(key, 1);
        flag = 1;
    }
    listener(flag == 1);
}

void DataManager::DoOnce(const std::string& key, const std::function<void()>& listener) {
    if (GetKey(key) != -1) return;
    engine::Log::info("DoOnce{}", key);
    // Set before the call, so a listener that reaches `DoOnce` again with this key returns at once
    // instead of recursing.
    SetKey(key, 1);
    listener();
}

GameData& DataManager::UpdateData(const GameData* data) {
    if (data) {
        PlayerPrefs::SetString(NameCode::PreData, GameDataJson::Write(*data));
        gameData = *data;
    } else {
        // Only memory changes here; the defaults reach the store once a caller passes a record.
        GameDataInit();
    }
    return gameData;
}

void DataManager::GameDataInit() {
    GameData fresh;
    fresh.player.Speed = 4;
    // 15 / 10^1 gives exactly 1.5, with no binary float involved.
    fresh.player.TurnSpeed = Decimal(15, 1);
    fresh.player.Money = 80;
    gameData = fresh;
}

void DataManager::onCreate() {
    initPublisherSdk();
    if (!restoreStoredData()) UpdateData(nullptr);
}

// The publisher's analytics and advertising SDK is set up once and not used further; this build
// carries no SDK, so the set-up is only marked in the log.
void DataManager::initPublisherSdk() {
    engine::Log::info("Publisher SDK initialised");
}

bool DataManager::restoreStoredData() {
    const engine::PrefsValue* stored = PlayerPrefs::Find(NameCode::PreData);
    if (!stored) return false;
    std::string error;
    if (const std::string* text = std::get_if<std::string>(stored)) {
        if (std::optional<GameData> record = GameDataJson::Read(*text, error)) {
            gameData = *record;
            return true;
        }
    } else {
        error = "a number, not the record's text";
    }
    // Copy first, then delete, since `stored` refers to the entry being removed. With the key
    // gone, the next start takes the early return above.
    std::string aside = PlayerPrefs::SetAside(NameCode::PreData, *stored);
    PlayerPrefs::DeleteKey(NameCode::PreData);
    engine::Log::error(fmt::format("Stored record \"{}\" is damaged ({}); moved it to \"{}\" and "
                                   "started from the default record",
                                   NameCode::PreData, error, aside));
    return false;
}
