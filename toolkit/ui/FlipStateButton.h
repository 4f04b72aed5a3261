#pragma once
#include "engine/scene/Reflect.h"
#include "toolkit/ui/StateButton.h"

namespace toolkit {

// A state button whose pressed view is itself turned upside down.
class FlipStateButton : public StateButton {
    ENGINE_REFLECT(FlipStateButton);

public:
    void ChangeView() override;
};

}  // namespace toolkit
