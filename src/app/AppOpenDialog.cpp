#include <string>

#include "app/AppServices.h"
#include "common/Log.h"
#include "common/Time.h"
#include "screens/SettingManager.h"
#include "screens/TransManager.h"
#include "services/AppButton.h"
#include "services/RandomAppsManager.h"
#include "services/RateUsMangaer.h"

namespace Ostrelle::Tarvix {

using namespace Plus;

void InstallOpenDialog(const AppOptions& options, AppHooks& hooks) {
    if (options.open.empty()) return;
    // After the first frame, when every component has started (the language is chosen by then).
    hooks.perFrameHook = [name = options.open, opened = false,
                          before = std::move(hooks.perFrameHook)](Common::Scene& scene) mutable {
        if (before) before(scene);
        if (opened || Common::Time::frameCount() < 1) return;
        opened = true;
        if (name == "settings" && SettingManager::instance) SettingManager::instance->SettingUIShow();
        if (name == "language" && TransManager::instance) TransManager::instance->UIShow();
        if (name == "rate" && RateUsMangaer::instance) RateUsMangaer::instance->RateUIShow();
        if (name == "review" && RateUsMangaer::instance) RateUsMangaer::instance->OpenReview();
        // The cross-promotion panel with its first game, as a tap on it leaves it: the link notice open.
        if (RandomAppsManager* apps = RandomAppsManager::Instance;
            name == "link" && apps && apps->holder && !apps->uiList.empty()) {
            apps->holder->SetActive(true);
            apps->_showIcon(0);
            apps->uiList[0]->OpenLinkNotice();
        }
    };
}

}  // namespace Ostrelle::Tarvix
