// Sends the game's analytics events, and drops them while the analytics service is not ready.
#pragma once

#include <string>

#include "common/Component.h"

namespace Ostrelle::Plus {

class DataManager : public Common::Component {
public:
    static inline DataManager* instance = nullptr;

    // Raised once the analytics service has been initialised; never lowered.
    bool isReady = false;

    ~DataManager() override;
    void Awake() override;

    // One event named eventName whose one parameter, of the same name, is 1.0. Dropped, not queued, while
    // not ready; a failure of the service is logged and the game goes on.
    void DataUpload(const std::string& eventName);
};

}  // namespace Ostrelle::Plus
