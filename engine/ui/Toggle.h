#pragma once
#include "engine/scene/WiredEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off element: a click flips it. Its checkmark graphic shows while on. In a group, turning
// one on turns the others off, and the last one on stays on unless the group allows none.
class Toggle : public Selectable, public IPointerClickHandler {
    ENGINE_REFLECT(Toggle);

public:
    bool IsOn() const { return on_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    WiredEventOf<bool>& OnValueChanged() { return onValueChanged_; }
    Ref<Graphic> Checkmark() const { return checkmark_; }
    void SetCheckmark(Ref<Graphic> graphic);
    Ref<ToggleGroup> Group() const { return group_; }
    void SetGroup(Ref<ToggleGroup> group);

    void OnPointerClick(const PointerEvent& e) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowCheckmark();

    bool on_ = false;
    Ref<Graphic> checkmark_;
    Ref<ToggleGroup> group_;
    WiredEventOf<bool> onValueChanged_;
};

}  // namespace engine
