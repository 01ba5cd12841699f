#include "app/GameScene.h"

#include "app/ColliderLook.h"
#include "app/Templates.h"
#include "common/Audio.h"
#include "common/Localization.h"
#include "common/Log.h"
#include "common/Physics2D.h"
#include "common/Services.h"
#include "common/Sprite.h"
#include "common/UiBuilder.h"
#include "flow/BrickPalette.h"
#include "flow/Constants.h"
#include "flow/GameDataManager.h"
#include "flow/GameManager.h"
#include "flow/Recover.h"
#include "launcher/InputManager.h"
#include "launcher/Player.h"
#include "screens/BADSize.h"
#include "screens/AimReason.h"
#include "screens/CanvasFit.h"
#include "screens/DangerRow.h"
#include "screens/DragStartHint.h"
#include "screens/FirstVolleyHint.h"
#include "screens/FastForward.h"
#include "screens/GameOverUIManager.h"
#include "screens/GameUIManager.h"
#include "screens/LossFlash.h"
#include "screens/Music.h"
#include "screens/PlayfieldFx.h"
#include "screens/ScreenFx.h"
#include "screens/QuitDialog.h"
#include "screens/RecallManager.h"
#include "screens/SettingManager.h"
#include "screens/ShareManager.h"
#include "screens/Sound.h"
#include "screens/SoundBank.h"
#include "screens/TakeShot.h"
#include "screens/UnsavedNotice.h"
#include "screens/TransManager.h"
#include "services/AdCard.h"
#include "services/AnalyticsBootstrap.h"
#include "services/BAD.h"
#include "services/BannerStrip.h"
#include "services/DataManager.h"
#include "services/IAD.h"
#include "services/LinkManager.h"
#include "services/Notification.h"
#include "services/RAD.h"
#include "services/RandomAppsManager.h"
#include "services/RateUsMangaer.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {

const Rgba kBackdrop = Rgba::Hex(0x141722);
const Rgba kPlayfield = Rgba::Hex(0x1D2233);
const Rgba kWall = Rgba::Hex(0x3A4366);

// Only the floor takes trigger contacts (landing balls, pickups pushed down); it is the one dynamic body
// there, so the balls can stay static and cost Box2D no island each step.
BoxCollider2D* Wall(Scene& scene, const char* name, const std::string& tag) {
    SceneObject* o = scene.CreateObject(name);
    o->tag = tag;
    auto* box = o->AddComponent<BoxCollider2D>();
    const bool floor = tag == Constants::FLOOR_TAG;
    box->bodyType = floor ? BodyType::Dynamic : BodyType::Static;
    box->triggers = floor;
    SceneObject* look = scene.CreateObject("Look", o);
    auto* sprite = look->AddComponent<SpriteRenderer>();
    sprite->color = kWall;
    sprite->order = -50;
    auto* fit = o->AddComponent<ColliderLook>();
    fit->box = box;
    fit->look = look;
    if (floor) fit->drawnDepth = 0.1f;  // a thin line at the face; the rest of the band hangs out of sight
    return box;
}

SceneObject* Holder(Scene& scene, const char* name, SceneObject* parent) {
    return scene.CreateObject(name, parent);
}

void BuildPools(Scene& scene) {
    SceneObject* pools = scene.CreateObject("Pools");
    auto* recover = pools->AddComponent<Recover>();
    recover->AddBallsPool = Holder(scene, "AddBallsPool", pools);
    recover->AddDiamondsPool = Holder(scene, "AddDiamondsPool", pools);
    // Child i of BrickPools is the holder of brick template i.
    recover->BrickPools = Holder(scene, "BrickPools", pools);
    recover->SquarePool = Holder(scene, "SquarePool", recover->BrickPools);
    recover->TrianglePool = Holder(scene, "TrianglePool", recover->BrickPools);
    recover->Triangle90Pool = Holder(scene, "Triangle90Pool", recover->BrickPools);
    recover->Triangle180Pool = Holder(scene, "Triangle180Pool", recover->BrickPools);
    recover->Triangle270Pool = Holder(scene, "Triangle270Pool", recover->BrickPools);
}

void BuildAudio(Scene& scene) {
    SceneObject* s = scene.CreateObject("Sound");
    auto* sound = s->AddComponent<Sound>();
    sound->audioSource = s->AddComponent<AudioSource>();
    sound->audioSource->loop = false;
    // A device that plays nothing gets named clips without samples: making the music would be most of the
    // start-up. The count of tracks stays the same, so the music's random draw does too.
    const bool audible = Services::Audio().Audible();
    sound->hit_sound = audible ? SoundBank::Hit() : SoundBank::Silent("hit");
    sound->coin_sound = audible ? SoundBank::Coin() : SoundBank::Silent("coin");
    sound->over_sound = audible ? SoundBank::Over() : SoundBank::Silent("over");

    SceneObject* m = scene.CreateObject("Music");
    auto* music = m->AddComponent<Music>();
    music->audioSource = m->AddComponent<AudioSource>();
    music->audioSource->loop = true;
    music->BGM = audible ? SoundBank::TracksInBackground() : SoundBank::SilentTracks();
}

// What the playfield shows around the game's rules: the first game's lesson, where a drag starts, why an aim
// is refused, the danger row and the flash of what ended the game. Looks only.
void BuildGuidance(Scene& scene) {
    scene.CreateObject("FirstVolleyHint")->AddComponent<FirstVolleyHint>();
    scene.CreateObject("DragStartHint")->AddComponent<DragStartHint>();
    scene.CreateObject("AimReason")->AddComponent<AimReason>();
    scene.CreateObject("DangerRow")->AddComponent<DangerRow>();
    scene.CreateObject("LossFlash")->AddComponent<LossFlash>();
}

// The screens get only checked account values: a link set in code skips the settings file's check.
ScreenSettings CheckedScreenSettings(const GameSettings& settings) {
    ScreenSettings screens = settings;
    for (auto [link, what] :
         {std::pair{&screens.makerPage, "maker's page"}, std::pair{&screens.facebookPage, "Facebook page"},
          std::pair{&screens.twitterPage, "Twitter page"}, std::pair{&screens.tiktokPage, "TikTok page"}}) {
        if (IsWebLink(*link)) continue;
        Log::Warn("the {} \"{}\" is not a web link; its button opens nothing", what, *link);
        link->clear();
    }
    if (!Plus::IsStoreLink(screens.rateLink)) {
        Log::Warn("the store link \"{}\" is neither https nor a store scheme; rate now opens nothing",
                  screens.rateLink);
        screens.rateLink.clear();
    }
    return screens;
}

// One canvas fitted to the screen's shape, with a band kept free for the banner at the bottom. The HUD sits
// above the top wall, so this comes after the playfield.
void BuildScreens(Scene& scene, const GameSettings& settings) {
    SceneObject* canvas = UiBuilder::CreateCanvas(scene, "GameCanvas");
    canvas->AddComponent<Tamberly::Plus::CanvasFit>();
    UiBuilder ui(*canvas);
    GameUIManager::Build(scene, ui);
    FastForward::Build(scene, ui);
    Plus::RandomAppsManager::Build(scene, ui);
    // Room for the banner, where the ad network's strip shows. Tall phones size it from the screen; shorter
    // shapes keep this one, a standard banner's shape under the launcher's ball count and clear of the
    // volley controls beside it.
    SceneObject* band = ui.Group("BannerBand", UiPlacement::Anchored({0.5f, 0}, {0, 0}, {640, 100}));
    band->AddComponent<Plus::BADSize>();
    UiBuilder bandUi = ui.Into(*band);
    Plus::BannerStrip::Build(bandUi);
    const ScreenSettings checked = CheckedScreenSettings(settings);
    GameOverUIManager::Build(scene, ui, checked);
    RecallManager::Build(scene, ui);
    ScreenFx::Build(scene, ui);  // over the HUD and the game-over card, under the dialogs
    Plus::LinkManager::Build(scene, ui);
    // Dialogs opened over the game-over screen (rate us) come after it, so they paint on top.
    Plus::SettingManager::Build(scene, ui, checked);
    Plus::TransManager::Build(scene, ui);
    Plus::RateUsMangaer::Build(scene, ui, checked.rateLink);
    Plus::ShareManager::Build(scene, checked);
    scene.CreateObject("TakeShot")->AddComponent<Plus::TakeShot>();
    scene.CreateObject("Notification")->AddComponent<Plus::Notification>();
    scene.CreateObject("UnsavedNotice")->AddComponent<UnsavedNotice>();
    QuitDialog::Build(scene, ui);  // over everything else
    Plus::AdCard::Build(scene);
}

// Analytics and the ads; the ad network and analytics services are installed before the scene is built.
void BuildServices(Scene& scene, const GameSettings& settings) {
    scene.CreateObject("DataManager")->AddComponent<Plus::DataManager>();
    scene.CreateObject("AnalyticsBootstrap")->AddComponent<Plus::AnalyticsBootstrap>();
    SceneObject* ads = scene.CreateObject("Ads");
    ads->AddComponent<Plus::BAD>()->adUnitId = settings.ads.bannerUnit;
    auto* iad = ads->AddComponent<Plus::IAD>();
    iad->adUnitIdHigh = settings.ads.interstitialHigh;
    iad->adUnitIdMiddle = settings.ads.interstitialMiddle;
    iad->adUnitIdAll = settings.ads.interstitialAll;
    auto* rad = ads->AddComponent<Plus::RAD>();
    rad->adUnitIdHigh = settings.ads.rewardedHigh;
    rad->adUnitIdMiddle = settings.ads.rewardedMiddle;
    rad->adUnitIdAll = settings.ads.rewardedAll;
}

}  // namespace

void BuildGameScene(Scene& scene, const GameSettings& settings) {
    Localization::Get().LoadDefault();
    scene.camera.orthographicSize = 5;
    scene.camera.position = {0, 0, 0};
    scene.camera.background = kBackdrop;

    SceneObject* background = scene.CreateObject("Background");
    auto* bgSprite = background->AddComponent<SpriteRenderer>();
    bgSprite->shape = Shape::Rect;
    bgSprite->color = kPlayfield;
    bgSprite->order = -100;

    BoxCollider2D* left = Wall(scene, "LeftWall", "");
    BoxCollider2D* right = Wall(scene, "RightWall", "");
    BoxCollider2D* top = Wall(scene, "TopWall", "");
    BoxCollider2D* floor = Wall(scene, "Floor", Constants::FLOOR_TAG);
    // The side walls end at the floor's line: below it lies the launcher's band, not the playfield.
    for (BoxCollider2D* side : {left, right})
        side->Object().GetComponent<ColliderLook>()->floor = floor->Object().GetComponent<ColliderLook>();

    scene.CreateObject("GameDataManager")->AddComponent<GameDataManager>();
    SceneObject* grid = scene.CreateObject("GridContainer");
    BuildPools(scene);
    BuildAudio(scene);
    scene.CreateObject("InputManager")->AddComponent<InputManager>();

    SceneObject* gmObj = scene.CreateObject("GameManager");
    auto* gm = gmObj->AddComponent<GameManager>();
    static_cast<GameManagerSettings&>(*gm) = settings;
    // The settings file's palette for this run, else the one the player chose.
    BrickPalette::Attach(*gm, settings.cellColors, settings.palette.value_or(BrickPalette::Stored()));
    gm->brickTemplates = MakeBrickTemplates();
    gm->addBallTemplate = MakeAddBallTemplate();
    gm->addCoinTemplate = MakeAddDiamondTemplate();
    gm->player = MakeLauncher(scene);
    gm->leftWall = left;
    gm->rightWall = right;
    gm->topWall = top;
    gm->bottomWall = floor;
    gm->background = background;
    gm->gridContainer = grid;
    scene.CreateObject("PlayfieldFx")->AddComponent<PlayfieldFx>();
    BuildGuidance(scene);
    BuildServices(scene, settings);
    BuildScreens(scene, settings);
}

}  // namespace Ostrelle::Tarvix
