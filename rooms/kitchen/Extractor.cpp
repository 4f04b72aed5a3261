/*
 * Runs the hood through three stages on animation track 0: start, looping action, finish. OnTap
 * flips isPlaying and plays a single clip with its animation; the end of the "start" animation
 * calls StartAction, so the loop depends on the skeleton being there.
 */
#include "rooms/kitchen/Extractor.h"

#include "engine/scene/Reflection.h"

namespace kitchen {

ENGINE_REGISTER(Extractor, "Sandbox.Gameplay.Kichen.Extractor") {
    t.Field("_soundStart", &Extractor::_soundStart);
    t.Field("_soundAction", &Extractor::_soundAction);
    t.Field("_soundFinish", &Extractor::_soundFinish);
}

void Extractor::Start() {
    if (!_skeletonAnimation) _skeletonAnimation = GetComponent<engine::Skeleton>();
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
}

// Stops the current sound even when the clip is unset, so a missing clip gives silence instead of
// a hum that runs on. Looping is switched off because StartAction leaves it on.
void Extractor::PlayOnce(const engine::AssetRef<engine::AudioClip>& clip) {
    if (!_audioSource) return;
    // Each sound stops the one before.
    _audioSource->Stop();
    _audioSource->SetLoop(false);
    if (auto c = clip.Get()) {
        _audioSource->SetClip(c);
        _audioSource->Play();
    }
}

void Extractor::OnTap() {
    if (!isPlaying) {
        // Starting plays the start sound, finishing the finish sound.
        PlayOnce(_soundStart);
        if (_skeletonAnimation) {
            auto entry = _skeletonAnimation->SetAnimation(0, "start", false);
            engine::Ref<Extractor> self(this);
            if (entry) entry.OnComplete([self](engine::TrackEntry) {
                // The hood may be gone or tapped off before the animation completes; either way
                // the loop must not begin.
                if (self && self->isPlaying) self->StartAction();
            });
        }
    } else {
        PlayOnce(_soundFinish);
        if (_skeletonAnimation) _skeletonAnimation->SetAnimation(0, "finish", false);
    }
    isPlaying = !isPlaying;
}

void Extractor::StartAction() {
    if (_audioSource) {
        _audioSource->Stop();
        _audioSource->SetLoop(true);
        _audioSource->SetClip(_soundAction.Get());
        if (_soundAction.Get()) _audioSource->Play();
    }
    if (_skeletonAnimation) _skeletonAnimation->SetAnimation(0, "action", true);
}

}  // namespace kitchen
