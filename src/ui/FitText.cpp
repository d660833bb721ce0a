/*
 * Scales a label's font size down in proportion to its overrun, measuring again only when the text
 * or the box width has changed.
 */
#include "ui/FitText.h"

#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

void FitText::onStart() {
    if (engine::Text* label = object().get<engine::Text>(); label && fontSize <= 0)
        fontSize = label->fontSize;
}

void FitText::onLateUpdate() {
    engine::Text* label = object().get<engine::Text>();
    engine::RectTransform* box = object().get<engine::RectTransform>();
    if (!label || !box || !font || fontSize <= 0) return;
    float width = box->rectSize().x;
    if (label->text == fitted_ && width == boxWidth_) return;
    fitted_ = label->text;
    boxWidth_ = width;
    // Measured at the full size, not the label's current one, so repeated shrinking does not add
    // up. A text 200 wide at size 40 in a box of 150 is drawn at 40 * 150 / 200 = 30.
    float wide = font->lineWidth(label->text, fontSize, label->bold);
    label->fontSize = wide > width && wide > 0 ? fontSize * width / wide : fontSize;
}
