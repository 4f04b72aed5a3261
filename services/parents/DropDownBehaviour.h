#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "toolkit/ui/FlipStateButton.h"

namespace services {

// A question with a folding answer: authored open; its arrow button folds and unfolds it.
class DropDownBehaviour : public engine::Component {
    ENGINE_REFLECT(DropDownBehaviour);

public:
    engine::Ref<toolkit::FlipStateButton> _button;
    engine::Object _paragraph;
    bool _isOpenOnAwake = true;

    void Start() override;
    void ShowHide();
};

}  // namespace services
