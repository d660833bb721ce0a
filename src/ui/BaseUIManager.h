// Base of every UI panel: collects the panel's images and texts once, at creation (inactive
// children included), offers show/hide hooks and bulk scale/colour operations over them. The
// bulk tweens run on unscaled time so they keep going while the game is paused.
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

#include <functional>
#include <vector>

class BaseUIManager : public BaseBehaviour {
public:
    std::vector<engine::Ref<engine::Image>> imagelist;
    std::vector<engine::Ref<engine::Text>> textlist;
    engine::Ref<engine::RectTransform> rect;
    bool ShowIng = false;

    void Show();
    void Hide();
    virtual void LShow();
    virtual void LHide();
    virtual void Adapt();

    // Every collected image, then every text, except those whose object is named `except`
    // (null excepts none). `complete` runs once, when the last tween ends (at once if none).
    void UIToScaleTween(engine::Vec3 scale, float timer, const char* except,
                        std::function<void()> complete = {});
    void UIToScale(engine::Vec3 scale, const char* except);
    void UIToColorTween(engine::Vec4 color, float timer, const char* except,
                        std::function<void()> complete = {});
    void UIToColor(engine::Vec4 color, const char* except);

protected:
    void onCreate() override;

private:
    std::vector<engine::Graphic*> selection(const char* except) const;
};
