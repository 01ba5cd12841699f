// The reminders' texts in the current language, looked up once per run at the first use, so a language
// change later in the run leaves them as they were.
#pragma once

#include <string>

namespace Ostrelle::Plus {

class NotificationConfig {
public:
    static inline std::string NoticeTitle;
    static inline std::string lift_full;
    static inline std::string next_day_text;
    static inline std::string day3_text;
    static inline std::string day7_text;

    // Fills the texts on the first call of the run; later calls keep them.
    static void Load();
    // Forgets them, as a new run of the app would (tests).
    static void Reset();

private:
    static inline bool loaded_ = false;
};

}  // namespace Ostrelle::Plus
