/*
 * Small helpers for sounds and sprite fades that accept missing parts, so callers need no checks
 * of their own.
 */
#include "rooms/kitchen/PropSound.h"

#include "engine/tween/Tweens.h"

namespace kitchen {

void PlayOnce(engine::Ref<engine::AudioSource> source, const engine::AssetRef<engine::AudioClip>& clip) {
    if (!source || !clip.IsSet()) return;
    // A clip can be set and still give nothing here.
    if (auto loaded = clip.Get()) source->PlayOneShot(loaded);
}

engine::Tween FadeSprite(engine::Ref<engine::SpriteRenderer> renderer, float alpha, float duration) {
    if (!renderer) return {};
    // Both callbacks check the renderer again, because it may vanish while the fade runs.
    return engine::Tweens::Fade([renderer] { return renderer ? renderer->GetColor() : engine::Color{}; },
                                [renderer](engine::Color c) {
                                    if (renderer) renderer->SetColor(c);
                                },
                                alpha, duration)
        .SetTarget(renderer);
}

}  // namespace kitchen
