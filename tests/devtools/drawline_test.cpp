/*
 * Checks that DrawLine adds its sphere while gizmos are enabled, at the object's position and with
 * size as the radius.
 */
#include "devtools/DrawLine.h"
#include "platform/app/World.h"

#include <gtest/gtest.h>

TEST(DrawLine, SphereAtTheObjectOnlyWhileGizmosAreOn) {
    engine::World world;
    engine::Object& o = world.scene().create("marker");
    o.transform().setPosition({1, 2, 3});
    o.add<DrawLine>().size = 0.25f;
    world.step(1.0f / 60);
    EXPECT_TRUE(world.gizmos().spheres.empty());
    world.gizmos().enabled = true;
    world.step(1.0f / 60);
    // A second enabled frame must still leave one sphere in the list.
    world.step(1.0f / 60); // one frame's worth, not accumulated
    ASSERT_EQ(world.gizmos().spheres.size(), 1u);
    EXPECT_EQ(world.gizmos().spheres[0].centre, engine::Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(world.gizmos().spheres[0].radius, 0.25f);
}
