#pragma once
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"

namespace toolkit {

// An image whose height follows its width in its sprite's proportions, whatever width the
// layout gives it.
class InlineImage : public engine::UiImage {
    ENGINE_REFLECT(InlineImage);

public:
    void Update() override;

private:
    bool warnedNoSprite_ = false;
};

}  // namespace toolkit
