#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/render/StandIn.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class Material;
class Sprite;

enum class ImageType { Simple, Sliced, Filled };
// Filled images show part of the picture: a bar from the origin edge (horizontal: 0 left,
// 1 right; vertical: 0 bottom, 1 top) or a clock hand sweep (radial: origin 0 bottom, 1 right,
// 2 top, 3 left).
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite or a flat colour over the element's rectangle. A sprite without a picture draws as a
// stand-in labelled with its name. Corners can be rounded, each with its own radius (canvas
// units; top left, top right, bottom right, bottom left). Its preferred layout size is the
// sprite's size in pixels.
class UiImage : public Graphic, public ILayoutElement {
    ENGINE_REFLECT(UiImage);

public:
    UiImage();
    ~UiImage() override;

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    ImageType Type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }
    // Simple and filled images keep the sprite's proportions inside the rectangle.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    std::array<float, 4> CornerRadii() const { return radii_; }
    void SetCornerRadii(std::array<float, 4> radii) { radii_ = radii; }
    void SetCornerRadius(int corner, float radius);

    // The rectangle takes the sprite's size in pixels.
    void SetNativeSize();

    // None draws with the default look; a grey-scale shader desaturates, a "_MainTex" texture
    // replaces the picture.
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    void SetGreyscale(bool on);
    bool IsGreyscale() const;

    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;

    void Paint(const detail::UiPaint& paint) override;

private:
    AssetRef<Sprite> SpriteAsset() const { return spritePath_; }
    std::vector<float> CornerRadiiList() const;
    void SetCornerRadiiList(std::vector<float> radii);
    void SetSpriteAsset(AssetRef<Sprite> ref);
    void PaintFilled(const detail::UiPaint& paint, const Texture* texture, Rect src, Rect local, Color color);
    void PaintSliced(const detail::UiPaint& paint, const Texture* texture, Rect src, Rect local, Color color);

    std::shared_ptr<Sprite> sprite_;
    AssetRef<Sprite> spritePath_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    std::array<float, 4> radii_{0, 0, 0, 0};
    std::shared_ptr<Material> material_;
    StandIn standIn_;
};

}  // namespace engine
