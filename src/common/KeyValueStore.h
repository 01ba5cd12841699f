// The persistent key-value store: typed values under string keys, a default for an absent key.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace Ostrelle::Common {

class MemoryKeyValueStore;

class IKeyValueStore {
public:
    using Silent = MemoryKeyValueStore;  // until the platform sets one: nothing outlives the run
    virtual ~IKeyValueStore() = default;
    virtual int GetInt(const std::string& key, int defaultValue = 0) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") = 0;
    // Every write is durable when it returns (a killed process keeps it).
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Pushes everything to its final place on disk (the writes are already durable).
    virtual void Flush() = 0;
    // Runs writes as one unit for values that must agree: a process killed at any moment keeps either all
    // of them or none. Reads inside see the writes made so far; a call inside another joins it.
    virtual void Atomically(const std::function<void()>& writes) = 0;
    // True while what the game plays with is not all on disk (a full disk, a read-only folder): the values
    // are kept in memory and read back from there, and written when writing works again.
    virtual bool SavingFails() { return false; }
};

// For tests and as the locator's fallback: lives in memory only. Counts flushes so tests can see them.
class MemoryKeyValueStore : public IKeyValueStore {
public:
    int GetInt(const std::string& key, int def = 0) override {
        auto it = values_.find(key);
        return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second)
                                                                              : def;
    }
    float GetFloat(const std::string& key, float def = 0) override {
        auto it = values_.find(key);
        return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second)
                                                                                : def;
    }
    std::string GetString(const std::string& key, const std::string& def = "") override {
        auto it = values_.find(key);
        return it != values_.end() && std::holds_alternative<std::string>(it->second)
                   ? std::get<std::string>(it->second)
                   : def;
    }
    void SetInt(const std::string& key, int v) override {
        values_[key] = v;
        ++writes;
    }
    void SetFloat(const std::string& key, float v) override {
        values_[key] = v;
        ++writes;
    }
    void SetString(const std::string& key, const std::string& v) override {
        // Rewritten in place with the writer's room: a saved game that grows is not copied to a new block
        // each time it outgrows the last one.
        auto& slot = values_[key];
        if (auto* s = std::get_if<std::string>(&slot)) {
            s->reserve(v.capacity());
            s->assign(v);
        } else {
            slot = v;
        }
        ++writes;
    }
    bool HasKey(const std::string& key) override { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void Flush() override { ++flushes; }
    // Nothing here outlives the process, so every run of writes is whole. Counts the outermost units.
    void Atomically(const std::function<void()>& writes) override {
        if (depth_++ == 0) ++units;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{depth_};
        writes();
    }

    bool SavingFails() override { return keepsNothing; }

    int writes = 0;
    int flushes = 0;
    int units = 0;
    // Set when this store stands in for a folder that cannot be written: the player is told.
    bool keepsNothing = false;

private:
    std::map<std::string, std::variant<int, float, std::string>> values_;
    int depth_ = 0;
};

}  // namespace Ostrelle::Common
