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

    // Decodes the icon the first time the entry shows.
    void OnEnable() override;

    // Shows the name and the packaged icon (none when the resource is missing). The icon is decoded when
    // the entry is first active: a session shows few of the list's entries.
    void SetInfo(const AppInfo& info);
    void OpenLinkNotice();

private:
    void ShowIcon();

    bool iconShown_ = false;
};

}  // namespace Ostrelle::Plus
