/*
 * Passes events to the analytics service behind the isReady gate, which AnalyticsBootstrap opens
 * through the static instance.
 */
#include "services/DataManager.h"

#include "common/Analytics.h"
#include "common/Log.h"
#include "common/Services.h"

namespace Ostrelle::Plus {

using namespace Common;

DataManager::~DataManager() {
    // Another DataManager may have taken over instance since; only the current holder clears it.
    if (instance == this) instance = nullptr;
}

void DataManager::Awake() { instance = this; }

void DataManager::DataUpload(const std::string& eventName) {
    if (!isReady) return;
    try {
        Services::Get<IAnalytics>().LogEvent(eventName, eventName, 1.0);
    } catch (const std::exception& e) {
        Log::Error("analytics: the event could not be logged ({})", e.what());
    }
}

}  // namespace Ostrelle::Plus
