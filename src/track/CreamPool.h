// A pool of cream on the track: the first pass dips the ball, gives it the cream's colour and
// 20 more capacity (sick cream marks it sick and recolours its food); later passes only dip.
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/render/Material.h"

#include <cstdint>

class PlayerController;

enum class CreamType : int32_t { RedCream = 0, GreenCream = 1, SickCream = 2 };

class CreamPool : public BaseBehaviour {
public:
    CreamType creamType = CreamType::RedCream;
    engine::Material surfaceMat;

protected:
    void onStart() override;
    void onTriggerEnter(engine::Volume& other) override;
    void onTriggerExit(engine::Volume& other) override;

private:
    void Dip(float by, bool recolourAfter);
    void RecolourStuckFood();
    void PaintBall();

    engine::Ref<engine::Object> icePlayer;
    int changeNum = 20;
    float toScale = 0;
    int enterCount = 0;
    engine::Ref<PlayerController> playerCtr;
};
