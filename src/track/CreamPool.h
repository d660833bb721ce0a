// A pool of cream on the track: the first pass dips the ball, gives it the cream's colour and
// 20 more capacity (sick cream marks it sick and recolours its food); later passes only dip.
// Dips and lifts aim at heights measured from the ball's rest height, never from where the ball
// is: a lift that starts while another pool's dip runs would otherwise leave it off the road.
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/render/Material.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class PlayerController;

enum class CreamType : int32_t { RedCream = 0, GreenCream = 1, SickCream = 2 };

// One row per cream: the loader, the pool's look and its pass all read this.
struct CreamKind {
    enum class Sick { Clears, Marks };
    CreamType type;
    const char* name; // as level files spell it
    uint32_t colour;  // 0xRRGGBB of the cream and of the ball dipped in it
    Sick sick;        // what the first pass does to the ball's sick mark; Marks recolours food
};
std::span<const CreamKind> creamKinds();
// nullptr for a name or value no row has.
const CreamKind* findCreamKind(std::string_view name);
const CreamKind* findCreamKind(CreamType type);

class CreamPool : public BaseBehaviour {
public:
    static constexpr int kCapacityGain = 20; // every pool's

    // What a pool shows on it: the capacity it gives, and whether its cream makes the ball sick.
    struct Mark {
        std::string number;
        bool sick = false;
    };
    static Mark MarkOf(CreamType type);
    // What rises over the ball on entry: the capacity gained ("MAX" when there was no room),
    // and "SICK!" or, when the cream clears the mark, "CURED!".
    struct EntryPop {
        std::string number, word;
    };
    static EntryPop PopFor(CreamType type, int gained, bool wasSick);

    CreamType creamType = CreamType::RedCream;
    engine::Material surfaceMat;
    float dipDepth = 1; // how far below its rest height the ball sinks, in its local units
    // What the pool shows it does; it goes on the first entry, which is the one that does it.
    engine::Ref<engine::Object> markView;

protected:
    void onStart() override;
    void onTriggerEnter(engine::Volume& other) override;
    void onTriggerExit(engine::Volume& other) override;

private:
    void Dip(bool entering, bool paint);
    void RecolourStuckFood();
    void PaintBall();
    bool Marks() const; // sick cream: the ball and its food take the sick colour

    engine::Ref<engine::Object> icePlayer;
    float restY = 0; // the ball's local height out of the cream
    int changeNum = kCapacityGain;
    float toScale = 0;
    int enterCount = 0;
    engine::Ref<PlayerController> playerCtr;
};
