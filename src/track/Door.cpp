/*
 * Runs a gate from label to pass through one table row per kind: the row gives the label's sign,
 * which number it shows, and the member function that onTriggerEnter calls by pointer. Attraction
 * passes derive changeNum from radiusNum, clamp the ball's capacity, and leave follow-up work to a
 * callback handed to the resize. Capacity passes change the capacity and its maximum without that
 * resize. The gate hides last.
 */
#include "track/Door.h"

#include "audio/Feedback.h"
#include "audio/VibratorManager.h"
#include "ball/PlayerController.h"
#include "core/KindTable.h"
#include "core/NameCode.h"
#include "platform/physics/Volume.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

// An attraction gate's number is tenths of the ball's capacity per unit of scale.
constexpr float kAttractionTenths = 10;
constexpr int kSeatPasses = 5; // compaction passes after a resize

} // namespace

std::span<const Door::Kind> Door::Kinds() {
    // Static storage keeps the returned span, and the row pointers FindKind takes from it, valid
    // after the call. The table sits in a member function because the passes it names are private.
    static constexpr Kind kinds[] = {
        {DoorType::AddAttractDoor, "AddAttractDoor", true, true, &Door::AddAttract},
        {DoorType::SubAttractDoor, "SubAttractDoor", false, true, &Door::SubAttract},
        {DoorType::AddCapacityDoor, "AddCapacityDoor", true, false, &Door::AddCapacity},
        {DoorType::SubCapacityDoor, "SubCapacityDoor", false, false, &Door::SubCapacity},
    };
    return kinds;
}

const Door::Kind* Door::FindKind(std::string_view name) {
    return findByName(Kinds(), name);
}

const Door::Kind* Door::FindKind(DoorType type) {
    return findByType(Kinds(), type);
}

std::string Door::LabelFor(DoorType type, float radiusNum, int changeNum) {
    const Kind* kind = FindKind(type);
    // The empty string marks a kind with no row; DoorShow then leaves the label's text as it is.
    if (!kind) return {};
    char sign = kind->raises ? '+' : '-';
    // At most 7 significant digits and no trailing zeros, as a float prints.
    if (kind->attraction) return fmt::format("{}{:.7g}", sign, radiusNum);
    return fmt::format("{}{}", sign, changeNum);
}

// onCreate has already written the label; writing it again picks up a type or number set in
// between. A pass dereferences playerCtr, so it must be fetched here first.
void Door::onStart() {
    playerCtr = PlayerController::Instance();
    DoorShow();
}

void Door::DoorShow() {
    std::string label = LabelFor(doorType, radiusNum, changeNum);
    if (!label.empty() && pasteNumText) pasteNumText->text = label;
}

void Door::onTriggerEnter(engine::Volume& other) {
    if (!other.object().compareTag(NameCode::Player)) return;
    VibratorManager::Trigger(0);
    // Only the partner's volume goes off, so it stays drawn but can't be taken as well.
    if (otherDoor)
        if (auto* partner = otherDoor->get<engine::BoxVolume>()) partner->setEnabled(false);
    // A type with no row changes nothing on the ball, yet the gate still hides.
    if (const Kind* kind = FindKind(doorType)) {
        (this->*kind->pass)(*playerCtr);
        // The number rises over the lane the ball took, which the run view keeps on screen; a
        // side gate's own middle can lie at the screen's edge.
        engine::Vec3 lane = playerCtr->transform().position();
        Feedback::Gate({lane.x, transform().position().y, lane.z},
                       LabelFor(doorType, radiusNum, changeNum), kind->raises);
    }
    Hide();
}

int Door::AttractionChange(const PlayerController& ctr) const {
    float change = radiusNum / kAttractionTenths * static_cast<float>(ctr.normAdsorbedFoodNum);
    // The cast drops the fraction: radiusNum 0.5 with a norm of 30 gives 0.5 / 10 * 30 = 1.5, so
    // the change is 1.
    return static_cast<int>(change);
}

void Door::AddAttract(PlayerController& ctr) {
    changeNum = AttractionChange(ctr);
    int old = ctr.canAdsorbedFoodNum;
    ctr.canAdsorbedFoodNum = std::min(old + changeNum, ctr.maximumAdsorbedFoodNum);
    // Tests the old capacity, not the new one: 95 + 10 under a maximum of 100 becomes 100 and
    // still resizes, while a ball already at 100 has nothing to do.
    if (old == ctr.maximumAdsorbedFoodNum) return;
    toScale = PlayerController::ScaleFor(ctr.canAdsorbedFoodNum, ctr.minimumAdsorbedFoodNum,
                                         ctr.normAdsorbedFoodNum);
    ctr.ResizeToCapacity([self = engine::Ref<Door>(this)] {
        if (!self) return; // the gate went away before the resize ended
        for (int i = 0; i < kSeatPasses; ++i)
            self->startRoutine(self->playerCtr->FoodNearPlayer());
    });
}

void Door::SubAttract(PlayerController& ctr) {
    changeNum = AttractionChange(ctr);
    int old = ctr.canAdsorbedFoodNum;
    // Stops at the minimum: 12 - 5 with a minimum of 10 leaves 10.
    ctr.canAdsorbedFoodNum = std::max(old - changeNum, ctr.minimumAdsorbedFoodNum);
    if (old == ctr.minimumAdsorbedFoodNum) return;
    toScale = PlayerController::ScaleFor(ctr.canAdsorbedFoodNum, ctr.minimumAdsorbedFoodNum,
                                         ctr.normAdsorbedFoodNum);
    ctr.ResizeToCapacity([self = engine::Ref<Door>(this)] {
        if (!self) return;
        // The capacity has shrunk, so shedding is started ahead of the compaction passes.
        self->startRoutine(self->playerCtr->FoodsFall());
        for (int i = 0; i < kSeatPasses; ++i)
            self->startRoutine(self->playerCtr->FoodNearPlayer());
    });
}

// Both numbers move together, which keeps the room left to grow: 20 of 50 with changeNum 10
// becomes 30 of 60.
void Door::AddCapacity(PlayerController& ctr) {
    ctr.canAdsorbedFoodNum += changeNum;
    ctr.maximumAdsorbedFoodNum += changeNum;
}

void Door::SubCapacity(PlayerController& ctr) {
    // Any order of gates leaves a ball that is there and can carry something.
    int floor = ctr.SmallestCapacity();
    // Each number is floored on its own, so the gap may narrow: with a floor of 5, 8 of 30 less 10
    // becomes 5 of 20.
    ctr.canAdsorbedFoodNum = std::max(ctr.canAdsorbedFoodNum - changeNum, floor);
    ctr.maximumAdsorbedFoodNum = std::max(ctr.maximumAdsorbedFoodNum - changeNum, floor);
    startRoutine(ctr.FoodsFall());
}

// Switches off the parts and keeps the object, since the resize callbacks start their routines on
// this gate and do nothing once it is gone.
void Door::Hide() {
    if (auto* renderer = object().get<engine::MeshRenderer>()) renderer->setEnabled(false);
    if (auto* volume = object().get<engine::BoxVolume>()) volume->setEnabled(false);
    if (doorEffect) doorEffect->stop();
    if (pasteNumText) pasteNumText->setEnabled(false);
    if (pasteText) pasteText->setEnabled(false);
}
