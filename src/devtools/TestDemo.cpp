#include "devtools/TestDemo.h"

#include "core/NameCode.h"
#include "platform/input/Input.h"

namespace {
constexpr float kDropSpeed = 10;
}

void TestDemo::onStart() {
    // The money panel's icon, by its name until the panel registry hands it out.
    UIMoneyicon = scene().find(NameCode::UIMoneyIcon);
}

void TestDemo::onUpdate() {
    if (!scene().service<engine::Input>()->keyDown(engine::Key::Q)) return;
    if (!DropDownFromUI || !UIMoneyicon) {
        engine::Log::info("TestDemo: no money drop wired");
        return;
    }
    DropDownFromUI(NameCode::PoolUIFallMoney, *UIMoneyicon, transform().position(),
                   engine::Vec2(0, 0), kDropSpeed);
}
