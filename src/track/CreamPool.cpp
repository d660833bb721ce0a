#include "track/CreamPool.h"

#include "audio/Feedback.h"
#include "audio/VibratorManager.h"
#include "ball/Food.h"
#include "ball/PlayerController.h"
#include "core/NameCode.h"
#include "platform/physics/Volume.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace {

constexpr float kDipSeconds = 0.2f;
constexpr int kSeatPasses = 5; // compaction passes after the resize

} // namespace

void CreamPool::onStart() {
    icePlayer = PlayerController::Instance()->icePlayer;
    restY = icePlayer->transform().localPosition().y;
    changeNum = kCapacityGain;
    enterCount = 0;
}

CreamPool::Mark CreamPool::MarkOf(CreamType type) {
    return {"+" + std::to_string(kCapacityGain), type == CreamType::SickCream};
}

CreamPool::EntryPop CreamPool::PopFor(CreamType type, int gained, bool wasSick) {
    EntryPop pop{gained > 0 ? "+" + std::to_string(gained) : "MAX", ""};
    if (type == CreamType::SickCream)
        pop.word = "SICK!";
    else if (wasSick && (type == CreamType::RedCream || type == CreamType::GreenCream))
        pop.word = "CURED!";
    return pop;
}

void CreamPool::Dip(bool entering, bool paint) {
    float y = entering ? restY - dipDepth : restY;
    engine::Tween dip = engine::tweensOf(scene()).localMoveY(*icePlayer, y, kDipSeconds);
    if (paint) {
        dip.onComplete([self = engine::Ref<CreamPool>(this), entering] {
            if (!self) return;
            if (entering) self->PaintBall();
            if (self->creamType == CreamType::SickCream) self->RecolourStuckFood();
        });
    }
}

void CreamPool::PaintBall() {
    if (auto* renderer = icePlayer->get<engine::MeshRenderer>())
        for (auto& m : renderer->materials())
            m = surfaceMat;
}

void CreamPool::RecolourStuckFood() {
    if (!playerCtr) return;
    for (auto it = playerCtr->outers.rbegin(); it != playerCtr->outers.rend(); ++it) {
        if (!*it) continue;
        for (Food* food : (*it)->getAllInChildren<Food>(false))
            if (auto* renderer = food->object().get<engine::MeshRenderer>())
                for (auto& m : renderer->materials())
                    m = surfaceMat;
    }
}

void CreamPool::onTriggerEnter(engine::Volume& other) {
    if (!other.object().compareTag(NameCode::Player)) return;
    enterCount += 1;
    if (enterCount >= 2) {
        Dip(true, false);
        return;
    }
    VibratorManager::Trigger(0);
    if (markView) markView->setActive(false);
    playerCtr = other.object().get<PlayerController>();
    Dip(true, true);
    PlayerController& ctr = *playerCtr;
    int old = ctr.canAdsorbedFoodNum;
    ctr.canAdsorbedFoodNum = std::min(old + changeNum, ctr.maximumAdsorbedFoodNum);
    if (old != ctr.maximumAdsorbedFoodNum) {
        toScale = PlayerController::ScaleFor(ctr.canAdsorbedFoodNum, ctr.minimumAdsorbedFoodNum,
                                             ctr.normAdsorbedFoodNum);
        ctr.ResizeToCapacity([self = engine::Ref<CreamPool>(this)] {
            if (!self) return;
            for (int i = 0; i < kSeatPasses; ++i)
                self->startRoutine(self->playerCtr->FoodNearPlayer());
        });
    }
    EntryPop pop = PopFor(creamType, ctr.canAdsorbedFoodNum - old, ctr.isSickCream);
    if (creamType == CreamType::RedCream || creamType == CreamType::GreenCream)
        ctr.isSickCream = false;
    else if (creamType == CreamType::SickCream)
        ctr.isSickCream = true;
    Feedback::Pool(icePlayer->transform().position(), pop.number, pop.word,
                   creamType == CreamType::SickCream);
}

void CreamPool::onTriggerExit(engine::Volume& other) {
    if (!other.object().compareTag(NameCode::Player) || enterCount < 1) return;
    Dip(false, enterCount == 1);
}
