// Level authoring: lays small food out in rows of nine, 0.5 apart, each a random template.
#pragma once

#include "core/BaseBehaviour.h"

#include <vector>

class CreateMinFood : public BaseBehaviour {
public:
    std::vector<engine::Template> minFoods;
    int createCount = 0;

    void CreateMinFoods();

private:
    engine::Vec3 pos{0};
};
