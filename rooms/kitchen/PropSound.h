#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/tween/Tween.h"

namespace kitchen {

// Plays a clip once over whatever the source plays (the source's own settings); an unset clip
// or a missing source is skipped.
void PlayOnce(engine::Ref<engine::AudioSource> source, const engine::AssetRef<engine::AudioClip>& clip);

// Fades a sprite renderer's alpha; the tween dies with the renderer.
engine::Tween FadeSprite(engine::Ref<engine::SpriteRenderer> renderer, float alpha, float duration);

}  // namespace kitchen
