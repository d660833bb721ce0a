// The coin burst of the victory screen: waves of pooled coins from near the screen centre into
// the money counter.
#include "audio/Feedback.h"
#include "core/NameCode.h"
#include "platform/core/Screen.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "pools/LPoolManager.h"
#include "ui/UIManager.h"

namespace {

constexpr int kWaves = 8;
constexpr int kSpreadPixels = 200; // coins start up to this far along the diagonal
constexpr float kFlightSeconds = 0.6f;
constexpr float kCoinGapSeconds = 0.02f;
constexpr float kWaveGapSeconds = 0.01f;

} // namespace

// count is the number of coins per wave, so the 2 passed by NextButIE launches up to 16 coins. The
// pauses between them turn the burst into a stream.
engine::RoutineTask UIManager::PickMoney(int count) {
    for (int wave = 0; wave < kWaves; ++wave) {
        for (int i = 0; i < count; ++i) {
            // One random number serves both axes, which is what puts the starting points on a
            // diagonal.
            int r = scene().random().range(-kSpreadPixels, kSpreadPixels);
            // Screen and canvas sizes are read again for each coin, as they may change while the
            // routine is suspended.
            const engine::Screen& screen = *scene().service<engine::Screen>();
            int W = screen.width, H = screen.height;
            engine::Vec2 S = instance->CanvasSize();
            engine::Object* coin = LPoolManager::Release(NameCode::PoolUIMoney);
            // Without a coin this launch is skipped, but the wait still follows, so the rhythm
            // holds.
            if (coin) {
                coin->setParent(&instance->object());
                coin->setLayer(NameCode::LayerUI);
                // Leaves an offset from the screen centre in pixels: with W = 1080 and r = 108, x
                // is 648 - 540 = 108.
                engine::Vec3 start(float(r + W / 2) - 0.5f * float(W),
                                   float(r + H / 2) - 0.5f * float(H), 0);
                // Converts pixels to canvas units: 108 of 1080 pixels on a canvas 720 wide becomes
                // 72.
                coin->get<engine::RectTransform>()->setAnchoredPosition3D(
                    engine::Vec3(start.x / float(W) * S.x, start.y / float(H) * S.y, 0));
                engine::Ref<engine::Object> flying = coin;
                engine::tweensOf(scene())
                    .move(*coin, UIMoneyEndPos->transform().position(), kFlightSeconds)
                    .onComplete([flying] {
                        // The coin may have been destroyed in flight, hence the test; the sound
                        // plays either way.
                        if (flying) flying->setActive(false);
                        Feedback::Coin();
                    });
            }
            co_await engine::seconds(kCoinGapSeconds);
        }
        co_await engine::seconds(kWaveGapSeconds);
    }
}
