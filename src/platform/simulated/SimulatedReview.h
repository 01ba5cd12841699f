// The store's in-app review on a desktop: a request completes on the next frame; a launch shows the store's
// review sheet (five stars, submit, not now) over the game and completes when the player closes it. Either
// can be made to fail, so the game's own dialog can be reached.
#pragma once

#include <memory>

#include "common/InAppReview.h"

namespace Ostrelle::Platform {

struct SimulatedReviewConfig {
    bool requestFails = false;  // the request completes with an error
    bool launchFails = false;   // the launch completes with an error and shows nothing
};

class SimulatedReview final : public Common::IInAppReview {
public:
    explicit SimulatedReview(SimulatedReviewConfig config = {}) : config_(config) {}

    std::shared_ptr<Common::ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<Common::ReviewOperation> LaunchReviewFlow(const Common::ReviewInfo& info) override;

    // The rating the player submitted on the last sheet (0: closed with not now, or none shown yet).
    int LastRating() const { return lastRating_; }

private:
    friend class ReviewSheet;
    SimulatedReviewConfig config_;
    int nextInfo_ = 1;
    int lastRating_ = 0;
};

}  // namespace Ostrelle::Platform
