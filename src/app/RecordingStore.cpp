/*
 * Forwards each call to the inner store and reports to the sink the reads whose value dates from
 * before the run. The two sets decide that: the setters and DeleteKey put a key in written_, and
 * FirstRead puts a key with its type in read_.
 */
#include "app/RecordingStore.h"

namespace Ostrelle::Tarvix {

using Type = ReplayStoreRead::Type;

namespace {
ReplayStoreRead Read(const std::string& key, Type type, bool present) {
    ReplayStoreRead r;
    r.key = key;
    r.type = type;
    r.present = present;
    return r;
}
}  // namespace

bool RecordingStore::FirstRead(const std::string& key, Type type) {
    // insert reports true only for a new pair, so a repeated read is silent. The type is part of
    // the pair: GetInt and then HasKey on one key give two records.
    return !written_.count(key) && read_.insert({key, type}).second;
}

int RecordingStore::GetInt(const std::string& key, int def) {
    const int v = inner_->GetInt(key, def);
    if (FirstRead(key, Type::Int)) {
        // Asks inner_ directly, as this class's own HasKey would record an extra read. When the
        // key is absent, r.i holds the caller's default.
        ReplayStoreRead r = Read(key, Type::Int, inner_->HasKey(key));
        r.i = v;
        sink_(std::move(r));
    }
    return v;
}

float RecordingStore::GetFloat(const std::string& key, float def) {
    const float v = inner_->GetFloat(key, def);
    if (FirstRead(key, Type::Float)) {
        ReplayStoreRead r = Read(key, Type::Float, inner_->HasKey(key));
        r.f = v;
        sink_(std::move(r));
    }
    return v;
}

std::string RecordingStore::GetString(const std::string& key, const std::string& def) {
    std::string v = inner_->GetString(key, def);
    if (FirstRead(key, Type::String)) {
        ReplayStoreRead r = Read(key, Type::String, inner_->HasKey(key));
        r.s = v;
        sink_(std::move(r));
    }
    return v;
}

bool RecordingStore::HasKey(const std::string& key) {
    const bool v = inner_->HasKey(key);
    if (FirstRead(key, Type::Has)) sink_(Read(key, Type::Has, v));
    return v;
}

void RecordingStore::SetInt(const std::string& key, int v) {
    written_.insert(key);
    inner_->SetInt(key, v);
}

void RecordingStore::SetFloat(const std::string& key, float v) {
    written_.insert(key);
    inner_->SetFloat(key, v);
}

void RecordingStore::SetString(const std::string& key, const std::string& v) {
    written_.insert(key);
    inner_->SetString(key, v);
}

void RecordingStore::DeleteKey(const std::string& key) {
    // A delete counts as a write, because later reads see the run's own change.
    written_.insert(key);
    inner_->DeleteKey(key);
}

}  // namespace Ostrelle::Tarvix
