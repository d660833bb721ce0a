/*
 * Folds the toggles away at creation, then at start finds them by image name, shows their stored
 * state and hooks up their clicks. AudioManager holds the switches; a click writes there first and
 * the look is drawn from what it reads back. Vibration changes are passed on to VibratorManager as
 * well.
 */
#include "hints/SettingBtn.h"

#include "audio/VibratorManager.h"
#include "core/FuncManager.h"
#include "core/NameCode.h"

void SettingBtn::onCreate() {
    BaseUIManager::onCreate(); // collects the images and texts
    isShow = false;
    // Scale 0 matches isShow being false, so the first click unfolds.
    UIToScale(engine::Vec3(0), NameCode::UISettingBtn);
    engine::Ref<SettingBtn> self(this);
    if (auto* button = object().get<engine::Button>())
        button->onClick.add([self] {
            if (self) self->ShowChildBtn();
        });
}

void SettingBtn::onStart() {
    audioManager = FuncManager::GetManager<AudioManager>();
    engine::Ref<SettingBtn> self(this);
    // The lookup relies on the image list collected in onCreate. A missing image skips its toggle,
    // but a found one must carry a Button, since show gets it dereferenced.
    if (engine::Image* image = findImage(NameCode::UISound)) {
        sound = image->object().get<engine::Button>();
        show(*sound, soundSprites, audioManager->soundSwitch());
        sound->onClick.add([self] {
            if (self) self->SoundSwitch();
        });
    }
    if (engine::Image* image = findImage(NameCode::UIVibrator)) {
        vibrator = image->object().get<engine::Button>();
        vibrator->onClick.add([self] {
            if (self) self->VibratorSwitch();
        });
        show(*vibrator, vibratorSprites, audioManager->vibratorSwitch());
    }
    // The haptics keep a switch of their own; the player's one rules from the first frame.
    VibratorManager::SetVibratorEnable(audioManager->vibratorSwitch() == 1);
}

void SettingBtn::ShowChildBtn() {
    isShow = !isShow;
    UIToScale(engine::Vec3(isShow ? 1.0f : 0.0f), NameCode::UISettingBtn);
}

void SettingBtn::SoundSwitch() {
    // One minus the value flips the switch only while it is 0 or 1: 1 becomes 0, 0 becomes 1.
    audioManager->setSoundSwitch(1 - audioManager->soundSwitch());
    show(*sound, soundSprites, audioManager->soundSwitch());
}

void SettingBtn::VibratorSwitch() {
    audioManager->setVibratorSwitch(1 - audioManager->vibratorSwitch());
    VibratorManager::SetVibratorEnable(audioManager->vibratorSwitch() == 1);
    show(*vibrator, vibratorSprites, audioManager->vibratorSwitch());
}

// The switch's sprite on the toggle, its colour on the disc the toggle sits on.
void SettingBtn::show(engine::Button& button, const std::vector<std::string>& sprites, int index) {
    // A negative index changes nothing; one past the end of either list skips just that part of
    // the look.
    if (index < 0) return;
    auto at = static_cast<size_t>(index);
    auto* image = button.object().get<engine::Image>();
    if (image && at < sprites.size()) image->sprite = sprites[at];
    engine::Object* back = button.object().parent();
    auto* disc = back ? back->get<engine::Image>() : nullptr;
    if (disc && at < backColours.size()) disc->color = backColours[at];
}

// Returns the first image whose object has this name, or null when there is none.
engine::Image* SettingBtn::findImage(const std::string& name) const {
    for (auto& image : imagelist)
        if (image && image->object().name() == name) return image.get();
    return nullptr;
}
