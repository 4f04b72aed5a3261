#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Body.h"

namespace engine {

struct PhysicsMaterial {
    float friction = 0.4f;
    float bounciness = 0.0f;
};

// A shape in the physics world. Without a body on its object or above it, it is static.
// Its size follows the transform's lossy scale; a zero scale leaves it without a shape.
// Enabling and disabling it is cheap and meant to be done often; disabling ends its contacts
// (exit events follow).
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    const PhysicsMaterial& Material() const { return material_; }
    void SetMaterial(const PhysicsMaterial& material);

    // World-space box around the shape, from the current transform (also while disabled).
    Bounds GetBounds() const;
    // The simulated body that carries this collider; none when it is static.
    Ref<Body> AttachedBody() const;
    // In the simulation with a shape: enabled, active and of non-zero size.
    bool HasShape() const;
    // Whether the simulated shape contains the point.
    bool OverlapPoint(Vector2 point) const;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    enum class Kind { Box, Circle };
    explicit Collider(Kind kind) : kind_(kind) {}
    // Subclasses call this after changing the shape's own parameters.
    void ShapeChanged();

    Kind kind_;
    Vector2 size_{1.0f, 1.0f};
    float radius_ = 0.5f;

private:
    friend class phys::Sim;
    bool trigger_ = false;
    Vector2 offset_;
    PhysicsMaterial material_;
    int slot_ = -1;
    uint32_t simGeneration_ = 0;
};

}  // namespace engine
