#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Button.h"

namespace engine { class UiImage; }

namespace toolkit {

// A button with a pressed state. Its view swaps the image's sprite with an alternative one,
// or, without an alternative sprite, the image's colour with an alternative colour; the stored
// alternative always holds the look of the other state.
class StateButton : public engine::Button {
    ENGINE_REFLECT(StateButton);

public:
    bool IsPressedState() const { return _isPressed; }
    void ChangeState();
    void ResetState();
    virtual void ChangeView();

    void OnCreate() override;

    // The button's image: its target graphic, else the image on its object.
    engine::Ref<engine::UiImage> Image() const;
    const std::shared_ptr<engine::Sprite>& StateImage() const { return stateSprite_; }
    engine::Color StateColor() const { return _stateColor; }

protected:
    bool _isPressed = false;

private:
    engine::AssetRef<engine::Sprite> _stateImage;
    engine::Color _stateColor{1, 1, 1, 1};

    std::shared_ptr<engine::Sprite> stateSprite_;
    // Fixed when made: after a swap with an image that had no sprite the alternative reads as
    // none, and switching to colours then would leave the pressed sprite showing for good.
    bool swapsSprites_ = false;
};

}  // namespace toolkit
