// Hints, settings and decor: the settings button, the start-screen hints, world messages and the
// decorations that move by themselves.
//
// SettingBtn: the gear in the HUD's top right. A click unfolds or folds the sound and vibration
// toggles; each toggle flips its switch in AudioManager (stored at once) and mirrors it in its
// sprite. The vibration switch also drives the haptics (from the start, not only on a click),
// so "off" really means silent.
#pragma once

#include "audio/AudioManager.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphics.h"
#include "ui/BaseUIManager.h"

#include <string>
#include <vector>

class SettingBtn : public BaseUIManager {
public:
    // Index 0 is shown while the switch is 0 (off), index 1 while it is 1 (on).
    std::vector<std::string> soundSprites{"speaker_off", "speaker_on"};
    std::vector<std::string> vibratorSprites{"vibration_off", "vibration_on"};
    // The disc behind each toggle, by the same index: a toggle that is off must not look like
    // one that is on with a small cross, nor like a disabled one.
    std::vector<engine::Vec4> backColours{engine::rgb(0x6b5f80), engine::rgb(0x17804a)};

    void ShowChildBtn();
    void SoundSwitch();
    void VibratorSwitch();

    bool shown() const { return isShow; }

protected:
    void onCreate() override;
    void onStart() override;

private:
    engine::Image* findImage(const std::string& name) const;
    void show(engine::Button& button, const std::vector<std::string>& sprites, int index);

    engine::Ref<engine::Button> sound;
    engine::Ref<engine::Button> vibrator;
    bool isShow = false;
    engine::Ref<AudioManager> audioManager;
};
