/*
 * Keeps the money label equal to the saved record and turns collected world money into a flying UI
 * coin. The record changes only when the coin lands, through Calculate, which also stores it and
 * refreshes the label.
 */
#include "economy/ResManager.h"

#include "audio/VibratorManager.h"
#include "core/NameCode.h"
#include "economy/TransformTools.h"
#include "persistence/DataManager.h"
#include "platform/tween/Tweens.h"
#include "pools/LPoolManager.h"
#include "ui/UIManager.h"

void ResManager::onCreate() {
    BaseUIManager::onCreate();
    UIMoneyCount->text = DataManager::gameData.player.Money.toString();
}

void ResManager::RefreshMoney() {
    UIMoneyCount->text = DataManager::gameData.player.Money.toString();
}

// The world position is projected before the money is hidden. If the pool gives no coin, the
// method returns early with the money still active and nothing credited.
void ResManager::MakeMoney(engine::Object& money, int moneyCount, float /*ratio*/) {
    engine::Vec2 p = TransformTools::WorldPosToVizo(money.transform().position());
    engine::Object* coin = LPoolManager::Release(NameCode::PoolUIMoney);
    if (!coin) return;
    coin->setParent(&UIManager::instance->object());
    coin->setLayer(NameCode::LayerUI);
    coin->get<engine::RectTransform>()->setAnchoredPosition3D(engine::Vec3(p.x, p.y, 0));
    engine::Tweens& tweens = engine::tweensOf(scene());
    money.setActive(false);
    tweens.killTweensOf(money);
    // The callback runs a second later, so it holds references it can test rather than raw
    // pointers.
    engine::Ref<ResManager> self = this;
    engine::Ref<engine::Object> flying = coin;
    tweens.move(*coin, UIMoneyicon->transform().position(), 1)
        .onComplete([self, flying, moneyCount] {
            if (self) self->Calculate(float(moneyCount), 1);
            if (flying) {
                flying->setActive(false);
                engine::tweensOf(*flying).killTweensOf(*flying);
            }
            VibratorManager::Trigger(0);
        });
}

void ResManager::Calculate(float money, float ratio) {
    float credit = money * ratio;
    // The record must change before it is stored and shown, as both steps read it.
    DataManager::gameData.player.Money += Decimal::fromFloat(credit);
    DataManager::UpdateData(&DataManager::gameData);
    RefreshMoney();
}
