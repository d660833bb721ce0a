#include "devtools/DevTools.h"

#include "content/Palette.h"
#include "content/UiBuild.h"
#include "devtools/FPS.h"
#include "devtools/ScreenShot.h"
#include "devtools/TestDemo.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Scene.h"

void addDevTools(engine::Object& game) {
    engine::Object& tools = game.scene().create("DevTools", &game);
    tools.add<ScreenShot>().usingSingleScreenShot = true;
    tools.add<TestDemo>();
    if (auto* gizmos = game.scene().service<engine::Gizmos>()) gizmos->enabled = true;
    if (engine::Object* ui = game.find("UIRoot")) {
        engine::Object& label = uibuild::node(*ui, "FPS", {0, 1}, {20, -20}, {260, 50}, {0, 1});
        auto& text = uibuild::text(label, "", 34, palette::textDark, false);
        text.alignment = engine::TextAlign::Left;
        tools.add<FPS>().fpsText = &text;
    }
}
