// The app store's in-app review flow: ask for a flow, then launch it with what the request gave. Both
// operations complete later, on the main loop (never inside the call that started them); callers poll
// IsDone() once a frame.
#pragma once

#include <memory>
#include <string_view>

namespace Ostrelle::Common {

enum class ReviewErrorCode {
    NoError,
    PlayStoreNotFound,
    InvalidRequest,
    InternalError,
    ServiceUnavailable,
};

inline std::string_view ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::PlayStoreNotFound:
            return "PlayStoreNotFound";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::InternalError:
            return "InternalError";
        case ReviewErrorCode::ServiceUnavailable:
            return "ServiceUnavailable";
    }
    return "Unknown";
}

// What a successful request hands to the launch; opaque to the game.
struct ReviewInfo {
    int id = 0;
};

// One pending operation. The service completes it; the caller only reads it.
class ReviewOperation {
public:
    bool IsDone() const { return done_; }
    ReviewErrorCode Error() const { return error_; }
    // Meaningful once done without error (request operations only).
    const ReviewInfo& GetResult() const { return result_; }

    void Complete(ReviewErrorCode error, ReviewInfo result = {}) {
        done_ = true;
        error_ = error;
        result_ = result;
    }

private:
    bool done_ = false;
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
    ReviewInfo result_;
};

class NoReviewService;

class IInAppReview {
public:
    using Silent = NoReviewService;
    virtual ~IInAppReview() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

// No store on this device: every request fails at once, so the game falls back to its own dialog.
class NoReviewService final : public IInAppReview {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override { return Failed(); }
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo&) override { return Failed(); }

private:
    static std::shared_ptr<ReviewOperation> Failed() {
        auto op = std::make_shared<ReviewOperation>();
        op->Complete(ReviewErrorCode::ServiceUnavailable);
        return op;
    }
};

}  // namespace Ostrelle::Common
