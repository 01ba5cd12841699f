/*
 * Flies gems to the HUD's diamond count and throws bursts of sparks, both drawn from fixed pools
 * that are filled once in Build and reused in a ring. Fly and Burst only set a piece's starting
 * state; Update moves it, fades or scales it, and switches it off at the end. Positions are kept
 * in screen pixels and turned into anchors by Place. The HUD is told of the diamonds when a flight
 * starts and again as each gem lands, so the two amounts must agree.
 */
#include "screens/ScreenFx.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/Scene.h"
#include "common/Time.h"
#include "common/UiBuilder.h"
#include "common/UiImage.h"
#include "common/UiLayout.h"
#include "common/UiRect.h"
#include "screens/GameUIManager.h"
#include "screens/ScreenLook.h"
#include "services/AdCard.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {
constexpr int kGemPool = 24;  // three flights at once
constexpr int kSparkPool = 54;
constexpr Vec2 kGemSize{64, 64};  // canvas units: the HUD's own gem
constexpr float kSparkSize = 30;

Vec2 Centre(const FloatRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
}  // namespace

ScreenFx* ScreenFx::Build(Scene& /*scene*/, UiBuilder& ui) {
    SceneObject* layer = ui.Group("ScreenFx", UiPlacement::Stretch());
    auto* fx = layer->AddComponent<ScreenFx>();
    UiBuilder l = ui.Into(*layer);
    fx->gems_.resize(kGemPool);
    for (Gem& g : fx->gems_) {
        g.object = l.Group("FlyingGem", UiPlacement::Anchored({0, 0}, {0, 0}, kGemSize));
        g.rect = g.object->GetComponent<UiRect>();
        UiBuilder in = l.Into(*g.object);
        ScreenLook::Gem(in, UiPlacement::Stretch());
        g.object->SetActive(false);
    }
    fx->sparks_.resize(kSparkPool);
    for (Spark& s : fx->sparks_) {
        s.image = l.Image("Spark", UiPlacement::Anchored({0, 0}, {0, 0}, {kSparkSize, kSparkSize}), {},
                          Shape::Circle);
        // Sparks are drawn over the screen's controls and must not take the touches meant for
        // them.
        s.image->raycastTarget = false;
        s.rect = s.image->Object().GetComponent<UiRect>();
        s.image->Object().SetActive(false);
    }
    return fx;
}

ScreenFx::~ScreenFx() {
    if (instance == this) instance = nullptr;
}

void ScreenFx::Awake() { instance = this; }

void ScreenFx::Start() {
    // The layout's look-up keeps its room from the first call: make that call here, not in a volley.
    UiLayout::ScreenRect(Object());
}

Vec2 ScreenFx::ScreenSize() const {
    const Camera& c = GetScene().camera;
    // At least one pixel each way, because Place divides by this size.
    return {float(std::max(1, c.pixelWidth)), float(std::max(1, c.pixelHeight))};
}

// The position becomes a fraction of the screen, 540 of 1080 pixels giving an anchor of 0.5, so
// the canvas's scale does not matter. This holds only while the parent layer stretches over the
// whole screen.
void ScreenFx::Place(UiRect& rect, Vec2 pixels) const {
    const Vec2 screen = ScreenSize();
    rect.anchorMin = rect.anchorMax = {pixels.x / screen.x, pixels.y / screen.y};
    rect.anchoredPosition = {};
}

// Keeps the button's centre as a point, not the button itself, so the flight can start there even
// if the button is hidden by then. Call it before FlyRewardDiamonds.
void ScreenFx::NoteRewardSource(const SceneObject& button) {
    if (const std::optional<FloatRect> r = UiLayout::ScreenRect(button)) {
        rewardFrom_ = Centre(*r);
        rewardNoted_ = true;
    }
}

void ScreenFx::FlyRewardDiamonds(int amount) {
    const Vec2 from = rewardNoted_ ? rewardFrom_ : ScreenSize() * 0.5f;
    // A noted source serves one flight; the next reward without a note starts from the middle of
    // the screen.
    rewardNoted_ = false;
    Fly(from, amount);
}

void ScreenFx::FlyDiamondsFromWorld(Vec3 world, int amount) {
    Fly(GetScene().camera.WorldToScreenPoint(world), amount);
}

void ScreenFx::Fly(Vec2 from, int amount) {
    GameUIManager* hud = GameUIManager::instance;
    // These checks and the one for the target come before DiamondsOnTheWay: an amount announced
    // there has to be landed later by gems.
    if (amount <= 0 || !hud || !hud->DiamondsGem || gems_.empty()) return;
    const std::optional<FloatRect> target = UiLayout::ScreenRect(*hud->DiamondsGem);
    if (!target) return;  // no count on screen to fly to: it shows the diamonds at once
    const Vec2 to = Centre(*target);
    const int pieces = std::clamp(amount, 1, std::max(1, gemsPerFlight));
    const Vec2 way = to - from;
    // Bowed to one side, each gem a little more, so a flight reads as a stream rather than one gem.
    const Vec2 side = Vec2{-way.y, way.x} * 0.22f;
    const float spread = target->height * 0.6f;
    hud->DiamondsOnTheWay(amount);
    for (int k = 0; k < pieces; ++k) {
        Gem& g = gems_[nextGem_];
        nextGem_ = (nextGem_ + 1) % gems_.size();
        // A gem is busy while flying (age from 0 up) or waiting its turn (wait above 0). Its old
        // load must be landed before carries is overwritten, or the HUD would never hear of it.
        if (g.age >= 0 || g.wait > 0)
            hud->DiamondsLanded(g.carries);  // taken over: what it carried lands now
        const float a = 2.39996f * float(k);
        g.from = pieces > 1 ? from + Vec2{std::cos(a), std::sin(a)} * spread : from;
        g.bend = side * (0.6f + 0.4f * float(k % 3));
        g.to = to;
        // The remainder goes to the first gems, so the loads add up to amount: 10 over 8 pieces
        // gives two gems 2 each and six gems 1 each.
        g.carries = amount / pieces + (k < amount % pieces ? 1 : 0);
        g.wait = gemStagger * float(k);
        // With age at -1 only a wait above 0 marks the gem as pending, so gemStagger must be
        // positive for the later gems to fly.
        g.age = -1;
        Place(*g.rect, g.from);
        g.object->SetLocalScale({1, 1, 1});
        g.object->SetActive(k == 0);
        if (k == 0) {
            g.wait = 0;
            g.age = 0;
        }
    }
}

// Both at and spread are in pixels. When the ring comes round, a live spark is simply overwritten,
// since unlike a gem it carries nothing to account for.
void ScreenFx::Burst(Vec2 at, Rgba first, Rgba second, float spread) {
    if (sparks_.empty()) return;
    const float turn = float(bursts_++) * 2.39996f;
    for (int k = 0; k < sparksPerBurst; ++k) {
        Spark& s = sparks_[nextSpark_];
        nextSpark_ = (nextSpark_ + 1) % sparks_.size();
        const float a = turn + 2 * kPi * float(k) / float(sparksPerBurst);
        // The reach steps through 0.65, 1, 0.88 and 0.77 of spread, which keeps the burst from
        // looking like a plain ring.
        const float reach = spread * (0.65f + 0.35f * float((k * 7) % 4) / 3);
        s.life = sparkLife * (0.8f + 0.1f * float(k % 3));
        s.at = at;
        s.velocity = Vec2{std::cos(a), std::sin(a)} * (reach / s.life);
        s.color = k % 2 ? second : first;
        s.age = 0;
        s.image->color = s.color;
        s.size = 1 - 0.3f * float(k % 3);
        s.image->Object().SetLocalScale({s.size, s.size, 1});
        Place(*s.rect, at);
        s.image->Object().SetActive(true);
    }
}

void ScreenFx::Update() {
    // Unscaled time keeps the gems and sparks moving while the game's time scale is zero.
    const float dt = Time::unscaledDeltaTime();
    GameUIManager* hud = GameUIManager::instance;
    // A rewarded video's card is still up when its reward is credited: its diamonds wait behind it, to
    // fly once the player can see them.
    const bool covered = Plus::AdCard::instance && Plus::AdCard::instance->IsOpen();
    for (Gem& g : gems_) {
        // Leaves waits and ages as they are, so flights resume where they stopped; the sparks
        // below carry on.
        if (covered) break;
        if (g.wait > 0) {
            g.wait -= dt;
            if (g.wait > 0) continue;
            g.wait = 0;
            g.age = 0;
            g.object->SetActive(true);
        }
        if (g.age < 0) continue;
        g.age += dt;
        const float t = std::min(1.0f, g.age / std::max(0.01f, flightTime));
        if (t >= 1) {
            g.age = -1;
            g.object->SetActive(false);
            if (hud) hud->DiamondsLanded(g.carries);
            continue;
        }
        // Slow off the mark, fast into the count: a quadratic curve bowed by bend.
        const float e = t * t * (3 - 2 * t);
        // This is the curve's control point, not a point on it: halfway along, the gem is off the
        // straight line by half of bend.
        const Vec2 mid = (g.from + g.to) * 0.5f + g.bend;
        const Vec2 p = g.from * ((1 - e) * (1 - e)) + mid * (2 * e * (1 - e)) + g.to * (e * e);
        Place(*g.rect, p);
        // The scale starts at 1, swells to about 1.29 at the midpoint and ends at 0.75 as the gem
        // reaches the count.
        const float grow = 1 + 0.35f * std::sin(kPi * t) - 0.25f * t * t;
        g.object->SetLocalScale({grow, grow, 1});
    }
    for (Spark& s : sparks_) {
        if (s.age < 0) continue;
        s.age += dt;
        SceneObject& o = s.image->Object();
        if (s.age >= s.life) {
            s.age = -1;
            o.SetActive(false);
            continue;
        }
        const float left = 1 - s.age / s.life;
        // Out fast, then slowing as they fade.
        const float out = 1 - left * left;
        // Velocity was set to reach / life, so this product is the reach times out: three quarters
        // of the way at half life, and all of it at the end.
        Place(*s.rect, s.at + s.velocity * (s.life * out));
        const float size = s.size * (0.4f + 0.6f * left);
        o.SetLocalScale({size, size, 1});
        // Full colour until half the life is left, then a straight fade: a quarter left gives half
        // the alpha.
        s.image->color = {s.color.r, s.color.g, s.color.b, s.color.a * std::min(1.0f, 2 * left)};
    }
}

// Counts gems still waiting their turn too, as their diamonds have been announced but not landed.
int ScreenFx::GemsInFlight() const {
    int n = 0;
    for (const Gem& g : gems_) n += g.age >= 0 || g.wait > 0 ? 1 : 0;
    return n;
}

int ScreenFx::LiveSparks() const {
    int n = 0;
    for (const Spark& s : sparks_) n += s.age >= 0 ? 1 : 0;
    return n;
}

}  // namespace Ostrelle::Tarvix
