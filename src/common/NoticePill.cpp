/*
 * Keeps one reusable notice per pill name: Show finds or builds its canvas, sets the text and
 * restarts the countdown, and Update hides the pill when the time runs out. Only the pill object
 * is switched off, not the canvas that carries this component, so a later Show can find it by name
 * and use it again.
 */
#include "common/NoticePill.h"

#include "common/CanvasScaler.h"
#include "common/Scene.h"
#include "common/Screen.h"
#include "common/Time.h"
#include "common/UiBuilder.h"
#include "common/UiImage.h"
#include "common/UiText.h"

namespace Ostrelle::Common {

void NoticePill::Show(Scene& scene, const std::string& pill, const std::string& text, float seconds,
                      float fromTop) {
    const std::string canvasName = pill + "Canvas";
    NoticePill* notice = nullptr;
    if (SceneObject* o = scene.Find(canvasName)) notice = o->GetComponent<NoticePill>();
    if (!notice) {
        SceneObject* canvas = UiBuilder::CreateCanvas(scene, canvasName, 110);
        notice = canvas->AddComponent<NoticePill>();
        UiBuilder ui(*canvas);
        UiImage* panel = ui.Panel(pill, UiPlacement::Anchored({0.5f, 1}, {0, -fromTop}, {980, 190}),
                                  Rgba{0.05f, 0.06f, 0.1f, 0.92f}, 40);
        panel->raycastTarget = false;
        notice->label_ = ui.Into(panel).Label("Text", UiPlacement::Stretch(40, 10, 40, 10), "",
                                              {.size = 42, .wrap = true, .shrinkToFit = false});
        notice->pill_ = &panel->Object();
    }
    notice->label_->SetText(text);
    notice->pill_->SetActive(true);
    notice->left_ = seconds;
    notice->Fit();
}

void NoticePill::Update() {
    if (left_ <= 0) return;
    // Repeated each frame while the notice is up, so a change of screen shape is followed.
    Fit();
    left_ -= Time::unscaledDeltaTime();
    if (left_ <= 0) pill_->SetActive(false);
}

void NoticePill::Fit() {
    CanvasScaler* scaler = Object().GetComponent<CanvasScaler>();
    if (!scaler || Screen::width() <= 0 || Screen::height() <= 0) return;
    const float design = scaler->referenceResolution.y / scaler->referenceResolution.x;
    // With a 1080 by 1920 reference, design is 1.78: a 1536 by 2048 screen gives 1.33 and matches
    // height, a 1080 by 2400 one gives 2.22 and matches width.
    scaler->matchWidthOrHeight = float(Screen::height()) / float(Screen::width()) < design ? 1.0f : 0.0f;
}

}  // namespace Ostrelle::Common
