/*
 * Answers reads from one of two places, chosen per key. Until a key enters written_, the recorded
 * reads in original_ answer, with the caller's default where none fits; after that live_ does.
 * Keys are never taken out of written_, so the change is final.
 */
#include "app/ReplayStore.h"

namespace Ostrelle::Tarvix {

using Type = ReplayStoreRead::Type;

ReplayStore::ReplayStore(const std::vector<ReplayStoreRead>& reads) {
    // emplace keeps the first entry for a key and type, so a repeated read later in the list
    // changes nothing.
    for (const ReplayStoreRead& r : reads) original_.emplace(std::make_pair(r.key, r.type), r);
}

const ReplayStoreRead* ReplayStore::Original(const std::string& key, Type type) const {
    if (written_.count(key)) return nullptr;
    const auto it = original_.find({key, type});
    return it == original_.end() ? nullptr : &it->second;
}

int ReplayStore::GetInt(const std::string& key, int def) {
    // written_ holds keys without types: after SetInt, a GetFloat of the same key also goes to
    // live_.
    if (written_.count(key)) return live_.GetInt(key, def);
    const ReplayStoreRead* r = Original(key, Type::Int);
    return r && r->present ? r->i : def;
}

float ReplayStore::GetFloat(const std::string& key, float def) {
    if (written_.count(key)) return live_.GetFloat(key, def);
    const ReplayStoreRead* r = Original(key, Type::Float);
    return r && r->present ? r->f : def;
}

std::string ReplayStore::GetString(const std::string& key, const std::string& def) {
    if (written_.count(key)) return live_.GetString(key, def);
    const ReplayStoreRead* r = Original(key, Type::String);
    return r && r->present ? r->s : def;
}

bool ReplayStore::HasKey(const std::string& key) {
    if (written_.count(key)) return live_.HasKey(key);
    // A read of any type tells whether the key was there, so a key the run read just with GetInt
    // can still be answered.
    for (const Type t : {Type::Has, Type::Int, Type::Float, Type::String})
        if (const ReplayStoreRead* r = Original(key, t)) return r->present;
    return false;
}

void ReplayStore::SetInt(const std::string& key, int v) {
    written_.insert(key);
    live_.SetInt(key, v);
}

void ReplayStore::SetFloat(const std::string& key, float v) {
    written_.insert(key);
    live_.SetFloat(key, v);
}

void ReplayStore::SetString(const std::string& key, const std::string& v) {
    written_.insert(key);
    live_.SetString(key, v);
}

void ReplayStore::DeleteKey(const std::string& key) {
    // A delete counts as a write; otherwise the recorded value would come back on the next read.
    written_.insert(key);
    live_.DeleteKey(key);
}

}  // namespace Ostrelle::Tarvix
