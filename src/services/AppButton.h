// The button of one cross-promotion entry: the game's icon and name; a tap opens the link notice for it.
#pragma once

#include "common/Component.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiText.h"
#include "services/AppInfo.h"

namespace Ostrelle::Plus {

class LinkManager;

class AppButton : public Common::Component {
public:
    LinkManager* LM = nullptr;
    Common::UiImage* img = nullptr;
    Common::UiText* text = nullptr;
    Common::UiButton* btn = nullptr;
    AppInfo _info;

    // The notice dialog is found when the entry first becomes active.
    void Start() override;

    // Shows the name and the packaged icon (none when the resource is missing).
    void SetInfo(const AppInfo& info);
    void OpenLinkNotice();
};

}  // namespace Ostrelle::Plus
