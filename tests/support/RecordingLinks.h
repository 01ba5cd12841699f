// A link handler that keeps every link it was asked to open.
#pragma once

#include <string>
#include <vector>

#include "common/LinkOpener.h"

namespace Ostrelle::Testing {

class RecordingLinks : public Common::ILinkOpener {
public:
    void OpenURL(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

}  // namespace Ostrelle::Testing
