// The store as a recorded run sees it: every call goes to the real store, and the first read of each key
// (before the run writes it) is handed to the recorder, so a replay can start from the same values without
// the player's data folder.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "app/ReplayFile.h"
#include "common/KeyValueStore.h"

namespace Ostrelle::Tarvix {

class RecordingStore final : public Common::IKeyValueStore {
public:
    using Sink = std::function<void(ReplayStoreRead)>;
    RecordingStore(std::shared_ptr<Common::IKeyValueStore> inner, Sink sink)
        : inner_(std::move(inner)), sink_(std::move(sink)) {}

    int GetInt(const std::string& key, int def = 0) override;
    float GetFloat(const std::string& key, float def = 0) override;
    std::string GetString(const std::string& key, const std::string& def = "") override;
    bool HasKey(const std::string& key) override;
    void SetInt(const std::string& key, int v) override;
    void SetFloat(const std::string& key, float v) override;
    void SetString(const std::string& key, const std::string& v) override;
    void DeleteKey(const std::string& key) override;
    void Flush() override { inner_->Flush(); }
    // The writes inside still pass through this store, so their first reads are recorded too.
    void Atomically(const std::function<void()>& writes) override { inner_->Atomically(writes); }
    bool SavingFails() override { return inner_->SavingFails(); }

private:
    // True when this is the first read of key as type before any write to it.
    bool FirstRead(const std::string& key, ReplayStoreRead::Type type);

    std::shared_ptr<Common::IKeyValueStore> inner_;
    Sink sink_;
    std::set<std::string> written_;
    std::set<std::pair<std::string, ReplayStoreRead::Type>> read_;
};

}  // namespace Ostrelle::Tarvix
