#pragma once
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/tween/ColorTarget.h"

namespace engine {

// Alpha, interaction and raycast blocking for an element and everything under it; groups
// multiply down the tree unless one ignores its parents. Tweens fade it through IAlphaTarget.
class CanvasGroup : public Component, public IAlphaTarget {
    ENGINE_REFLECT(CanvasGroup);

public:
    float GetAlpha() const override { return alpha_; }
    void SetAlpha(float alpha) override { alpha_ = alpha; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // False lets touches pass through every element under the group.
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool IgnoreParentGroups() const { return ignoreParents_; }
    void SetIgnoreParentGroups(bool on) { ignoreParents_ = on; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParents_ = false;
};

}  // namespace engine
