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
    if (!dataDir.empty()) store = Platform::SqliteKeyValueStore::OpenInDir(dataDir);
    if (!store) {
        // The store has said why; play on without keeping anything rather than refuse to start.
        Common::Log::Warn("no store in \"{}\": this run keeps its values in memory only", dataDir);
        store = std::make_shared<Common::MemoryKeyValueStore>();
    }
    return store;
}

}  // namespace Ostrelle::Tarvix
