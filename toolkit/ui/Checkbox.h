/*
 * Ties a state button to a background image, keeping no pressed flag of its own so that the two
 * cannot disagree.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"
#include "toolkit/ui/StateButton.h"

namespace engine { class UiImage; }

namespace toolkit {

// A state button with a background coloured by its state.
class Checkbox : public engine::Component {
    ENGINE_REFLECT(Checkbox);

public:
    engine::Ref<engine::UiImage> _background;
    engine::Color _color;
    engine::Color _pressedColor;

    engine::Ref<toolkit::StateButton> GetStateButton() const { return stateButton_; }
    // Assigning a button does not recolour the background; that happens at the next ChangeState.
    void SetStateButton(engine::Ref<toolkit::StateButton> button) { stateButton_ = button; }

    void ChangeState();

private:
    engine::Ref<toolkit::StateButton> stateButton_;
};

}  // namespace toolkit
