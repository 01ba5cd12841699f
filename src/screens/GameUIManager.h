// The HUD over the playfield: score, best score, diamonds, the buy-ball button with its price, the
// free-diamonds button and the settings button. It keeps no game state: values are pushed to it, or read from
// the records and the controller when a game starts or is restored.
#pragma once

#include "common/Component.h"
#include "common/SceneObject.h"
#include "common/UiText.h"

namespace Ostrelle::Common {
class Scene;
class UiBuilder;
}  // namespace Ostrelle::Common

namespace Ostrelle::Tarvix {

class GameUIManager : public Common::Component {
public:
    static inline GameUIManager* instance = nullptr;

    // Set by Build; the HUD never creates or replaces them.
    Common::SceneObject* AddBallBtn = nullptr;
    Common::SceneObject* FreeDiamondsBtn = nullptr;
    Common::UiText* BestScoreTxt = nullptr;
    Common::UiText* CurrentScoreTxt = nullptr;
    Common::UiText* DiamondsNum = nullptr;
    Common::SceneObject* DiamondsGem = nullptr;  // where flying diamonds land
    Common::UiText* itemDiamondsTxt = nullptr;

    // The HUD under ui (a child of the canvas), built after the playfield: it sits above the top wall and
    // starts from the controller's score and price (GameUIManagerLayout.cpp).
    static GameUIManager* Build(Common::Scene& scene, Common::UiBuilder& ui);

    ~GameUIManager() override;
    void Awake() override;

    // The score label counts up to a higher score quickly rather than jumping; a lower one shows at once.
    void SetGameUICurrentScore(int score);
    void Update() override;
    float scoreTickTime = 0.25f;  // seconds to count up to the newest score at most
    // "TxtBestNum" with the score in {0}; empty when the language has no usable text for it.
    void SetGameUIBestScore(int score);
    // The count shows diamonds less those still flying to it (ScreenFx), which it adds as they land.
    void SetGameUIDiamonds(int diamonds);
    void DiamondsOnTheWay(int n);
    void DiamondsLanded(int n);
    float landPopTime = 0.18f;  // seconds the count swells for at a landing
    void ResetCost(int num);
    // Diamonds, best score, the controller's score and ball price, as they stand now.
    void ResetGameUI();
    // Credits num diamonds to the records and shows the stored count.
    void FreeDiamonds(int num);

    void ShowAddBallBtn();
    void HideAddBallBtn();
    void ShowFreeDiamondsBtn();
    void HideFreeDiamondsBtn();

    // Buttons.
    void AddBall();
    void PlayFreeDiamondsVideo();
    void ShowSettingUI();

private:
    void ShowScoreNow(int score);
    int shownScore_ = 0;
    int targetScore_ = 0;
    float tickFrom_ = 0, tickElapsed_ = 0;
    // The buy button looks (and is) out of use while the diamonds shown do not cover the price shown, and
    // looks so while buying is shut.
    void RefreshBuyLook();
    void ShowDiamondCount();
    int shownDiamonds_ = 0;
    int diamondsInFlight_ = 0;
    float landPop_ = 0;
    int shownCost_ = 0;
    bool shownCanBuy_ = false;
};

}  // namespace Ostrelle::Tarvix
