// Short-hand for building layout trees in code: each call adds one child object under the builder's parent,
// with a UiRect and the component(s) it names, and returns the main component. Nest with Into().
//
//   SceneObject* canvas = UiBuilder::CreateCanvas(scene, "GameOverCanvas", 10);
//   UiBuilder ui(*canvas);
//   auto dialog = ui.Dialog("GameOverUI", {900, 1100}, TextKeys::TxtGameOver);  // dialog.root is the panel
//   UiBuilder card = ui.Into(dialog.card);
//   UiText* best = card.Label("BestScoreTxt", UiPlacement::Anchored({0.5f, 1}, {0, -260}, {800, 90}), "");
//   card.TextButton("Replay", UiPlacement::Anchored({0.5f, 0}, {0, 80}, {600, 150}), TextKeys::BtnRestart,
//                   [this] { Repaly(); });
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/IUiPainter.h"
#include "common/Math.h"
#include "common/Sprite.h"
#include "common/UiRect.h"

namespace Ostrelle::Common {

class Scene;
class SceneObject;
class UiButton;
class UiImage;
class UiText;

struct UiTextStyle {
    float size = 56;
    Rgba color = Rgba::Hex(0xFFFFFF);
    bool bold = false;
    TextAlign align = TextAlign::MiddleCenter;
    bool wrap = false;
    bool shrinkToFit = true;  // translations run longer than English
};

// The look the game's screens share, so every screen is built from the same few colours.
struct UiTheme {
    static constexpr Rgba Backdrop = Rgba{0.02f, 0.03f, 0.06f, 0.72f};
    static constexpr Rgba Card = Rgba{0.16f, 0.18f, 0.26f, 1};
    static constexpr Rgba Accent = Rgba{0.98f, 0.72f, 0.15f, 1};
    static constexpr Rgba Positive = Rgba{0.22f, 0.74f, 0.45f, 1};
    static constexpr Rgba Neutral = Rgba{0.30f, 0.34f, 0.46f, 1};
    static constexpr Rgba Text = Rgba{1, 1, 1, 1};
    static constexpr Rgba Dark = Rgba{0.08f, 0.09f, 0.13f, 1};
    static constexpr float CardRadius = 48;
    static constexpr float ButtonRadius = 36;
};

class UiBuilder {
public:
    explicit UiBuilder(SceneObject& parent) : parent_(&parent) {}

    // A root canvas covering the screen, with a scaler, and the scene's UiEventSystem if it has none yet.
    static SceneObject* CreateCanvas(Scene& scene, std::string name, int sortingOrder = 0,
                                     Vec2 referenceResolution = {1080, 1920}, float match = 0,
                                     SceneObject* parent = nullptr);
    // The scene's event system, made on its own root object when missing.
    static void EnsureEventSystem(Scene& scene);

    SceneObject& Parent() const { return *parent_; }
    UiBuilder Into(SceneObject& child) const { return UiBuilder(child); }
    UiBuilder Into(UiImage* child) const;

    // An empty rectangle (a group to place or hide together).
    SceneObject* Group(std::string name, const UiPlacement& placement);
    UiImage* Image(std::string name, const UiPlacement& placement, Rgba color, Shape shape = Shape::Rect);
    // A rounded panel face.
    UiImage* Panel(std::string name, const UiPlacement& placement, Rgba color,
                   float cornerRadius = UiTheme::CardRadius);
    // A literal text.
    UiText* Label(std::string name, const UiPlacement& placement, std::string text,
                  const UiTextStyle& style = {});
    // A text bound to a key: follows language switches.
    UiText* KeyLabel(std::string name, const UiPlacement& placement, std::string_view key,
                     const UiTextStyle& style = {});
    // A rounded button face calling onClick when tapped.
    UiButton* Button(std::string name, const UiPlacement& placement, Rgba color,
                     std::function<void()> onClick, float cornerRadius = UiTheme::ButtonRadius);
    // A button with a key-bound caption filling it (the caption is the child "Text").
    UiButton* TextButton(std::string name, const UiPlacement& placement, std::string_view key,
                         std::function<void()> onClick, Rgba color = UiTheme::Positive,
                         const UiTextStyle& style = {.size = 60, .bold = true});
    // A full-screen backdrop named name (it shields the buttons beneath; show or hide it as the dialog),
    // with a centred card of this size and, when titleKey is not empty, a title along the card's top.
    struct DialogParts {
        SceneObject* root;
        UiImage* card;
        UiText* title;  // nullptr without a title
    };
    DialogParts Dialog(std::string name, Vec2 cardSize, std::string_view titleKey = {});

private:
    SceneObject* Child(std::string name, const UiPlacement& placement);
    SceneObject* parent_;
};

}  // namespace Ostrelle::Common
