// The icons of the house ads, looked up when an ad first shows one: a screen offers every game of the list,
// but a session shows few of them, and decoding them all made up a fifth of a short run.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/Texture2D.h"
#include "services/AppInfo.h"

namespace Ostrelle::Plus {

class HouseIcons {
public:
    // The icons of these apps, in their order; none is decoded yet.
    void Assign(const std::vector<AppInfo>& apps);
    // The icon of the i-th app (nullptr where the resource is missing), looked up the first time it is
    // asked for and kept for the screen's life.
    const std::shared_ptr<const Common::Texture2D>& At(std::size_t i);
    std::size_t size() const { return names_.size(); }

private:
    std::vector<std::string> names_;
    std::vector<std::shared_ptr<const Common::Texture2D>> icons_;
    std::vector<bool> asked_;  // a missing icon is looked for once, as a decoded one is decoded once
};

}  // namespace Ostrelle::Plus
