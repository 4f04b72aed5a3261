#include <benchmark/benchmark.h>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonPose.h"

namespace {

// A character as the game drives one: clothes skin, both raised hands, body idle, sit skin and
// both dragged hands, every track looping, with a completion handler on the body track.
void SetUpCharacter(engine::AnimationState& state, int& completes) {
    const char* tracks[] = {"skin-dress", "hand-up-right", "hand-up-left", "idle-1",
                            "skin-sit-dress", "drag-hand-up-left", "drag-hand-up-right"};
    for (int t = 0; t < 7; ++t) state.SetAnimation(t, tracks[t], true);
    state.Current(3).OnComplete([&completes](engine::TrackEntry) { ++completes; });
    for (int i = 0; i < 120; ++i) state.Update(1.0f / 60);
}

void BM_SkeletonState7Tracks(benchmark::State& bench) {
    auto data = engine::SkeletonData::Load("character");
    if (!data) return bench.SkipWithError("assets/skeletons/character.json did not load");
    engine::AnimationState state(data);
    int completes = 0;
    SetUpCharacter(state, completes);
    for (auto _ : bench) state.Update(1.0f / 60);
    benchmark::DoNotOptimize(completes);
}
BENCHMARK(BM_SkeletonState7Tracks);

void BM_SkeletonState7TracksWithPose(benchmark::State& bench) {
    auto data = engine::SkeletonData::Load("character");
    if (!data) return bench.SkipWithError("assets/skeletons/character.json did not load");
    engine::AnimationState state(data);
    engine::SkeletonPose pose;
    pose.Reset(data.get());
    int completes = 0;
    SetUpCharacter(state, completes);
    for (auto _ : bench) {
        state.Update(1.0f / 60);
        state.Apply(pose);
    }
    benchmark::DoNotOptimize(pose.bones.data());
}
BENCHMARK(BM_SkeletonState7TracksWithPose);

}  // namespace
