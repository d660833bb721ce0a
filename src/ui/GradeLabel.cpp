#include "ui/GradeLabel.h"

#include "persistence/PlayerPrefs.h"

#include <algorithm>

namespace {
constexpr int kTopGrade = 5; // the grade bought last; a maxed card shows "MAX" instead
}

std::string GradeLabel::Format(int grade) {
    return "Lv " + std::to_string(std::clamp(grade, 1, kTopGrade));
}

void GradeLabel::onUpdate() {
    if (text) text->text = Format(PlayerPrefs::GetInt(gradeKey, 1));
}
