// The store of a playback: in memory, answering each key's reads with what the recorded run found there
// until the playback writes that key; from then on it keeps what was written.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "app/ReplayFile.h"
#include "common/KeyValueStore.h"

namespace Ostrelle::Tarvix {

class ReplayStore final : public Common::IKeyValueStore {
public:
    explicit ReplayStore(const std::vector<ReplayStoreRead>& reads);

    int GetInt(const std::string& key, int def = 0) override;
    float GetFloat(const std::string& key, float def = 0) override;
    std::string GetString(const std::string& key, const std::string& def = "") override;
    bool HasKey(const std::string& key) override;
    void SetInt(const std::string& key, int v) override;
    void SetFloat(const std::string& key, float v) override;
    void SetString(const std::string& key, const std::string& v) override;
    void DeleteKey(const std::string& key) override;
    void Flush() override {}
    // Nothing here outlives the playback: every run of writes is whole.
    void Atomically(const std::function<void()>& writes) override { writes(); }

private:
    // The recorded read of key as type, if the key was not written since the start.
    const ReplayStoreRead* Original(const std::string& key, ReplayStoreRead::Type type) const;

    std::map<std::pair<std::string, ReplayStoreRead::Type>, ReplayStoreRead> original_;
    std::set<std::string> written_;
    Common::MemoryKeyValueStore live_;
};

}  // namespace Ostrelle::Tarvix
