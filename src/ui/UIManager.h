// The UI root: the registry of panels by class name, the HUD and victory-screen widgets the run
// writes to, and the canvas size the screen-to-UI conversions scale by.
#pragma once

#include "core/SingletonManager.h"
#include "platform/ui/Graphics.h"

class UIManager : public SingletonManager<UIManager> {
public:
    static inline engine::Ref<UIManager> instance; // set once the panels are registered

    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Image> victoryShow;
    engine::Ref<engine::Object> UIMoneyEndPos;
    engine::Ref<engine::Object> happyEffec;
    engine::Ref<engine::Object> disappointEffect;
    engine::Ref<engine::Text> getMoneyCount;
    engine::Ref<engine::Image> progress;
    int getMoney = 0;
};
