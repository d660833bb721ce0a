// The UI root: the registry of panels by class name, the HUD (money counter, fill bar, level
// label), the victory screen's Next button with the next-level routine and its coin fly-in, and
// the canvas size the screen-to-UI conversions scale by. The UI sits below the run flow: the
// level manager and the flow controller are reached through class-wide hooks the scene
// assembly points at them.
#pragma once

#include "core/SingletonManager.h"
#include "platform/routine/Routines.h"
#include "platform/ui/Graphics.h"
#include "ui/BaseUIManager.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class UIManager : public SingletonManager<UIManager> {
public:
    // What the HUD reads from the level manager.
    struct LevelNumbers {
        int totalLevelNum = 1;   // the player's level number, from 1
        int currentLevelNum = 0; // index of the level template in play, from 0
    };
    static inline std::function<LevelNumbers()> LevelNumbersHook;
    // The level manager's NextLevel.
    static inline std::function<void()> NextLevelHook;
    // The flow controller's copy of the balance (GameManager.totalMoney); null when it is gone.
    static inline std::function<int*()> TotalMoneyHook;

    static inline engine::Ref<UIManager> instance; // set once the panels are registered
    static inline std::string currentUI;

    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Image> victoryShow;
    engine::Ref<engine::Object> UIMoneyEndPos;
    engine::Ref<engine::Object> happyEffec;
    engine::Ref<engine::Object> disappointEffect;
    engine::Ref<engine::Text> getMoneyCount;
    engine::Ref<engine::Image> progress;
    engine::Ref<engine::Text> progressCount; // "carried/capacity" beside the bar
    int getMoney = 0;

    void GetUI();
    void SaveToDict();
    // The registered panel of class T; null (and an error logged) when there is none.
    template <class T> static T* GetPanel();
    template <class T> static void ShowPanel();
    template <class T> static void HidePanel();

    // The canvas size in canvas units: the UI root's rectangle.
    engine::Vec2 CanvasSize() const;

    void Init();
    void NextButOnclick();
    engine::RoutineTask NextButIE();
    // Credits the victory card's reward and the next level number in one flush, once per card:
    // at the Next tap, or when the game is left while the card waits.
    void BankVictory();
    // Leaving the game: banks the card if one is shown and not yet banked.
    void BankWaitingVictory();
    engine::RoutineTask PickMoney(int count);

    bool NextButLocked() const { return nextButLock; }

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override { Ondestroy(); }

private:
    static BaseUIManager* lookUp(const std::string& className);

    std::vector<engine::Ref<BaseUIManager>> UIList;
    std::map<std::string, engine::Ref<BaseUIManager>> UIDic;
    void showCount(int carried, int capacity);

    float progressValue = 0;
    int shownCarried = -1, shownCapacity = -1;
    bool nextButLock = false;
    bool victoryBanked = false;
};

template <class T> T* UIManager::GetPanel() {
    return dynamic_cast<T*>(lookUp(engine::classNameOf<T>()));
}

template <class T> void UIManager::ShowPanel() {
    if (T* panel = GetPanel<T>()) panel->Show();
}

template <class T> void UIManager::HidePanel() {
    if (T* panel = GetPanel<T>()) panel->Hide();
}
