#include "track/Door.h"

#include "audio/Feedback.h"
#include "audio/VibratorManager.h"
#include "ball/PlayerController.h"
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

std::string Door::LabelFor(DoorType type, float radiusNum, int changeNum) {
    switch (type) {
    // At most 7 significant digits and no trailing zeros, as a float prints.
    case DoorType::AddAttractDoor:
        return fmt::format("+{:.7g}", radiusNum);
    case DoorType::SubAttractDoor:
        return fmt::format("-{:.7g}", radiusNum);
    case DoorType::AddCapacityDoor:
        return fmt::format("+{}", changeNum);
    case DoorType::SubCapacityDoor:
        return fmt::format("-{}", changeNum);
    }
    return {};
}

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
    if (otherDoor)
        if (auto* partner = otherDoor->get<engine::BoxVolume>()) partner->setEnabled(false);

    PlayerController& ctr = *playerCtr;
    auto attraction = [&] {
        float change = radiusNum / kAttractionTenths * static_cast<float>(ctr.normAdsorbedFoodNum);
        return static_cast<int>(change);
    };
    switch (doorType) {
    case DoorType::AddAttractDoor: {
        changeNum = attraction();
        int old = ctr.canAdsorbedFoodNum;
        ctr.canAdsorbedFoodNum = std::min(old + changeNum, ctr.maximumAdsorbedFoodNum);
        if (old != ctr.maximumAdsorbedFoodNum) {
            toScale = PlayerController::ScaleFor(ctr.canAdsorbedFoodNum, ctr.minimumAdsorbedFoodNum,
                                                 ctr.normAdsorbedFoodNum);
            ctr.ResizeToCapacity([self = engine::Ref<Door>(this)] {
                if (!self) return; // the gate went away before the resize ended
                for (int i = 0; i < kSeatPasses; ++i)
                    self->startRoutine(self->playerCtr->FoodNearPlayer());
            });
        }
        break;
    }
    case DoorType::SubAttractDoor: {
        changeNum = attraction();
        int old = ctr.canAdsorbedFoodNum;
        ctr.canAdsorbedFoodNum = std::max(old - changeNum, ctr.minimumAdsorbedFoodNum);
        if (old != ctr.minimumAdsorbedFoodNum) {
            toScale = PlayerController::ScaleFor(ctr.canAdsorbedFoodNum, ctr.minimumAdsorbedFoodNum,
                                                 ctr.normAdsorbedFoodNum);
            ctr.ResizeToCapacity([self = engine::Ref<Door>(this)] {
                if (!self) return;
                self->startRoutine(self->playerCtr->FoodsFall());
                for (int i = 0; i < kSeatPasses; ++i)
                    self->startRoutine(self->playerCtr->FoodNearPlayer());
            });
        }
        break;
    }
    case DoorType::AddCapacityDoor:
        ctr.canAdsorbedFoodNum += changeNum;
        ctr.maximumAdsorbedFoodNum += changeNum;
        break;
    case DoorType::SubCapacityDoor: {
        // Any order of gates leaves a ball that is there and can carry something.
        int floor = ctr.SmallestCapacity();
        ctr.canAdsorbedFoodNum = std::max(ctr.canAdsorbedFoodNum - changeNum, floor);
        ctr.maximumAdsorbedFoodNum = std::max(ctr.maximumAdsorbedFoodNum - changeNum, floor);
        startRoutine(ctr.FoodsFall());
        break;
    }
    }
    Feedback::Gate(transform().position(), LabelFor(doorType, radiusNum, changeNum),
                   doorType == DoorType::AddAttractDoor || doorType == DoorType::AddCapacityDoor);
    Hide();
}

void Door::Hide() {
    if (auto* renderer = object().get<engine::MeshRenderer>()) renderer->setEnabled(false);
    if (auto* volume = object().get<engine::BoxVolume>()) volume->setEnabled(false);
    if (doorEffect) doorEffect->stop();
    if (pasteNumText) pasteNumText->setEnabled(false);
    if (pasteText) pasteText->setEnabled(false);
}
