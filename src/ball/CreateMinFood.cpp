/*
 * Fills a grid with randomly picked templates and parents each copy to this object.
 */
#include "ball/CreateMinFood.h"

void CreateMinFood::CreateMinFoods() {
    if (createCount < -8 || minFoods.empty()) return;
    // Rows are always full: a count of 0 to 8 gives one row of nine, 9 to 17 gives two.
    const int rows = createCount / 9 + 1;
    for (int i = 1; i <= rows; ++i) {
        for (int j = 0; j <= 8; ++j) {
            pos = engine::Vec3((j + 1) * 0.5f - 2, 0, i * 0.5f);
            int pick = scene().random().range(0, static_cast<int>(minFoods.size()));
            const engine::Template& t = minFoods[static_cast<size_t>(pick)];
            engine::Object& copy = scene().instantiate(t.build, t.name, nullptr, pos, engine::Quat(1, 0, 0, 0));
            copy.setParent(&object(), true);
        }
    }
}
