// Thorns: one big thorn sliding across the track, or a row of little spikes rocking. A hit
// shakes the ball and sheds food; once a shake has completed the thorn is spent. The ball rolls
// on through a thorn, so a thorn that has hit it is drawn sunk into the road for good.
#pragma once

#include "core/BaseBehaviour.h"

#include <cstdint>
#include <vector>

enum class ThornType : int32_t { BigThorn = 0, LittleThorn = 1 };

// The thorn kinds as level files spell them.
struct ThornName {
    const char* name;
    ThornType type;
};
inline constexpr ThornName kThornNames[] = {{"BigThorn", ThornType::BigThorn},
                                            {"LittleThorn", ThornType::LittleThorn}};

class Thorn : public BaseBehaviour {
public:
    ThornType thornType = ThornType::BigThorn;
    std::vector<engine::Ref<engine::Object>> thorns;
    int subNum = 0;
    float time = 0.5f;     // shake seconds
    float strength = 0.3f; // largest displacement, world units
    int viborate = 10;     // jolts over the shake
    float radom = 90;      // degrees

protected:
    void onStart() override;
    void onTriggerEnter(engine::Volume& other) override;

private:
    engine::Vec3 icePlayerPos{0};
};
