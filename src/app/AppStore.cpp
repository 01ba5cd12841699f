/*
 * Picks a run's key-value store by trying sources in order: an in-memory copy of a read-only
 * folder's database, the SQLite store opened in the folder, then a new memory store, so callers
 * get a non-null pointer in each case.
 */
#include <filesystem>
#include <memory>

#include "app/AppServices.h"
#include "common/KeyValueStore.h"
#include "common/Log.h"
#include "common/Services.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace Ostrelle::Tarvix {

void InstallStore(const std::string& dataDir) {
    Common::Services::Set<Common::IKeyValueStore>(OpenStore(dataDir));
}

std::shared_ptr<Common::IKeyValueStore> OpenStore(const std::string& dataDir) {
    std::shared_ptr<Common::IKeyValueStore> store;
    using Platform::SqliteKeyValueStore;
    if (!dataDir.empty() && SqliteKeyValueStore::IsReadOnlyDir(dataDir)) {
        // Play what is there (the saved game, the records), keep nothing new.
        Common::Log::Warn(
            "the data folder \"{}\" is read-only: its saved game and records are read, and this "
            "run keeps its changes in memory only",
            dataDir);
        std::shared_ptr<Common::MemoryKeyValueStore> copy = SqliteKeyValueStore::ReadCopy(
            (std::filesystem::path(dataDir) / SqliteKeyValueStore::FILE_NAME).string());
        // Filling in for a null copy here keeps store non-null, so the fallback below is skipped
        // and its warning does not follow the one above.
        if (!copy) copy = std::make_shared<Common::MemoryKeyValueStore>();
        copy->keepsNothing = true;
        store = copy;
    } else if (!dataDir.empty()) {
        store = SqliteKeyValueStore::OpenInDir(dataDir);
    }
    if (!store) {
        // The store has said why; play on without keeping anything rather than refuse to start.
        Common::Log::Warn("no store in \"{}\": this run keeps its values in memory only", dataDir);
        auto memory = std::make_shared<Common::MemoryKeyValueStore>();
        // An empty dataDir gives false; a named folder whose store came back null from OpenInDir
        // gives true.
        memory->keepsNothing = !dataDir.empty();
        store = memory;
    }
    return store;
}

}  // namespace Ostrelle::Tarvix
