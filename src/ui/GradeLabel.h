// An upgrade card's grade ("Lv 3"), read from the store every frame the card is shown, as the
// card's price is.
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/ui/Graphics.h"

#include <string>

class GradeLabel : public BaseBehaviour {
public:
    std::string gradeKey; // the preference key of the upgrade's grade
    engine::Ref<engine::Text> text;

    static std::string Format(int grade);

protected:
    void onUpdate() override;
};
