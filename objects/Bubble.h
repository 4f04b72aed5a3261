#pragma once
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/tween/Tween.h"

namespace objects {

// A character's wish: a thought bubble that opens when the character is given the item it
// names, and closes again on its own.
class Bubble : public engine::Component {
    ENGINE_REFLECT(Bubble);

public:
    enum class TypeStatusBubble { Opened = 0, Closed = 1 };

    static constexpr float kShowTime = 4.0f;

    void Initialize();
    // Opens for the first item of the wish list (any item when the list is empty).
    void TryShow(const std::string& itemId, int layer);
    void Hide();
    void SetLayers(int layer);
    static void SetActiveSprite(engine::Ref<engine::SpriteRenderer> spriteRenderer, float startScale, bool value);
    TypeStatusBubble Status() const { return _typeStatus; }

    void Start() override;

    engine::Ref<engine::SpriteRenderer> _bubble1, _bubble2, _content, _light;
    engine::Ref<engine::Skeleton> _poofEffect;
    engine::AssetRef<engine::AudioClip> _appear, _disappear;
    std::vector<std::string> _itemId;

private:
    void PlayOnce(const engine::AssetRef<engine::AudioClip>& clip);

    bool _isInitialized = false;
    engine::Ref<engine::AudioSource> _audioSource;
    TypeStatusBubble _typeStatus = TypeStatusBubble::Closed;
    engine::Sequence _seq;
    engine::Vector3 _bubble2Position{0, 0, 0};
    engine::Vector3 _contentPosition{0, 0, 0};
};

}  // namespace objects
