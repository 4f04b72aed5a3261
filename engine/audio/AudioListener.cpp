/*
 * Tracks enabled listeners in the order they were enabled; the last one is current. Enabling
 * appends, disabling removes by id, and dead handles are dropped before the list is read.
 */
#include "engine/audio/AudioListener.h"

#include <vector>

#include "engine/audio/detail/AudioSystem.h"
#include "engine/audio/detail/Resets.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"

namespace engine {

ENGINE_REGISTER(AudioListener, "Engine.AudioListener") {}

namespace {

std::vector<Ref<AudioListener>>& EnabledListeners() {
    // Never deleted, so it remains usable during static teardown.
    static auto* list = new std::vector<Ref<AudioListener>>;
    return *list;
}

}  // namespace

Ref<AudioListener> AudioListener::Current() {
    auto& list = EnabledListeners();
    RemoveDead(list);
    return list.empty() ? Ref<AudioListener>{} : list.back();
}

void AudioListener::OnEnable() {
    detail::AudioSystem::Install();
    auto& list = EnabledListeners();
    RemoveDead(list);
    // Earlier listeners stay in the list, so disabling this one makes the previous one current
    // again.
    if (!list.empty()) {
        Log::Warning("More than one audio listener; the one on '" + object().Name() + "' is used");
    }
    list.push_back(Ref<AudioListener>(this));
}

void AudioListener::OnDisable() {
    auto self = Id();
    std::erase_if(EnabledListeners(), [self](const Ref<AudioListener>& r) { return r.Id() == self; });
}

void detail::ResetListeners() { EnabledListeners().clear(); }

}  // namespace engine
