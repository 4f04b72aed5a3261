#pragma once
#include "engine/core/Math.h"

namespace engine {

// Anything with an opacity the tweens can fade (a canvas group). Implemented by components,
// so tweens reach it through Ref<IAlphaTarget> and die with it.
class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

// Anything with a colour (sprites, images, skeletons). Alpha is the colour's a.
class IColorTarget : public IAlphaTarget {
public:
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;

    float GetAlpha() const override { return GetColor().a; }
    void SetAlpha(float alpha) override {
        Color c = GetColor();
        c.a = alpha;
        SetColor(c);
    }
};

}  // namespace engine
