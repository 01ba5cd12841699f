// The cross-promotion panel: one of the publisher's other games, picked at random, shown or hidden by
// chance after each turn. Locked (never shown) for the whole run while the stored game-over count is below 6.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/Component.h"
#include "common/SceneObject.h"
#include "common/Template.h"
#include "services/AppInfo.h"
#include "services/AppParseManager.h"

namespace Ostrelle::Common {
class Scene;
class UiBuilder;
}  // namespace Ostrelle::Common

namespace Ostrelle::Plus {

class AppButton;

class RandomAppsManager : public Common::Component {
public:
    static inline RandomAppsManager* Instance = nullptr;
    // The packaged list's resource name.
    static constexpr const char* kAppList = "apps.tsv";

    Common::Template entryTemplate;  // one entry's button; its root carries an AppButton
    Common::SceneObject* holder = nullptr;
    std::vector<AppButton*> uiList;
    std::string textAsset = kAppList;
    std::unique_ptr<AppParseManager> appsInfo;
    bool Locked = false;

    // The controller on its own root object and the panel (hidden) under ui, in the top third of the
    // screen below the HUD (RandomAppsManagerLayout.cpp).
    static RandomAppsManager* Build(Common::Scene& scene, Common::UiBuilder& ui);

    ~RandomAppsManager() override;
    void Awake() override;
    // The panel is set up once, before the first turn can end.
    void Start() override;

    void Strat();
    void SetLock();
    void CreateAppUI(const AppInfo& info);
    // After every ended turn: 1 in 8 shows a fresh pick, else RandomAppsHide.
    void RandomShowCtrl();
    // Shows the panel with one random entry; a panel without entries never shows.
    void RandomAppsShow();
    // Hides the panel with a chance of one in three.
    void RandomAppsHide();
    void _showIcon(int index);
};

}  // namespace Ostrelle::Plus
