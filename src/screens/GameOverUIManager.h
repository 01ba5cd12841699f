// The game-over screen: final score, best score, replay, a rewarded video, sharing and the maker's page.
// Each showing advances a per-run count of game-over screens, stored for the cross-promotion panel.
#pragma once

#include <string>

#include "common/Component.h"
#include "common/SceneObject.h"
#include "common/UiText.h"
#include "screens/ScreenSettings.h"

namespace Ostrelle::Common {
class Scene;
class UiBuilder;
}  // namespace Ostrelle::Common

namespace Ostrelle::Tarvix {

class GameOverUIManager : public Common::Component {
public:
    static inline GameOverUIManager* instance = nullptr;

    // Set by Build.
    Common::SceneObject* UI = nullptr;
    Common::SceneObject* ShareBtnAndroid = nullptr;
    Common::SceneObject* ShareBtniOS = nullptr;
    Common::SceneObject* RewardButton = nullptr;
    Common::UiText* BestScoreTxt = nullptr;
    Common::UiText* CurrentScoreTxt = nullptr;
    // "NEW BEST" in place of the score's caption, shown when the game just over beat the best.
    Common::SceneObject* NewBestBadge = nullptr;
    Common::SceneObject* ScoreTitle = nullptr;
    // The maker's web page, a web link or empty; More opens nothing while it is empty.
    std::string makerPage;

    // The screen's controller on its own root object and its dialog (hidden) under ui
    // (GameOverUIManagerLayout.cpp).
    static GameOverUIManager* Build(Common::Scene& scene, Common::UiBuilder& ui,
                                    const ScreenSettings& settings);

    ~GameOverUIManager() override;
    void Awake() override;

    void SetBestScore(int score);
    void SetCurrentScore(int score);
    // Whether the final score beat the best that stood before this game; the controller tells it before
    // UIShow.
    void SetNewBest(bool beaten);
    void UIShow();
    void UIHide();
    void Update() override;
    // A game over that beat the best counts its score up from zero in this long, with a burst of sparks
    // at the badge as it opens and at the score as it lands; once for each such game over, after an ad
    // that covers the screen has closed.
    float celebrationTime = 0.9f;
    bool Celebrating() const { return celebrateLeft_ > 0; }

    // Buttons.
    void ShowRewardVideo();
    void Repaly();
    void More();

private:
    void ShowScore(int score);
    void BurstAtBadge();
    int GameTime = 0;  // game-over screens shown since the app started; never loaded from the store
    int score_ = 0;
    bool newBest_ = false;
    float celebrateLeft_ = 0;
    bool badgeBurstOwed_ = false;  // an ad hid the badge's sparks
};

}  // namespace Ostrelle::Tarvix
