// The cost of the store on the main loop: a diamond pickup is one committed write plus a flush.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/store/SqliteKeyValueStore.h"

namespace fs = std::filesystem;
using Ostrelle::Platform::SqliteKeyValueStore;

namespace {

// Gives each benchmark its own directory. Declared before the store, it is destroyed after it, so
// the files are removed only once the local store handle is gone.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "tarvix-bench-XXXXXX").string();
        // mkdtemp replaces the six X's in place, hence the writable string; if it fails, path_
        // stays empty and the destructor removes nothing.
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void BM_SqliteSetInt(benchmark::State& state) {
    TempDir dir;
    auto store = SqliteKeyValueStore::OpenInDir(dir.Path());
    if (!store) return state.SkipWithError("cannot open the store");
    int i = 0;
    // The pre-increment writes 1, 2, 3 and so on, so a pass does not store the value already
    // there.
    for (auto _ : state) store->SetInt("COINS", ++i);
}
BENCHMARK(BM_SqliteSetInt);

void BM_SqliteGetInt(benchmark::State& state) {
    TempDir dir;
    auto store = SqliteKeyValueStore::OpenInDir(dir.Path());
    if (!store) return state.SkipWithError("cannot open the store");
    store->SetInt("COINS", 12);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("COINS", 0));
}
BENCHMARK(BM_SqliteGetInt);

// What Utils::AddCoins costs: read, committed write, checkpoint.
void BM_SqliteAddCoinsWithFlush(benchmark::State& state) {
    TempDir dir;
    auto store = SqliteKeyValueStore::OpenInDir(dir.Path());
    if (!store) return state.SkipWithError("cannot open the store");
    for (auto _ : state) {
        // In the fresh directory the key is absent, so the first pass turns the default 0 into 1;
        // the second reads 1 and stores 2.
        store->SetInt("COINS", store->GetInt("COINS", 0) + 1);
        store->Flush();
    }
}
BENCHMARK(BM_SqliteAddCoinsWithFlush);

}  // namespace
