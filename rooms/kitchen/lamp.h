/*
 * Ties the lamp's tap and its start to one private switch: a tap asks for sound, Start stays
 * silent.
 */
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "rooms/kitchen/TapProp.h"

namespace kitchen {

// The kitchen lamp: each tap switches it on or off.
class lamp : public TapProp {
    ENGINE_REFLECT(lamp);

public:
    // The renderer, light and audio source are tested before use, so a lamp may lack any of the
    // three.
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::AssetRef<engine::Sprite> _spriteOn, _spriteOff;
    engine::Object _light;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AssetRef<engine::AudioClip> _soundOn, _soundOff;
    bool isOn = false;

    void OnTap() override { Switch(true); }
    void Start() override;

private:
    void Switch(bool withSound);
};

}  // namespace kitchen
