// The system's share sheet: hands an image (as PNG) or a text to whatever the player picks. Neither call
// reports back.
#pragma once

#include <string>

#include "common/FrameCapture.h"
#include "common/Log.h"

namespace Ostrelle::Common {

class LoggedShareSheet;

class IShareSheet {
public:
    using Silent = LoggedShareSheet;
    virtual ~IShareSheet() = default;
    virtual void ShareImage(const RgbImage& image) = 0;
    virtual void ShareText(const std::string& text) = 0;
};

// Until the platform sets its sheet, shares are only logged.
class LoggedShareSheet final : public IShareSheet {
public:
    void ShareImage(const RgbImage& image) override {
        Log::Info("share image {}x{} (no share sheet)", image.width, image.height);
    }
    void ShareText(const std::string& text) override {
        Log::Info("share text \"{}\" (no share sheet)", text);
    }
};

}  // namespace Ostrelle::Common
