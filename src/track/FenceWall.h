// Invisible solid walls along a path of points (the children of PathParent, in order): one box
// per segment, optionally closing the loop, gathered under one "FenceWall" container. Each wall
// is BareSize longer than its segment so neighbours overlap at the corners; its bottom lies at
// the points' height. Used by the level build for the track's side walls, and by the authoring
// command that prints them.
#pragma once

#include "core/BaseBehaviour.h"

#include <functional>

class FenceWall : public BaseBehaviour {
public:
    engine::Vec2 Size{1, 10}; // x: thickness, y: height, world units
    float BareSize = 0.5f;    // extra length per wall, half at each end, world units
    engine::Ref<engine::Object> PathParent;
    bool IsClose = false;
    bool IsGizmos = false;

    // Destroys the previous build (at once) and builds the walls again.
    void CreateFenceWall();
    // onTraverse(a, b) for each segment; nothing with fewer than three points.
    void TraversePath(const std::function<void(engine::Object&, engine::Object&)>& onTraverse);
    void CreateWall(engine::Object& pos1, engine::Object& pos2,
                    const std::function<void(engine::Object&)>& onCreate);
};
