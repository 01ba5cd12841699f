// The link notice: a dialog with the promoted game's icon that asks before opening its store page. While
// it is open the game is paused and its input blocked (a covering dialog).
#pragma once

#include <string>

#include "common/Component.h"
#include "common/SceneObject.h"
#include "common/UiImage.h"

namespace Ostrelle::Common {
class Scene;
class UiBuilder;
}  // namespace Ostrelle::Common

namespace Ostrelle::Plus {

class LinkManager : public Common::Component {
public:
    static inline LinkManager* instance = nullptr;

    Common::UiImage* iconimg = nullptr;
    Common::SceneObject* UI = nullptr;
    std::string Address;

    // The controller on its own root object and the dialog (hidden) under ui (LinkManagerLayout.cpp).
    static LinkManager* Build(Common::Scene& scene, Common::UiBuilder& ui);

    ~LinkManager() override;
    void Awake() override;

    void UIShow();
    void UIHide();
    // Opens Address with the system's link handler when it is a link we open; the dialog stays.
    void OpenLink();
    // Shows image's picture as the dialog's icon (none when it has none).
    void SetImg(const Common::UiImage* image);
    void SetLink(const std::string& link) { Address = link; }
};

}  // namespace Ostrelle::Plus
