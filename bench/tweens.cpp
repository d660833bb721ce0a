// Tween advance cost and allocations: 10,000 running tweens (half moves, half scales) advanced
// one frame, and a steady churn of tweens, sequences, paths and shakes starting and ending.
// Allocations are counted by replacing the global operator new in this binary.
#include "platform/tween/Tweens.h"

#include "platform/app/World.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long long> allocations{0};
} // namespace

// GCC sees malloc behind operator new and free behind delete and calls it a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;

constexpr int kObjects = 10000;
constexpr float kFrame = 1 / 60.f;

struct Stage {
    World world;
    Tweens& tweens = world.tweens();
    std::vector<Object*> objects;
    Stage() {
        objects.reserve(kObjects);
        for (int i = 0; i < kObjects; ++i)
            objects.push_back(&world.scene().create("o"));
    }
};

void BM_Advance10000Tweens(benchmark::State& state) {
    Stage s;
    for (int i = 0; i < kObjects; ++i) {
        Object& o = *s.objects[i];
        if (i % 2 == 0)
            s.tweens.move(o, Vec3(i, 1, 2), 1.0f + 0.001f * i).loops(-1, LoopType::Yoyo);
        else
            s.tweens.scale(o, 2.0f, 0.5f + 0.001f * i).loops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 10; ++i)
        s.tweens.advance(kFrame, kFrame); // warm: starts captured
    const long long before = allocations.load();
    for (auto _ : state)
        s.tweens.advance(kFrame, kFrame);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / frames;
    state.counters["running"] = static_cast<double>(s.tweens.running());
}
BENCHMARK(BM_Advance10000Tweens)->Unit(benchmark::kMicrosecond);

// Every frame starts a batch of short tweens (each ~6 frames long, with a small completion
// callback), some as sequences, paths and shakes, and kills a few early.
void BM_ChurnStartAndEnd(benchmark::State& state) {
    Stage s;
    long long completed = 0;
    const Vec3 points[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    int next = 0;
    const auto frame = [&] {
        for (int i = 0; i < 500; ++i, ++next) {
            Object& o = *s.objects[next % kObjects];
            switch (next % 5) {
            case 0:
                s.tweens.localMoveX(o, 3, 0.1f).onComplete([&completed] { ++completed; });
                break;
            case 1:
                s.tweens.scale(o, 0.5f, 0.1f).loops(2, LoopType::Yoyo);
                break;
            case 2:
                s.tweens.path(o, points, 0.1f).onComplete([&completed] { ++completed; });
                break;
            case 3:
                s.tweens.shake(o, 0.1f, {.strength = 0.2f});
                break;
            case 4: {
                Tween seq = s.tweens.sequence();
                seq.append(s.tweens.localMoveZ(o, 1, 0.05f))
                    .join(s.tweens.scaleY(o, 2, 0.05f))
                    .interval(0.02f)
                    .callback([&completed] { ++completed; })
                    .append(s.tweens.localMoveZ(o, 0, 0.03f));
                break;
            }
            }
        }
        s.tweens.killTweensOf(*s.objects[next % kObjects]);
        s.tweens.advance(kFrame, kFrame);
    };
    for (int i = 0; i < 120; ++i)
        frame(); // warm: the pool reaches its steady size
    const long long before = allocations.load();
    for (auto _ : state)
        frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / frames;
    state.counters["running"] = static_cast<double>(s.tweens.running());
    benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_ChurnStartAndEnd)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
