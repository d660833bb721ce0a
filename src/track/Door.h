// A gate across the track. Passing it changes the ball's capacity (attraction gates resize the
// ball to match, capacity gates move the maximum too), hides it and switches off its partner.
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class PlayerController;

class Door : public BaseBehaviour {
public:
    enum class DoorType : int32_t {
        AddAttractDoor = 0,
        SubAttractDoor = 1,
        AddCapacityDoor = 2,
        SubCapacityDoor = 3,
    };

    // One row per kind: the loader, the gate's look, its label, its pass and the built-in
    // player all read this, so a new kind is a row and its pass.
    struct Kind {
        DoorType type;
        const char* name; // as level files spell it
        bool raises;      // "+" on a green arch, else "-" on a red one
        bool attraction;  // the number is radiusNum (a float); else changeNum (whole)
        void (Door::*pass)(PlayerController& ctr);
    };
    static std::span<const Kind> Kinds();
    // nullptr for a name or value no row has.
    static const Kind* FindKind(std::string_view name);
    static const Kind* FindKind(DoorType type);

    DoorType doorType = DoorType::AddAttractDoor;
    engine::Ref<engine::TextLabel> pasteNumText;
    engine::Ref<engine::TextLabel> pasteText;
    engine::Ref<engine::Object> otherDoor;
    engine::Ref<engine::ParticleSystem> doorEffect;
    int changeNum = 0;
    float radiusNum = 0;

    void DoorShow();
    // "+0.5", "+2", "-10": the sign of the kind, then the number it changes.
    static std::string LabelFor(DoorType type, float radiusNum, int changeNum);

protected:
    // Labelled at creation too: the level's first drawn frame comes before its first frame.
    void onCreate() override { DoorShow(); }
    void onStart() override;
    void onTriggerEnter(engine::Volume& other) override;

private:
    void AddAttract(PlayerController& ctr);
    void SubAttract(PlayerController& ctr);
    void AddCapacity(PlayerController& ctr);
    void SubCapacity(PlayerController& ctr);
    int AttractionChange(const PlayerController& ctr) const;
    void Hide();
    engine::Ref<PlayerController> playerCtr;
    float toScale = 0;
};
