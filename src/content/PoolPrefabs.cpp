#include "content/PoolPrefabs.h"

#include "content/Palette.h"
#include "content/UiBuild.h"
#include "core/NameCode.h"

namespace {

// A coin image, centred, for the screen-overlay canvas.
engine::Template uiCoin(const char* name) {
    return {name, [](engine::Object& root) {
                auto& rect = root.add<engine::RectTransform>();
                rect.setSizeDelta({90, 90});
                uibuild::image(root, palette::coin, 0, "coin").raycastTarget = false;
            }};
}

constexpr int kBurstCoins = 16; // one reward burst without growing the pool

} // namespace

std::vector<Pool> gamePools() {
    std::vector<Pool> pools;
    pools.emplace_back(uiCoin(NameCode::PoolUIMoney), kBurstCoins, PoolType::ScreenUI, true);
    pools.emplace_back(uiCoin(NameCode::PoolUIFallMoney), 4, PoolType::ScreenUI, true);
    return pools;
}
