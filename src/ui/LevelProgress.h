// The level's progress bar at the top of the HUD: how far the ball has come from the start to
// the girl, with the ball's place on it and the level's number at the start and the next one's
// at the finish. Shown while the level waits and while the ball rolls.
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/ui/Graphics.h"

class LevelProgress : public BaseBehaviour {
public:
    // The share of the track behind the follower, 0 .. 1 (0 for a track of no length).
    static float Fraction(float distance, float length);

    engine::Ref<engine::Object> bar;    // what shows and hides (not this behaviour's object)
    engine::Ref<engine::Image> fill;    // filled up to the ball
    engine::Ref<engine::Object> marker; // the ball's place, anchored at the fill's left end
    engine::Ref<engine::Text> fromText, toText;
    float span = 0; // canvas units from the fill's left end to its right end

    float fraction() const { return shown; }

protected:
    void onUpdate() override;

private:
    void showLevel(int number);

    float shown = 0;
    int level = 0; // the number shown, 0 before the first
};
