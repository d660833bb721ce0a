// Keeps a label inside its box: when its text would run wider than the box at `fontSize`, it
// draws smaller, just wide enough (a balance of ten digits in the money pill, a level number in
// the hundred thousands). It measures in the font the renderer draws with.
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/render/Font.h"

#include <string>

class FitText : public BaseBehaviour {
public:
    const engine::Font* font = nullptr;
    float fontSize = 0; // the size it draws at when the text fits; 0: the label's own at start

protected:
    void onStart() override;
    void onLateUpdate() override;

private:
    std::string fitted_;
    float boxWidth_ = -1;
};
