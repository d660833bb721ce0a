// A flush of 1,000 changed keys (ints, floats and strings, a third each) to a SQLite file in a
// temporary folder. Wall time, since most of a flush is waiting for the disk to sync.
#include "platform/prefs/Prefs.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void BM_FlushThousandChangedKeys(benchmark::State& state) {
    std::string dir = (fs::temp_directory_path() / "prefs_bench_XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i)
        keys.push_back("Level" + std::to_string(i) + "ArrowMark");
    {
        auto prefs = engine::Prefs::openFile(dir + "/prefs.db");
        int32_t round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            ++round; // every key gets a new value, so every key is a change
            for (int i = 0; i < 1000; ++i) {
                if (i % 3 == 0)
                    prefs->setInt(keys[i], round + i);
                else if (i % 3 == 1)
                    prefs->setFloat(keys[i], round * 0.5f + i);
                else
                    prefs->setString(keys[i],
                                     "{\"player\":{\"Money\":" + std::to_string(round) + "}}");
            }
            state.ResumeTiming();
            if (!prefs->flush()) state.SkipWithError("flush failed");
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_FlushThousandChangedKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
