// An in-app review service whose operations the test completes by hand, recording what was asked.
#pragma once

#include <memory>
#include <vector>

#include "common/InAppReview.h"

namespace Ostrelle::Testing {

class FakeReview : public Common::IInAppReview {
public:
    std::shared_ptr<Common::ReviewOperation> RequestReviewFlow() override {
        requests.push_back(std::make_shared<Common::ReviewOperation>());
        return requests.back();
    }
    std::shared_ptr<Common::ReviewOperation> LaunchReviewFlow(const Common::ReviewInfo& info) override {
        launchedWith.push_back(info.id);
        launches.push_back(std::make_shared<Common::ReviewOperation>());
        return launches.back();
    }
    std::vector<std::shared_ptr<Common::ReviewOperation>> requests;
    std::vector<std::shared_ptr<Common::ReviewOperation>> launches;
    std::vector<int> launchedWith;
};

}  // namespace Ostrelle::Testing
