/*
 * Polls the game state each frame, shows or hides the bar, and turns the spline follower's
 * distance into a fraction that drives the fill and the marker. The last fraction and level number
 * are kept, so the widgets are written only on a change.
 */
#include "ui/LevelProgress.h"

#include "ball/PlayerController.h"
#include "core/State.h"
#include "persistence/StoredNumber.h"
#include "platform/spline/SplineFollower.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <string>

float LevelProgress::Fraction(float distance, float length) {
    // Distance 50 on a length of 200 gives 0.25; the length test avoids dividing by zero.
    return length > 0 ? std::clamp(distance / length, 0.0f, 1.0f) : 0.0f;
}

void LevelProgress::onUpdate() {
    GameState state = State::gameState;
    bool show = state == GameState::Ready || state == GameState::Playing;
    if (bar) bar->setActive(show);
    if (!show) return;
    // An empty std::function throws when called, hence the test.
    if (UIManager::LevelNumbersHook) showLevel(UIManager::LevelNumbersHook().totalLevelNum);
    const PlayerController* ball = PlayerController::Instance();
    engine::Object* follower = ball ? ball->object().parent() : nullptr;
    const auto* spline = follower ? follower->get<engine::SplineFollower>() : nullptr;
    float now = spline && spline->path
                    ? Fraction(spline->distance(), spline->path->spline().length())
                    : 0.0f;
    if (now == shown) return;
    shown = now;
    if (fill) fill->fillAmount = shown;
    // With a span of 400, a fraction of 0.25 puts the marker at x 100.
    if (auto* rect = marker ? marker->get<engine::RectTransform>() : nullptr)
        rect->setAnchoredPosition({span * shown, rect->anchoredPosition().y});
}

// Texts change only when the level does: the HUD runs every frame, headless too.
void LevelProgress::showLevel(int number) {
    if (number == level) return;
    level = number;
    if (fromText) fromText->text = std::to_string(number);
    if (toText) toText->text = std::to_string(saturatingAdd(number, 1)); // a stored INT_MAX too
}
