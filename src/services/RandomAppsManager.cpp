/*
 * Builds one hidden entry for each app of the packaged list, then lets chance decide whether the
 * panel shows one. Strat sets the lock first, because RandomShowCtrl reads it, and fills uiList
 * before the first draw, because RandomAppsShow picks from it.
 */
#include "services/RandomAppsManager.h"

#include "common/Log.h"
#include "common/PackagedResources.h"
#include "common/Random.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "services/AppButton.h"

namespace Ostrelle::Plus {

using namespace Common;

RandomAppsManager::~RandomAppsManager() {
    if (Instance == this) Instance = nullptr;
}

void RandomAppsManager::Awake() { Instance = this; }

void RandomAppsManager::Start() { Strat(); }

void RandomAppsManager::Strat() {
    SetLock();
    appsInfo = std::make_unique<AppParseManager>(Services::Get<IPackagedResources>().LoadText(textAsset));
    for (const AppInfo& entry : appsInfo->GetAppList()) CreateAppUI(entry);
    RandomShowCtrl();
}

// A missing count reads as 0 and locks the panel; 5 still locks it, 6 does not.
void RandomAppsManager::SetLock() { Locked = Services::Store().GetInt("GameTime", 0) < 6; }

void RandomAppsManager::CreateAppUI(const AppInfo& info) {
    if (!holder) return;
    SceneObject* entry = GetScene().Instantiate(entryTemplate, holder);
    auto* button = entry->GetComponent<AppButton>();
    if (!button) {
        Log::Error("the cross-promotion entry template carries no AppButton");
        GetScene().Destroy(entry);
        return;
    }
    // Off before its info, so its icon waits until the entry is shown.
    entry->SetActive(false);
    button->SetInfo(info);
    uiList.push_back(button);
}

void RandomAppsManager::RandomShowCtrl() {
    if (Locked) return;
    // The upper bound is left out, so this gives 0 to 7. The seven other results go to
    // RandomAppsHide, which hides on one in three: 7 in 24 draws overall.
    const int n = Random::Range(0, 8);
    Log::Debug("num:{}", n);
    if (n == 0)
        RandomAppsShow();
    else
        RandomAppsHide();
}

void RandomAppsManager::RandomAppsShow() {
    // An empty panel is only a frame with nothing to tap: it stays hidden.
    if (uiList.empty() || !holder) return;
    holder->SetActive(true);
    _showIcon(Random::Range(0, int(uiList.size())));
}

void RandomAppsManager::RandomAppsHide() {
    if (Random::Range(0, 3) == 0 && holder) holder->SetActive(false);
}

void RandomAppsManager::_showIcon(int index) {
    // One pass turns the pick on and the rest off, so the previous pick needs no record.
    for (std::size_t i = 0; i < uiList.size(); ++i) uiList[i]->Object().SetActive(int(i) == index);
}

}  // namespace Ostrelle::Plus
