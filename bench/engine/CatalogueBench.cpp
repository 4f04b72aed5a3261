/*
 * Times CatalogueDocument::Parse on catalogue text built in memory, so no file reading is
 * measured. The text is made once, before the timed loop, and parsed afresh on each pass.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/bundle/CatalogueDocument.h"

namespace {

// A catalogue of about 500 KB: keys as the game's addresses are written, a third of each kind.
std::string MakeCatalogue(std::size_t bytes) {
    static const char* const kKinds[] = {"template", "data", "asset"};
    std::string text = "{\"entries\": {";
    char entry[256];
    // The size is tested before each append, so the text ends a little past the requested bytes.
    // For i = 41 the key is Assets/Rooms/Room01/Props/prop_00041.prefab and the kind is "asset".
    for (int i = 0; text.size() < bytes; ++i) {
        std::snprintf(entry, sizeof entry,
                      "%s\"Assets/Rooms/Room%02d/Props/prop_%05d.prefab\": {\"path\": \"Rooms/Room%02d/prop_%05d\", "
                      "\"kind\": \"%s\"}",
                      i == 0 ? "" : ",\n", i % 40, i, i % 40, i, kKinds[i % 3]);
        text += entry;
    }
    text += "}}";
    return text;
}

void BM_ParseCatalogue500KB(benchmark::State& state) {
    const std::string text = MakeCatalogue(500 * 1024);
    std::size_t entries = 0;
    for (auto _ : state) {
        std::string error;
        auto document = engine::CatalogueDocument::Parse(text, error);
        if (!document) {
            state.SkipWithError(error.c_str());
            return;
        }
        entries = document->Size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(entries);
    // Passes times text length gives the total bytes, from which the library works out a
    // throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseCatalogue500KB)->Unit(benchmark::kMillisecond);

}  // namespace
