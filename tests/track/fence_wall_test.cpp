/*
 * Checks the walls FenceWall builds between the children of a path object. Tests place points
 * under the path, call CreateFenceWall and look at the container it makes under the fence. Wall i
 * is taken to run from point i to the next one.
 */
#include "content/LayerTable.h"
#include "platform/app/World.h"
#include "platform/physics/LayerNames.h"
#include "platform/physics/Volume.h"
#include "track/FenceWall.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class Fence : public ::testing::Test {
protected:
    Fence() {
        nameLayers();
        path = &world.scene().create("Path");
        fence = &world.scene().create("Fence").add<FenceWall>();
        fence->PathParent = path;
    }
    // Names the points A, B, C in order, which is where wall names such as "A->B" come from; there
    // are letters for seven points at most.
    void points(const std::vector<engine::Vec3>& at) {
        const char* names = "ABCDEFG";
        for (size_t i = 0; i < at.size(); ++i)
            world.scene().create(std::string(1, names[i]), path).transform().setPosition(at[i]);
    }
    engine::Object* container() const { return fence->object().find("FenceWall"); }
    // Counts a missing container as no walls, whereas wall() needs the container to exist.
    size_t walls() const { return container() ? container()->children().size() : 0; }
    engine::Object& wall(size_t i) const { return *container()->children().at(i); }

    engine::World world;
    engine::Object* path = nullptr;
    FenceWall* fence = nullptr;
};

} // namespace

TEST_F(Fence, WallGeometry) {
    // Each case's first wall runs from its first point to its second.
    struct Case {
        std::vector<engine::Vec3> at;
        engine::Vec3 centre;
        float length, angle;
    } cases[] = {
        {{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, {2, 0, 0}, 4.5f, 0},
        {{{0, 0, 0}, {0, 0, 4}, {4, 0, 4}}, {0, 0, 2}, 4.5f, 270}, // -90
        {{{4, 0, 0}, {0, 0, 0}, {0, 0, 4}}, {2, 0, 0}, 4.5f, 0},   // the sign flip of asin(0)
    };
    for (const Case& c : cases) {
        // The loop walks a copy because destroying a child changes the path's own list. The old
        // points must be gone before the rebuild, or wall 0 would still start at the previous
        // case's A.
        for (engine::Object* child : std::vector<engine::Object*>(path->children()))
            world.scene().destroyImmediate(*child);
        points(c.at);
        fence->CreateFenceWall();
        engine::Object& w = wall(0);
        auto* box = w.get<engine::BoxVolume>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(w.name(), "A->B");
        EXPECT_NEAR(glm::distance(w.transform().position(), c.centre), 0, 1e-5f);
        // The points are 4 apart and the wall is 4.5 long, so it reaches 0.25 past each of them.
        EXPECT_NEAR(glm::distance(box->size(), engine::Vec3(c.length, 10, 1)), 0, 1e-5f);
        // Half the height of 10, so the wall stands on the points, from y 0 to 10.
        EXPECT_EQ(box->centre(), engine::Vec3(0, 5, 0));
        EXPECT_FALSE(box->isTrigger());
        EXPECT_NEAR(w.transform().eulerAngles().y, c.angle, 1e-3f);
        EXPECT_EQ(w.layer(), engine::nameToLayer("Wall"));
    }
}

// Three points give two walls when open and a third, back to A, when closed. The second build must
// replace the first container, not add another beside it.
TEST_F(Fence, SegmentCountAndRebuild) {
    points({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}});
    fence->CreateFenceWall();
    EXPECT_EQ(walls(), 2u);
    fence->IsClose = true;
    fence->CreateFenceWall();
    EXPECT_EQ(walls(), 3u);
    EXPECT_EQ(wall(2).name(), "C->A");
    size_t containers = 0;
    for (engine::Object* child : fence->object().children())
        containers += child->name() == "FenceWall";
    EXPECT_EQ(containers, 1u);
}

TEST_F(Fence, TwoPointsOrNoPathGiveNoWall) {
    fence->PathParent = nullptr;
    fence->CreateFenceWall();
    EXPECT_EQ(container(), nullptr);
    fence->PathParent = path;
    points({{0, 0, 0}, {4, 0, 0}});
    fence->CreateFenceWall();
    EXPECT_EQ(walls(), 0u);
}
