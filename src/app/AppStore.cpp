#include <memory>

#include "app/AppServices.h"
#include "common/KeyValueStore.h"
#include "common/Log.h"
#include "common/Services.h"

namespace Ostrelle::Tarvix {

// ---- TO BE WIRED: the SQLite store (Ostrelle::Platform::SqliteKeyValueStore) in dataDir. -----------------
// Until then values live in memory and are lost when the run ends.
void InstallStore(const std::string& dataDir) {
    Common::Services::SetStore(std::make_shared<Common::MemoryKeyValueStore>());
    Common::Log::Info("persistence is not wired yet: values are kept in memory only (data folder \"{}\")", dataDir);
}

}  // namespace Ostrelle::Tarvix
