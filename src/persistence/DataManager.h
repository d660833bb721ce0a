// The player data store over the preference store: ints and floats kept per scene (the scene name
// prefixes the key), ints kept for the whole game, once-only flags, and the saved record
// `gameData`, stored as JSON under "Data". Every operation is class-wide; the component itself
// only runs the start-up: the publisher SDK set-up, then the stored record (or the default one).
// Writes reach the store at once; its owner flushes them to disk (between levels, on exit).
#pragma once

#include "core/BaseFuncManager.h"
#include "persistence/GameData.h"

#include <functional>
#include <string>

class DataManager : public BaseFuncManager {
public:
    // Prefix of every scene key. The engine has no scene names, so the scene assembly sets this
    // before it builds the scene. Levels are copies inside one scene: one name serves the game.
    static inline std::string SceneName = "Game";
    // Where a stored record that does not read back is set aside at start-up, so it is never lost
    // (a later one goes to "Data.damaged-2" and on, never over an earlier one).
    static constexpr const char* DamagedDataKey = "Data.damaged";

    // The record in memory; every reader and writer uses this one object.
    static inline GameData gameData;

    // Scene keys; -1 when absent.
    static int GetKey(const std::string& key);
    static void SetKey(const std::string& key, int value);
    static float GetFloatKey(const std::string& key);
    static void SetFloatKey(const std::string& key, float value);
    // Keys used as they are; -1 when absent.
    static int GetCommonKey(const std::string& key);
    static void SetCommonKey(const std::string& key, int value);

    // Shown until told otherwise: an absent flag becomes 1; the listener gets true while the flag
    // is 1 and false once other code wrote any other value.
    static void DoOnce(const std::string& key, const std::function<void(bool)>& listener);
    // Runs the listener the first time for this scene key only (logged as "DoOnce" + key).
    static void DoOnce(const std::string& key, const std::function<void()>& listener);

    // With a record: stores its JSON under "Data" and adopts it. Without (nullptr): builds the
    // default record. Returns gameData.
    static GameData& UpdateData(const GameData* data);
    // A new default record (Speed 4, TurnSpeed 1.5, Money 80) becomes gameData.
    static void GameDataInit();

protected:
    void onCreate() override;

private:
    static std::string sceneKey(const std::string& key) { return SceneName + key; }
    static void initPublisherSdk();
    // Adopts the record stored under "Data" if it reads back whole; a damaged one (or one of
    // another type) is moved aside and the reason logged. False when nothing was restored.
    static bool restoreStoredData();
};
