/*
 * Copies the reminder texts from the localization lookup into static strings; a key with no text
 * leaves its string empty instead of failing.
 */
#include "services/NotificationConfig.h"

#include "common/Localization.h"
#include "screens/TextKeys.h"

namespace Ostrelle::Plus {

namespace {
std::string Text(std::string_view key) { return Common::Localization::Get().Lookup(key).value_or(""); }
}  // namespace

void NotificationConfig::Load() {
    if (loaded_) return;
    // Set before the lookups, so texts that come back empty are not looked up again until Reset.
    loaded_ = true;
    NoticeTitle = Text(TextKeys::NoticeTitle);
    lift_full = Text(TextKeys::Notice01);
    next_day_text = Text(TextKeys::Notice02);
    day3_text = Text(TextKeys::Notice03);
    day7_text = Text(TextKeys::Notice04);
}

void NotificationConfig::Reset() {
    loaded_ = false;
    NoticeTitle.clear();
    lift_full.clear();
    next_day_text.clear();
    day3_text.clear();
    day7_text.clear();
}

}  // namespace Ostrelle::Plus
