/*
 * Copies one list entry into the button's widgets and, for a tap, hands its link and picture to
 * the shared LinkManager dialog.
 */
#include "services/AppButton.h"

#include "common/PackagedResources.h"
#include "common/Services.h"
#include "services/LinkManager.h"

namespace Ostrelle::Plus {

using namespace Common;

void AppButton::Start() { LM = LinkManager::instance; }

void AppButton::SetInfo(const AppInfo& info) {
    _info = info;
    if (text) text->SetText(info.name);
    if (img) img->texture = Services::Get<IPackagedResources>().LoadImage(info.icon);
}

void AppButton::OpenLinkNotice() {
    // Start finds null if it runs before LinkManager's Awake, so the lookup is repeated.
    if (!LM) LM = LinkManager::instance;
    if (!LM) return;
    LM->UIShow();
    LM->Address = _info.aaddres;
    LM->SetImg(img);
}

}  // namespace Ostrelle::Plus
