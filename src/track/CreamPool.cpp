/*
 * Trigger enter and exit drive the ball's dip and lift here, and one table of creams, searched by
 * name or by type, decides the mark, the entry pop and the sick state. The first entry changes
 * capacity and the sick mark at once, while the colours wait for the dip tween to finish. Enter
 * and exit share enterCount, which tells the first pass from later ones. onStart has to run before
 * either, since it supplies the ball and its rest height.
 */
#include "track/CreamPool.h"

#include "audio/Feedback.h"
#include "audio/VibratorManager.h"
#include "ball/Food.h"
#include "ball/PlayerController.h"
#include "core/KindTable.h"
#include "core/NameCode.h"
#include "platform/physics/Volume.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

constexpr float kDipSeconds = 0.2f;
constexpr int kSeatPasses = 5; // compaction passes after the resize

} // namespace

std::span<const CreamKind> creamKinds() {
    // Static storage keeps the rows alive after the return, so the span and the row pointers found
    // through it stay valid.
    static constexpr CreamKind kinds[] = {
        {CreamType::RedCream, "RedCream", 0xff6f91, CreamKind::Sick::Clears},
        {CreamType::GreenCream, "GreenCream", 0x7be495, CreamKind::Sick::Clears},
        {CreamType::SickCream, "SickCream", 0x9b7bd6, CreamKind::Sick::Marks},
    };
    return kinds;
}

const CreamKind* findCreamKind(std::string_view name) {
    return findByName(creamKinds(), name);
}

const CreamKind* findCreamKind(CreamType type) {
    return findByType(creamKinds(), type);
}

void CreamPool::onStart() {
    icePlayer = PlayerController::Instance()->icePlayer;
    restY = icePlayer->transform().localPosition().y;
    changeNum = kCapacityGain;
    enterCount = 0;
}

// From the cream's row: a kind added to the table gets its mark and its pop with it.
CreamPool::Mark CreamPool::MarkOf(CreamType type) {
    const CreamKind* kind = findCreamKind(type);
    return {fmt::format("+{}", kCapacityGain), kind && kind->sick == CreamKind::Sick::Marks};
}

CreamPool::EntryPop CreamPool::PopFor(CreamType type, int gained, bool wasSick) {
    EntryPop pop{gained > 0 ? fmt::format("+{}", gained) : "MAX", ""};
    const CreamKind* kind = findCreamKind(type);
    if (!kind) return pop; // an unknown cream changes no mark, so it says nothing of one
    if (kind->sick == CreamKind::Sick::Marks)
        pop.word = "SICK!";
    else if (wasSick)
        pop.word = "CURED!";
    return pop;
}

// With paint set, the colours change when the tween completes: a dip paints the ball, and sick
// cream recolours the food after the dip and again after the first lift, which catches food picked
// up in between.
void CreamPool::Dip(bool entering, bool paint) {
    float y = entering ? restY - dipDepth : restY;
    engine::Tween dip = engine::tweensOf(scene()).localMoveY(*icePlayer, y, kDipSeconds);
    if (paint) {
        // The pool may be gone when the tween ends, so the callback holds a Ref and checks it.
        dip.onComplete([self = engine::Ref<CreamPool>(this), entering] {
            if (!self) return;
            if (entering) self->PaintBall();
            if (self->Marks()) self->RecolourStuckFood();
        });
    }
}

bool CreamPool::Marks() const {
    const CreamKind* kind = findCreamKind(creamType);
    return kind && kind->sick == CreamKind::Sick::Marks;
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
    // Kept for the gain shown below: with a maximum of 100, an old capacity of 90 is capped at 100
    // and pops "+10"; at 100 already, the resize is skipped and the pop says "MAX".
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
    // Built before isSickCream is overwritten, because "CURED!" depends on the mark the ball came
    // in with.
    EntryPop pop = PopFor(creamType, ctr.canAdsorbedFoodNum - old, ctr.isSickCream);
    if (const CreamKind* kind = findCreamKind(creamType))
        ctr.isSickCream = kind->sick == CreamKind::Sick::Marks;
    Feedback::Pool(icePlayer->transform().position(), pop.number, pop.word, Marks());
}

void CreamPool::onTriggerExit(engine::Volume& other) {
    // An exit with no counted entry is ignored, so the ball isn't lifted without a dip.
    if (!other.object().compareTag(NameCode::Player) || enterCount < 1) return;
    Dip(false, enterCount == 1);
}
