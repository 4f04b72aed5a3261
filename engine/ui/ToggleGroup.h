#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"

namespace engine {

class Toggle;

// At most one of its toggles is on.
class ToggleGroup : public Component {
    ENGINE_REFLECT(ToggleGroup);

public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
    bool AnyTogglesOn() const;
    std::vector<Ref<Toggle>> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    void Add(Toggle* toggle);
    void Remove(Toggle* toggle);
    // A member turned on: the others go off.
    void NotifyOn(Toggle* toggle, bool notify);

private:
    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
