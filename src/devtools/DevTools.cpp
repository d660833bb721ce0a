#include "devtools/DevTools.h"

#include "content/Palette.h"
#include "content/UiBuild.h"
#include "core/BaseBehaviour.h"
#include "core/LevelMessage.h"
#include "devtools/DrawLine.h"
#include "devtools/FPS.h"
#include "devtools/ScreenShot.h"
#include "devtools/TestDemo.h"
#include "persistence/DebugManager.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

namespace {

// Key G shows and hides the developer markers.
struct GizmoKey : BaseBehaviour {
    void onUpdate() override {
        auto* gizmos = scene().service<engine::Gizmos>();
        if (gizmos && scene().service<engine::Input>()->keyDown(engine::Key::G))
            gizmos->enabled = !gizmos->enabled;
    }
};

// Marks where the level in play puts shed food (drawn while the markers are on).
struct FallPosMarker : BaseBehaviour {
    void onUpdate() override {
        LevelMessage* level = LevelMessage::Instance();
        engine::Object* fallPos = level ? level->foodFallPos.get() : nullptr;
        if (fallPos && !fallPos->get<DrawLine>()) fallPos->add<DrawLine>().size = 0.3f;
    }
};

} // namespace

void addDevTools(engine::Object& game) {
    engine::Object& tools = game.scene().create("DevTools", &game);
    tools.add<ScreenShot>().usingSingleScreenShot = true;
    tools.add<TestDemo>();
    tools.add<GizmoKey>();
    tools.add<FallPosMarker>();
    // The log switch is the command line's (--log, set before the scene); keep it as it is.
    tools.add<DebugManager>().logEnabled = engine::Log::enabled();
    if (engine::Object* ui = game.find("UIRoot")) {
        engine::Object& label = uibuild::node(*ui, "FPS", {0, 1}, {20, -20}, {260, 50}, {0, 1});
        auto& text = uibuild::text(label, "", 34, palette::textDark, false);
        text.alignment = engine::TextAlign::Left;
        tools.add<FPS>().fpsText = &text;
    }
}
