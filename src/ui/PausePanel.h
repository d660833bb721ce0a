// The screen over a held game: a veil and one line, shown while the game stands still (the page
// hidden, the window unfocused, the phone turned: "Tap to continue") and before the page's
// first run, where the browser lets sound start only after a finished tap ("Tap to play").
#pragma once

#include "core/SingletonManager.h"
#include "platform/ui/Graphics.h"

#include <string>
#include <vector>

class PausePanel : public SingletonManager<PausePanel> {
public:
    static constexpr const char* ContinueText = "Tap to continue";
    static constexpr const char* PlayText = "Tap to play";

    // Scene data
    engine::Ref<engine::Object> veil; // the whole screen, hidden unless held
    engine::Ref<engine::Text> prompt;
    // Left out of sight while the veil shows: the start screen's own call to tap would peek
    // out under the prompt and say it twice.
    std::vector<engine::Ref<engine::Graphic>> hiddenUnder;

    void Show(const std::string& text);
    void Hide();
    bool IsShown() const;
};
