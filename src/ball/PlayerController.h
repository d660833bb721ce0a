// The ice-cream ball: steering under the finger, rolling and leaning the visible ball, its
// scale, and its food bookkeeping (carried amount, capacity and bounds, outer containers).
//   scale = 1 + (canAdsorbedFoodNum - minimumAdsorbedFoodNum) / normAdsorbedFoodNum
#pragma once

#include "core/SingletonManager.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/routine/Routines.h"

#include <functional>
#include <vector>

class PlayerController : public SingletonManager<PlayerController> {
public:
    // Scene data
    engine::Ref<engine::Object> icePlayer;               // the visible ball
    engine::Ref<engine::Object> childs;                  // root of the outer containers
    float playerScale = 0;                               // local scale x, copied every frame
    std::vector<engine::Ref<engine::Object>> outers;     // eight containers, one per outer layer
    std::vector<engine::Ref<engine::Object>> fallGo;     // every item ever shed
    std::vector<engine::Ref<engine::Object>> adsorbedGo; // every item ever picked up
    std::vector<int> adsorbedGoNum;                      // children per outer container
    engine::Ref<engine::ParticleSystem> trailEffect;
    bool isSickCream = false;
    int curAdsorbedFoodNum = 0;
    int canAdsorbedFoodNum = 0;
    int normAdsorbedFoodNum = 100;
    int minimumAdsorbedFoodNum = 0;
    int maximumAdsorbedFoodNum = 0;
    float speed = 360;            // rolling rate of the visible ball, degrees per second
    float move_x = 0;             // steering position, the local x, within [-2, 2]
    float offsetSpeed = 10;       // smoothing of the pointer movement, per second
    float reverseRotateSpeed = 2; // divisor from pointer movement to lean degrees

    void InitData();
    void SelectFallFood();
    // Half the width of the visible ball with the food it carries, world units.
    float ShellRadius() const;

    // Shedding and compaction. The routines belong to whoever starts them:
    //   startRoutine(PlayerController::Instance()->FoodNearPlayer());
    engine::RoutineTask FoodNearPlayer();
    engine::RoutineTask FoodsFall();
    engine::RoutineTask FallFoodByObstacle(int subNum);
    void AllFoodFall();
    // Scales the ball to its capacity and the stuck food the other way, then runs `completed`.
    void ResizeToCapacity(std::function<void()> completed);

    // The capacity model, in 32-bit float truncated toward zero.
    static int CapacityFor(float scale, int minimum, int norm);
    static float ScaleFor(int capacity, int minimum, int norm);
    // The least capacity any gate leaves (scale about 0.5): below it the ball would shrink
    // away, and at zero or less carry nothing.
    int SmallestCapacity() const { return minimumAdsorbedFoodNum - normAdsorbedFoodNum / 2; }

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;

private:
    void Steer(engine::Vec3 pointer);
    // Every active item below the containers, last container first, each container's items
    // gathered when its turn comes.
    template <class Fn> void ForEachOutermost(Fn&& fn);
    void ShedItem(class Food& food);
    void ReanchorFallen();
    void SeatAllOnce(); // one compaction pass
    // What the last pass left, when it left every item where it was (within rounding): a pass
    // started in the same frame finding all as it was left would only repeat it.
    struct SettledPass {
        int64_t frame = -1;
        engine::Vec3 centre{0};
        float scale = 0;
        int carried = 0;
        std::vector<size_t> counts;      // items per container
        std::vector<engine::Vec3> items; // where each is, containers in turn
        bool operator==(const SettledPass&) const = default;
    };
    SettledPass settled;
    std::vector<class Food*> leaving; // SelectFallFood's scratch, kept to spare a list a frame
    engine::Vec3 mousePos{0};
    engine::Vec3 offset{0};
    engine::Vec3 moveToPos{0};
    bool move = false;
    float offset_x = 0;
};
