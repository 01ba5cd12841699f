// The settings panel: the sound toggle, the brick palette toggle, the language picker, the rate-us dialog,
// the maker's three social pages and web page. It sits on the scene's dialog stack while open, so the game
// stands still under it.
#pragma once

#include <string>

#include "common/Component.h"
#include "common/SceneObject.h"
#include "screens/ScreenSettings.h"

namespace Ostrelle::Common {
class Scene;
class UiBuilder;
}  // namespace Ostrelle::Common

namespace Ostrelle::Plus {

class SettingManager : public Common::Component {
public:
    static inline SettingManager* instance = nullptr;

    // Set by Build.
    Common::SceneObject* SettingUI = nullptr;
    // The toggle; child 0 is its look for sound on, child 1 for sound off.
    Common::SceneObject* buttonSound = nullptr;
    // The palette toggle; child 0 is its look for the colour-blind palette, child 1 for the standard one.
    Common::SceneObject* buttonPalette = nullptr;
    // Checked web links, or empty (then the button opens nothing).
    std::string facebookPage;
    std::string twitterPage;
    std::string tiktokPage;
    std::string makerPage;

    // The controller on its own root object and its panel (hidden) under ui (SettingManagerLayout.cpp).
    static SettingManager* Build(Common::Scene& scene, Common::UiBuilder& ui,
                                 const Tarvix::ScreenSettings& s);

    ~SettingManager() override;
    void Awake() override;

    void SettingUIShow();
    void SettingUIHide();
    // Brings the effects player and the toggle's look in line with the stored "Sound".
    void SetBtnSound();
    // Flips the stored "Sound": 0 turns it on, anything else (1, or a damaged value) turns it off, so one
    // press always changes what the player hears.
    void TurnSound();
    // The toggle's look in line with the palette the bricks show.
    void SetBtnPalette();
    // Switches between the standard and the colour-blind palette: stored, and the bricks recoloured at once.
    void TurnPalette();

    // Buttons.
    void Language();
    void Rate();
    void Facebook();
    void Twitter();
    void Tiktok();
    void More();

private:
    // The switch rows read from the right in a right-to-left language: caption right, switch left.
    void MirrorRows();
    void ShowSoundLook(bool on);
    void ShowPaletteLook(bool colourBlind);

    bool mirrored_ = false;
    bool listening_ = false;
};

}  // namespace Ostrelle::Plus
