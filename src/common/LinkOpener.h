// The system's link handler (browser, store app).
#pragma once

#include <string>

#include "common/Log.h"

namespace Ostrelle::Common {

class LoggedLinkOpener;

class ILinkOpener {
public:
    using Silent = LoggedLinkOpener;
    virtual ~ILinkOpener() = default;
    virtual void OpenURL(const std::string& url) = 0;
};

// Until the platform sets its handler, links are only logged.
class LoggedLinkOpener final : public ILinkOpener {
public:
    void OpenURL(const std::string& url) override { Log::Info("open link {}", url); }
};

}  // namespace Ostrelle::Common
