/*
 * Copies the store links at build and, on each request, passes the latest screenshot or a freshly
 * composed text to the share service.
 */
#include "screens/ShareManager.h"

#include "common/Localization.h"
#include "common/Log.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "common/ShareSheet.h"
#include "screens/TakeShot.h"
#include "screens/TextKeys.h"

namespace Ostrelle::Plus {

using namespace Common;

ShareManager* ShareManager::Build(Scene& scene, const Tarvix::ScreenSettings& settings) {
    auto* share = scene.CreateObject("ShareManager")->AddComponent<ShareManager>();
    share->Gurl = settings.googlePlayUrl;
    share->GAppID = settings.googlePlayAppId;
    share->Aurl = settings.appStoreUrl;
    share->AAppID = settings.appStoreAppId;
    return share;
}

ShareManager::~ShareManager() {
    // A later instance may have taken the pointer in Awake; it must then stay.
    if (instance == this) instance = nullptr;
}

void ShareManager::Awake() { instance = this; }

void ShareManager::ShareImg() {
    TakeShot* shot = TakeShot::Instance();
    // Either no TakeShot exists or it has captured nothing; image then keeps its earlier value.
    if (!shot || shot->capturedScreenshot().Empty()) {
        Log::Error("no screenshot to share yet: no game has been lost in this run");
        return;
    }
    image = shot->capturedScreenshot();
    Services::Get<IShareSheet>().ShareImage(image);
}

std::string ShareManager::ShareText() const {
    // Without a translation the message is empty, but both store links still follow.
    const std::string message = Localization::Get().Lookup(TextKeys::ShareMsg).value_or("");
    return message + "  Google Play  " + Gurl + GAppID + "  App Store  " + Aurl + AAppID;
}

void ShareManager::ShareString() { Services::Get<IShareSheet>().ShareText(ShareText()); }

}  // namespace Ostrelle::Plus
