/*
 * Finds the money icon once at start and, on a key press, starts the drop effect from it.
 */
#include "devtools/TestDemo.h"

#include "core/NameCode.h"
#include "economy/ResManager.h"
#include "economy/UICameraController.h"
#include "platform/input/Input.h"
#include "ui/UIManager.h"

void TestDemo::onStart() {
    if (ResManager* money = UIManager::GetPanel<ResManager>()) UIMoneyicon = money->UIMoneyicon;
}

void TestDemo::onUpdate() {
    if (!scene().service<engine::Input>()->keyDown(engine::Key::Q)) return;
    UICameraController* ui = UICameraController::Instance();
    // The icon stays unset when no money panel existed at start; the key then does nothing.
    if (!ui || !UIMoneyicon) return;
    ui->DropDownFromUI(NameCode::PoolUIFallMoney, *UIMoneyicon, transform().position(),
                       engine::Vec2(0, 0), 10);
}
