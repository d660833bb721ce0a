// Our physics against the same scene written straight on Bullet: one ball, 300 small boxes stuck
// around it and moving with it, 1,700 boxes lying on a track; every volume a trigger, stuck
// boxes do not meet each other. Measures one fixed step (trigger enter/exit included; p50 is the
// median step, p99 the slowest in a hundred) and 1,000 rays of 2 units toward the ball. Also the
// step of 400 overlapping trigger boxes that stay put. On a shared
// machine add
// --benchmark_enable_random_interleaving=true so that both sides see the same load.
#include "platform/app/World.h"
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using engine::Quat;
using engine::Vec3;

constexpr int stuckCount = 300;
constexpr int trackCount = 1700;
constexpr int rayCount = 1000;
constexpr int ballLayer = 7, stuckLayer = 8, trackLayer = 6;
constexpr float ballRadius = 1.0f, stuckSize = 0.2f, trackSize = 0.3f;
constexpr float stepSeconds = 0.02f, ballSpeed = 5.0f; // world units per second

struct Layout {
    std::vector<Vec3> stuckLocal; // on the ball's surface, relative to its centre
    std::vector<Quat> stuckTurn;
    std::vector<Vec3> track;
    std::vector<Vec3> rayOrigins; // relative to the ball's centre
};

const Layout& layout() {
    static const Layout l = [] {
        Layout out;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(-1, 1);
        for (int i = 0; i < stuckCount; ++i) {
            // Fibonacci points: an even cover of the sphere.
            float y = 1 - 2 * (i + 0.5f) / stuckCount;
            float r = std::sqrt(1 - y * y), a = 2.39996323f * i;
            out.stuckLocal.push_back(Vec3(r * std::cos(a), y, r * std::sin(a)) * ballRadius);
            out.stuckTurn.push_back(
                glm::normalize(Quat(1, unit(random), unit(random), unit(random))));
        }
        for (int i = 0; i < trackCount; ++i)
            out.track.push_back({float(i % 5) - 2, trackSize / 2, float(i / 5)});
        for (int i = 0; i < rayCount; ++i) {
            Vec3 d = glm::normalize(Vec3(unit(random), unit(random), unit(random)));
            out.rayOrigins.push_back(d * (1.2f + 0.8f * (unit(random) + 1) / 2));
        }
        return out;
    }();
    return l;
}

// Back and forth along the track, never past its ends.
Vec3 ballAt(int64_t step) {
    float span = 320, travel = std::fmod(step * stepSeconds * ballSpeed, 2 * span);
    float z = 10 + (travel < span ? travel : 2 * span - travel);
    return {0, ballRadius, z};
}

// Ours: scene objects with volumes, the stuck boxes children of the ball.
struct Counter : engine::Behaviour {
    int64_t events = 0;

protected:
    void onTriggerEnter(engine::Volume&) override { ++events; }
    void onTriggerExit(engine::Volume&) override { ++events; }
};

struct EngineScene {
    engine::World world;
    engine::Object* ball;
    Counter* counter;
    int64_t step = 0;

    EngineScene() {
        const Layout& l = layout();
        engine::Scene& scene = world.scene();
        world.physics().setLayersCollide(stuckLayer, stuckLayer, false);
        ball = &scene.create("ball");
        ball->setLayer(ballLayer);
        ball->transform().setPosition(ballAt(0));
        ball->add<engine::SphereVolume>(ballRadius, true);
        counter = &ball->add<Counter>();
        for (int i = 0; i < stuckCount; ++i) {
            engine::Object& o = scene.create("stuck", ball);
            o.setLayer(stuckLayer);
            o.transform().setLocalPosition(l.stuckLocal[i]);
            o.transform().setLocalRotation(l.stuckTurn[i]);
            o.add<engine::BoxVolume>(Vec3(stuckSize), true);
        }
        for (const Vec3& p : l.track) {
            engine::Object& o = scene.create("food");
            o.setLayer(trackLayer);
            o.transform().setPosition(p);
            o.add<engine::BoxVolume>(Vec3(trackSize), true);
        }
    }
    void advance() {
        ball->transform().setPosition(ballAt(++step));
        world.physics().step(stepSeconds);
    }
    int rays() {
        int hits = 0;
        Vec3 centre = ball->transform().position();
        for (const Vec3& o : layout().rayOrigins) {
            auto hit = world.physics().raycast(centre + o, -o, 2.0f, ~engine::layerBit(2), true);
            hits += hit.has_value();
        }
        return hits;
    }
};

// The baseline: the same volumes as plain Bullet collision objects in a collision world (nothing
// here falls), moved by hand, awake only while they move, pairs of awake ones re-collided every
// step and diffed as sorted id pairs.
btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}

struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    // Bullet's exact sphere-box test, off by default (general convex contacts are used instead).
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    btSphereShape ballShape{ballRadius};
    btBoxShape stuckShape{btVector3(1, 1, 1) * (stuckSize / 2)};
    btBoxShape trackShape{btVector3(1, 1, 1) * (trackSize / 2)};
    std::vector<std::unique_ptr<btCollisionObject>> objects; // [0] ball, then stuck, then track
    std::vector<uint64_t> overlaps, current;
    int64_t step = 0, events = 0;

    BulletScene() {
        const Layout& l = layout();
        stuckShape.setMargin(0);
        trackShape.setMargin(0);
        world.setForceUpdateAllAabbs(false);
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                               &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                               &boxSphere);
        // Colliding the moved leaves once per step, tree against tree, with thin padding: Bullet's
        // defaults cost about half again. (Its look-ahead, m_prediction, speeds the steps up
        // only when it is long, and then rays slow down many times over.)
        broadphase.m_deferedcollide = true;
        gDbvtMargin = 0.01f;
        auto add = [&](btCollisionShape* shape, const btTransform& t, int layer, int mask) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setWorldTransform(t);
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->setUserIndex(int(objects.size()));
            world.addCollisionObject(o.get(), 1 << layer, mask);
            objects.push_back(std::move(o));
        };
        btTransform ball(btQuaternion::getIdentity(), bt(ballAt(0)));
        add(&ballShape, ball, ballLayer, -1);
        for (int i = 0; i < stuckCount; ++i)
            add(&stuckShape, ball * btTransform(bt(l.stuckTurn[i]), bt(l.stuckLocal[i])),
                stuckLayer, ~(1 << stuckLayer));
        for (const Vec3& p : l.track)
            add(&trackShape, btTransform(btQuaternion::getIdentity(), bt(p)), trackLayer, -1);
        for (auto& o : objects)
            o->forceActivationState(ISLAND_SLEEPING);
    }
    void advance() {
        const Layout& l = layout();
        btTransform ball(btQuaternion::getIdentity(), bt(ballAt(++step)));
        objects[0]->setWorldTransform(ball);
        objects[0]->forceActivationState(ACTIVE_TAG);
        for (int i = 0; i < stuckCount; ++i) {
            btCollisionObject& o = *objects[1 + i];
            o.setWorldTransform(ball * btTransform(bt(l.stuckTurn[i]), bt(l.stuckLocal[i])));
            o.forceActivationState(ACTIVE_TAG);
        }
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getBody0()->isActive() || m->getBody1()->isActive()) m->clearManifold();
        }
        world.performDiscreteCollisionDetection();
        current.clear();
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            bool touching = false;
            for (int j = 0; j < m->getNumContacts() && !touching; ++j)
                touching = m->getContactPoint(j).getDistance() < 0;
            if (!touching) continue;
            uint64_t a = m->getBody0()->getUserIndex(), b = m->getBody1()->getUserIndex();
            current.push_back(std::min(a, b) << 32 | std::max(a, b));
        }
        std::sort(current.begin(), current.end());
        size_t common = 0;
        for (size_t i = 0, j = 0; i < overlaps.size() && j < current.size();) {
            if (overlaps[i] == current[j])
                ++common, ++i, ++j;
            else if (overlaps[i] < current[j])
                ++i;
            else
                ++j;
        }
        events += 2 * (overlaps.size() - common + current.size() - common);
        overlaps.swap(current);
    }

    struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return proxy->m_collisionFilterGroup & ~(1 << 2);
        }
    };
    int rays() const {
        int hits = 0;
        Vec3 centre = ballAt(step);
        for (const Vec3& o : layout().rayOrigins) {
            btVector3 from = bt(centre + o), to = bt(centre + o - glm::normalize(o) * 2.0f);
            RayCallback result(from, to);
            world.rayTest(from, to, result);
            hits += result.hasHit();
        }
        return hits;
    }
};

// Times each step alone as well, for the slow ones among them.
template <class Scene> void timeSteps(benchmark::State& state, Scene& s) {
    std::vector<double> micros;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        s.advance();
        std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        micros.push_back(took.count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50us"] = micros[micros.size() / 2];
    state.counters["p99us"] = micros[micros.size() * 99 / 100];
}

void BM_StepEngine(benchmark::State& state) {
    EngineScene s;
    for (int i = 0; i < 50; ++i)
        s.advance();
    int64_t before = s.counter->events;
    timeSteps(state, s);
    // Only the ball counts: it is in every pair but the stuck-on-track ones.
    state.counters["ballEvents/step"] = double(s.counter->events - before) / state.iterations();
    state.counters["overlaps"] = double(s.world.physics().overlapCount());
}

void BM_StepBullet(benchmark::State& state) {
    BulletScene s;
    for (int i = 0; i < 50; ++i)
        s.advance();
    int64_t before = s.events;
    timeSteps(state, s);
    state.counters["events/step"] = double(s.events - before) / state.iterations();
    state.counters["overlaps"] = double(s.overlaps.size());
}

void BM_RaysEngine(benchmark::State& state) {
    EngineScene s;
    s.advance();
    int hits = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(hits = s.rays());
    state.counters["hits"] = hits;
}

void BM_RaysBullet(benchmark::State& state) {
    BulletScene s;
    s.advance();
    int hits = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(hits = s.rays());
    state.counters["hits"] = hits;
}

// A level at the item limit of cream pools, all side by side and overlapping: every two of them
// a trigger pair, the same ones step after step.
void BM_StepOverlappingPools(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 400; ++i) {
        engine::Object& pool = world.scene().create("pool");
        pool.transform().setPosition({0.01f * static_cast<float>(i), 0, 0});
        pool.add<engine::BoxVolume>(Vec3(4, 0.2f, 4), true);
    }
    world.physics().step(stepSeconds);
    for (auto _ : state)
        world.physics().step(stepSeconds);
    state.counters["overlaps"] = double(world.physics().overlapCount());
}

BENCHMARK(BM_StepOverlappingPools)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepEngine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepBullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaysEngine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaysBullet)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
