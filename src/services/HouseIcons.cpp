/*
 * Assign only notes the icon names and At looks an icon up on its first request, so Assign must
 * run first and i must stay below size(); another Assign starts the list afresh.
 */
#include "services/HouseIcons.h"

#include "common/PackagedResources.h"
#include "common/Services.h"

namespace Ostrelle::Plus {

using namespace Common;

void HouseIcons::Assign(const std::vector<AppInfo>& apps) {
    names_.clear();
    for (const AppInfo& app : apps) names_.push_back(app.icon);
    icons_.assign(names_.size(), nullptr);
    asked_.assign(names_.size(), false);
}

const std::shared_ptr<const Texture2D>& HouseIcons::At(std::size_t i) {
    if (!asked_[i]) {
        asked_[i] = true;
        icons_[i] = Services::Get<IPackagedResources>().LoadImage(names_[i]);
    }
    return icons_[i];
}

}  // namespace Ostrelle::Plus
