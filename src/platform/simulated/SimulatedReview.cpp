/*
 * Acts out a store's review flow inside the current scene. Both SimulatedReview calls return an
 * operation at once, and ReviewSheet normally completes it in a later frame from its due_ list. A
 * launch hands its operation to the sheet, which holds it in launch_ while the player picks stars
 * and queues it when the sheet closes. The request comes first, because a launch needs the info it
 * yields.
 */
#include "platform/simulated/SimulatedReview.h"

#include <vector>

#include "common/Component.h"
#include "common/Localization.h"
#include "common/Log.h"
#include "common/Scene.h"
#include "common/Time.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiText.h"

namespace Ostrelle::Platform {

using namespace Common;

namespace {
// The store's sheet, in its own light look rather than the game's.
constexpr Rgba kSheet = Rgba::Hex(0xF6F7FB);
constexpr Rgba kInk = Rgba::Hex(0x1F2430);
constexpr Rgba kGrey = Rgba::Hex(0xC9CDD8);
constexpr Rgba kGold = Rgba::Hex(0xF5B400);
constexpr Rgba kGreen = Rgba::Hex(0x01875F);
}  // namespace

// The sheet and the clock of the stand-in: one per scene, made when first needed. Operations complete in
// its Update, a frame after they were started, also while the game is paused.
class ReviewSheet : public Component {
public:
    // The object name is the key: it must match the one given to CreateCanvas below, or each call
    // would build another sheet with a due_ list of its own.
    static ReviewSheet& In(Scene& scene) {
        if (SceneObject* o = scene.Find("ReviewSheetCanvas"))
            if (auto* s = o->GetComponent<ReviewSheet>()) return *s;
        SceneObject* canvas = UiBuilder::CreateCanvas(scene, "ReviewSheetCanvas", 100);
        auto* sheet = canvas->AddComponent<ReviewSheet>();
        sheet->BuildSheet(*canvas);
        return *sheet;
    }

    void CompleteLater(std::shared_ptr<ReviewOperation> op, ReviewErrorCode error, ReviewInfo info = {}) {
        due_.push_back({std::move(op), error, info, Time::frameCount()});
    }

    void Open(SimulatedReview& service, std::shared_ptr<ReviewOperation> launch) {
        service_ = &service;
        launch_ = std::move(launch);
        // The sheet is reused between launches, so the stars of the last one are cleared and
        // Submit is disabled again.
        SetRating(0);
        root_->SetActive(true);
        GetScene().dialogs.Push(*root_, true, [this] { Close(0); });
    }

    void Update() override {
        const std::uint64_t now = Time::frameCount();
        for (std::size_t i = 0; i < due_.size();) {
            // Strictly earlier: an operation queued in frame 10 completes in frame 11 at the
            // soonest. One queued by a completion in this loop carries the current frame and waits
            // too. The index moves on only when nothing was erased, since erasing shifts the next
            // entry into its place.
            if (due_[i].frame < now) {
                due_[i].op->Complete(due_[i].error, due_[i].info);
                due_.erase(due_.begin() + std::ptrdiff_t(i));
            } else {
                ++i;
            }
        }
    }

private:
    struct Due {
        std::shared_ptr<ReviewOperation> op;
        ReviewErrorCode error;
        ReviewInfo info;
        std::uint64_t frame;
    };

    void BuildSheet(SceneObject& canvas) {
        UiBuilder ui(canvas);
        UiImage* backdrop = ui.Image("ReviewSheet", UiPlacement::Stretch(), UiTheme::Backdrop);
        root_ = &backdrop->Object();
        UiBuilder b = ui.Into(backdrop);
        UiImage* sheet = b.Panel("Sheet", UiPlacement::BottomBand(760, 0, 0), kSheet, 56);
        UiBuilder s = b.Into(sheet);
        // The store's own texts would be the system's; the game's keys stand in for them.
        s.KeyLabel("Title", UiPlacement::TopBand(110, 60, 80), "AppName",
                   {.size = 76, .color = kInk, .bold = true});
        s.KeyLabel("Ask", UiPlacement::TopBand(90, 170, 80), "BtnRateUs", {.size = 48, .color = kInk});
        // Each star a tall and a wide diamond crossed, on a clear face that takes the tap.
        for (int i = 0; i < 5; ++i) {
            // Star centres lie 160 apart around the middle: -320, -160, 0, 160 and 320.
            UiButton* star = s.Button(
                "Star" + std::to_string(i + 1),
                UiPlacement::Anchored({0.5f, 1}, {-320.0f + 160.0f * float(i), -300}, {140, 140}),
                Rgba{0, 0, 0, 0}, [this, i] { SetRating(i + 1); }, 70);
            UiBuilder g(star->Object());
            for (Vec2 size : {Vec2{56, 136}, Vec2{136, 56}}) {
                UiImage* half = g.Image("Point", UiPlacement::Center({0, 0}, size), kGrey, Shape::Diamond);
                // The diamonds lie over the button's face and would otherwise catch the tap meant
                // for it.
                half->raycastTarget = false;
                stars_.push_back(half);
            }
        }
        submit_ = s.TextButton("Submit", UiPlacement::Anchored({0.5f, 0}, {220, 80}, {400, 140}), "BtnRateUs",
                               [this] { Close(rating_); }, kGreen, {.size = 52, .bold = true});
        s.TextButton("NotNow", UiPlacement::Anchored({0.5f, 0}, {-220, 80}, {400, 140}), "BtnLater",
                     [this] { Close(0); }, kGrey, {.size = 52, .color = kInk, .bold = true});
        // Only this part is hidden, not the canvas that carries the component, so Update can still
        // complete operations while the sheet is closed.
        root_->SetActive(false);
    }

    void SetRating(int stars) {
        rating_ = stars;
        // Each star put two diamonds in a row into stars_, so i / 2 is its star. A rating of 3
        // turns entries 0 to 5 gold and leaves 6 to 9 grey.
        for (std::size_t i = 0; i < stars_.size(); ++i) stars_[i]->color = int(i / 2) < stars ? kGold : kGrey;
        // Submitting needs a rating, as on the store's sheet.
        if (submit_) submit_->interactable = stars > 0;
    }

    // Ends the flow for Submit, Not now and the dialog stack's callback alike; a rating of 0 means
    // none was given. The launch operation goes through CompleteLater, so the caller hears of it
    // in a later frame, after the sheet is hidden.
    void Close(int rating) {
        root_->SetActive(false);
        GetScene().dialogs.Pop(*root_);
        if (service_) service_->lastRating_ = rating;
        if (rating > 0)
            Log::Info("review sheet: {} star(s) submitted", rating);
        else
            Log::Info("review sheet: not now");
        // The store says nothing about what the player did: the flow simply ends.
        if (launch_) CompleteLater(std::move(launch_), ReviewErrorCode::NoError);
        launch_.reset();
    }

    std::vector<Due> due_;
    SceneObject* root_ = nullptr;
    std::vector<UiImage*> stars_;
    UiButton* submit_ = nullptr;
    // Not owned: Close writes the rating through it, so the service must outlive an open sheet.
    SimulatedReview* service_ = nullptr;
    std::shared_ptr<ReviewOperation> launch_;
    int rating_ = 0;
};

std::shared_ptr<ReviewOperation> SimulatedReview::RequestReviewFlow() {
    auto op = std::make_shared<ReviewOperation>();
    Scene* scene = Scene::Current();
    if (!scene) {
        // Without a scene there is no component to finish the operation later, so it is already
        // complete when returned.
        op->Complete(ReviewErrorCode::InternalError);
        return op;
    }
    if (config_.requestFails)
        ReviewSheet::In(*scene).CompleteLater(op, ReviewErrorCode::PlayStoreNotFound);
    else
        ReviewSheet::In(*scene).CompleteLater(op, ReviewErrorCode::NoError, ReviewInfo{nextInfo_++});
    return op;
}

std::shared_ptr<ReviewOperation> SimulatedReview::LaunchReviewFlow(const ReviewInfo& info) {
    auto op = std::make_shared<ReviewOperation>();
    Scene* scene = Scene::Current();
    // The id must be above zero; RequestReviewFlow passes one from nextInfo_ when it succeeds. A
    // refused launch is complete on return and opens no sheet.
    if (!scene || info.id <= 0) {
        op->Complete(ReviewErrorCode::InvalidRequest);
        return op;
    }
    ReviewSheet& sheet = ReviewSheet::In(*scene);
    // The configured failure skips the sheet, yet still arrives a frame later like other results.
    if (config_.launchFails)
        sheet.CompleteLater(op, ReviewErrorCode::InternalError);
    else
        sheet.Open(*this, op);
    return op;
}

}  // namespace Ostrelle::Platform
