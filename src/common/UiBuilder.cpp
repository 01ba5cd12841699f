/*
 * Builds screen-layout objects in small steps: Child creates an object under parent_ and gives it
 * a UiRect, and the element methods add components to it and then set their fields. Panel starts
 * from Image, TextButton from Button, and Dialog nests builders on what it has just made, so a
 * change to Child reaches all of them. CreateCanvas stands apart: it is static, takes the scene
 * directly and makes the object the other calls build under.
 */
#include "common/UiBuilder.h"

#include "common/Canvas.h"
#include "common/CanvasScaler.h"
#include "common/Scene.h"
#include "common/UiButton.h"
#include "common/UiEventSystem.h"
#include "common/UiImage.h"
#include "common/UiText.h"

namespace Ostrelle::Common {

namespace {
// Depth-first search that tests neither the active nor the enabled flag, so a system on a hidden
// object counts as present.
bool HasEventSystem(const SceneObject& obj) {
    if (obj.GetComponent<UiEventSystem>()) return true;
    for (const auto& c : obj.Children())
        if (HasEventSystem(*c)) return true;
    return false;
}

// Copies just these six fields; others, such as maxLines and lineSpacing, keep the UiText's own
// values and are set afterwards, as Dialog does.
void ApplyStyle(UiText& t, const UiTextStyle& s) {
    t.fontSize = s.size;
    t.color = s.color;
    t.bold = s.bold;
    t.alignment = s.align;
    t.wrap = s.wrap;
    t.shrinkToFit = s.shrinkToFit;
}
}  // namespace

void UiBuilder::EnsureEventSystem(Scene& scene) {
    for (const auto& root : scene.Roots())
        if (HasEventSystem(*root)) return;
    scene.CreateObject("EventSystem")->AddComponent<UiEventSystem>();
}

SceneObject* UiBuilder::CreateCanvas(Scene& scene, std::string name, int sortingOrder, Vec2 reference,
                                     float match, SceneObject* parent) {
    EnsureEventSystem(scene);
    // The canvas object gets no UiRect: as a root, UiLayout starts it from the screen size, and
    // inside another canvas an object without one fills its parent.
    SceneObject* obj = scene.CreateObject(std::move(name), parent);
    auto* scaler = obj->AddComponent<CanvasScaler>();
    scaler->referenceResolution = reference;
    scaler->matchWidthOrHeight = match;
    obj->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return obj;
}

UiBuilder UiBuilder::Into(UiImage* child) const { return UiBuilder(child->Object()); }

SceneObject* UiBuilder::Child(std::string name, const UiPlacement& placement) {
    SceneObject* obj = parent_->GetScene().CreateObject(std::move(name), parent_);
    obj->AddComponent<UiRect>(placement);
    return obj;
}

SceneObject* UiBuilder::Group(std::string name, const UiPlacement& placement) {
    return Child(std::move(name), placement);
}

UiImage* UiBuilder::Image(std::string name, const UiPlacement& placement, Rgba color, Shape shape) {
    auto* img = Child(std::move(name), placement)->AddComponent<UiImage>();
    img->color = color;
    img->shape = shape;
    return img;
}

UiImage* UiBuilder::Panel(std::string name, const UiPlacement& placement, Rgba color, float cornerRadius) {
    UiImage* img = Image(std::move(name), placement, color, Shape::RoundedRect);
    img->cornerRadius = cornerRadius;
    return img;
}

UiText* UiBuilder::Label(std::string name, const UiPlacement& placement, std::string text,
                         const UiTextStyle& style) {
    auto* t = Child(std::move(name), placement)->AddComponent<UiText>();
    ApplyStyle(*t, style);
    t->SetText(std::move(text));
    return t;
}

UiText* UiBuilder::KeyLabel(std::string name, const UiPlacement& placement, std::string_view key,
                            const UiTextStyle& style) {
    auto* t = Child(std::move(name), placement)->AddComponent<UiText>();
    ApplyStyle(*t, style);
    t->SetKey(key);
    return t;
}

UiButton* UiBuilder::Button(std::string name, const UiPlacement& placement, Rgba color,
                            std::function<void()> onClick, float cornerRadius) {
    SceneObject* obj = Child(std::move(name), placement);
    // The face sits on the button's own object because UiRenderer looks for a UiButton there when
    // it darkens a held face.
    auto* face = obj->AddComponent<UiImage>();
    face->shape = Shape::RoundedRect;
    face->color = color;
    face->cornerRadius = cornerRadius;
    return obj->AddComponent<UiButton>(std::move(onClick));
}

UiButton* UiBuilder::TextButton(std::string name, const UiPlacement& placement, std::string_view key,
                                std::function<void()> onClick, Rgba color, const UiTextStyle& style) {
    UiButton* b = Button(std::move(name), placement, color, std::move(onClick));
    // The margins are left, bottom, right, top: a 600 x 150 button leaves its caption 552 x 134. A
    // tap on the caption still reaches the button, since UiLayout::ButtonAt climbs to ancestors.
    UiBuilder(b->Object()).KeyLabel("Text", UiPlacement::Stretch(24, 8, 24, 8), key, style);
    return b;
}

UiBuilder::DialogParts UiBuilder::Dialog(std::string name, Vec2 cardSize, std::string_view titleKey) {
    UiImage* backdrop = Image(std::move(name), UiPlacement::Stretch(), UiTheme::Backdrop);
    UiImage* card = Into(backdrop).Panel("Card", UiPlacement::Center({0, 0}, cardSize), UiTheme::Card);
    UiText* title = nullptr;
    if (!titleKey.empty()) {
        // A long title takes a second line rather than shrinking: both fit the band at its full size.
        title = Into(card).KeyLabel("Title", UiPlacement::TopBand(160, 40, 60), titleKey,
                                    {.size = 84, .bold = true, .wrap = true});
        // A third line, or a word too wide for the band, makes UiRenderer::FittedPixelSize shrink
        // the title. At 0.82 spacing two lines take 1.64 measured line heights.
        title->maxLines = 2;
        title->lineSpacing = 0.82f;
    }
    return {&backdrop->Object(), card, title};
}

}  // namespace Ostrelle::Common
