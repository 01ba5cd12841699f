// The screens' answers to a reward: diamonds that fly from where they were earned (a video's button, a
// pickup in the playfield) to the HUD's diamond count, which counts up as each lands, and bursts of sparks
// (a new best score). A layer over the HUD and the game-over card, under the dialogs. Every gem and spark is
// made at start-up and reused, and it runs on real time, so a sped-up volley or a pause does not hurry it;
// its diamonds wait while an ad's card covers the screen. A look only: the diamonds are credited before
// they fly.
#pragma once

#include <vector>

#include "common/Component.h"
#include "common/Math.h"
#include "common/SceneObject.h"

namespace Ostrelle::Common {
class Scene;
class UiBuilder;
class UiImage;
class UiRect;
}  // namespace Ostrelle::Common

namespace Ostrelle::Tarvix {

class ScreenFx : public Common::Component {
public:
    static inline ScreenFx* instance = nullptr;

    int gemsPerFlight = 8;  // a reward of more diamonds sends this many, each carrying its share
    float flightTime = 0.55f;
    float gemStagger = 0.07f;  // seconds between two gems of one flight
    float sparkLife = 0.7f;
    int sparksPerBurst = 18;

    // The layer under ui (a child of the canvas), with its pools.
    static ScreenFx* Build(Common::Scene& scene, Common::UiBuilder& ui);

    ~ScreenFx() override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // Where the next reward's diamonds start: the button that asked for the video (read now, since it hides).
    void NoteRewardSource(const Common::SceneObject& button);
    // amount diamonds, already credited, fly from the noted button (or the screen's centre) / from a point
    // of the playfield to the HUD's count, which holds them back until they land.
    void FlyRewardDiamonds(int amount);
    void FlyDiamondsFromWorld(Common::Vec3 world, int amount);
    // Sparks of these colours from a point of the screen (pixels, y up); spread is their reach in pixels.
    void Burst(Common::Vec2 at, Common::Rgba first, Common::Rgba second, float spread);

    int GemsInFlight() const;
    int LiveSparks() const;

private:
    struct Gem {
        Common::SceneObject* object = nullptr;
        Common::UiRect* rect = nullptr;
        Common::Vec2 from, to, bend;
        float wait = 0, age = -1;  // age < 0: unused
        int carries = 0;
    };
    struct Spark {
        Common::UiImage* image = nullptr;
        Common::UiRect* rect = nullptr;
        Common::Vec2 at, velocity;
        Common::Rgba color;
        float age = -1, life = 1, size = 1;
    };
    void Fly(Common::Vec2 from, int amount);
    void Place(Common::UiRect& rect, Common::Vec2 pixels) const;
    Common::Vec2 ScreenSize() const;

    std::vector<Gem> gems_;
    std::vector<Spark> sparks_;
    std::size_t nextGem_ = 0, nextSpark_ = 0;
    Common::Vec2 rewardFrom_;
    bool rewardNoted_ = false;
    unsigned bursts_ = 0;
};

}  // namespace Ostrelle::Tarvix
