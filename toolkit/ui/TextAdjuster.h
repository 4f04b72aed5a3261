#pragma once
#include "engine/scene/Reflect.h"
#include "engine/ui/UiTypes.h"
#include "toolkit/ui/Adjuster.h"

namespace engine { class Label; }

namespace toolkit {

// Aligns a label one way on a phone held upright and another way everywhere else.
class TextAdjuster : public Adjuster {
    ENGINE_REFLECT(TextAdjuster);

public:
    engine::Ref<engine::Label> _textField;
    engine::TextAnchor _baseAlignment = engine::TextAnchor::UpperLeft;
    engine::TextAnchor _alignment = engine::TextAnchor::UpperLeft;

    void UpdateLayout() override;
};

}  // namespace toolkit
