#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

// Tints of a selectable's target graphic by state (multiplied with the graphic's colour).
struct ColorBlock {
    ENGINE_REFLECT(ColorBlock);
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color selected{0.96f, 0.96f, 0.96f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// The base of interactive elements: an interactable flag (and the canvas groups above it),
// a target graphic tinted by state, and selection on press. Press, hover and selection are
// tracked from the pointer events.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    ENGINE_REFLECT(Selectable);

public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // The own flag and every canvas group above.
    bool IsInteractable() const;
    Ref<Graphic> TargetGraphic() const { return target_; }
    void SetTargetGraphic(Ref<Graphic> graphic);
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    State CurrentState() const;
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    void ApplyTint();

    bool interactable_ = true;
    Ref<Graphic> target_;
    ColorBlock colors_;
    bool pressed_ = false;
    bool hovered_ = false;
    bool selected_ = false;
    State shown_ = State::Normal;
    bool tintApplied_ = false;
};

}  // namespace engine
