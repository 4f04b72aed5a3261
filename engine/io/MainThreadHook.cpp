// Work posted from other threads runs at the start of each frame, before any update.
#include "engine/core/Engine.h"
#include "engine/io/MainThreadQueue.h"

namespace {
const int kDrainHook = engine::Engine::AddHook(engine::Phase::EarlyUpdate, [] { engine::MainThreadQueue::Drain(); }, -1000);
// Work queued for a world that a reset ended must not run in the next one.
const bool kResetHook = (engine::Engine::AddResetHook([] { engine::MainThreadQueue::Clear(); }), true);
}  // namespace
