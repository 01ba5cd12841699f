/*
 * Fills one entry's button and puts off decoding its icon: SetInfo drops the old picture, and
 * ShowIcon loads the new one at once if the entry is active, otherwise on its next OnEnable.
 */
#include "services/AppButton.h"

#include "common/PackagedResources.h"
#include "common/Services.h"
#include "services/LinkManager.h"

namespace Ostrelle::Plus {

using namespace Common;

void AppButton::Start() { LM = LinkManager::instance; }

void AppButton::OnEnable() { ShowIcon(); }

void AppButton::SetInfo(const AppInfo& info) {
    _info = info;
    if (text) text->SetText(info.name);
    iconShown_ = false;
    if (img) img->texture = nullptr;
    if (Object().ActiveInHierarchy()) ShowIcon();
}

void AppButton::ShowIcon() {
    if (iconShown_ || !img) return;
    // Set before the load, so a missing image is not tried again at each activation.
    iconShown_ = true;
    img->texture = Services::Get<IPackagedResources>().LoadImage(_info.icon);
}

void AppButton::OpenLinkNotice() {
    if (!LM) LM = LinkManager::instance;
    if (!LM) return;
    LM->UIShow();
    LM->Address = _info.aaddres;
    LM->SetImg(img);
}

}  // namespace Ostrelle::Plus
