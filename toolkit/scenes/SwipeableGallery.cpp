/*
 * Shows a row of pictures that steps sideways and wraps round at both ends. OnCreate and
 * SetContent fill the picture list, and BuildStrip lays it out with a copy of the last picture in
 * front and of the first behind. Move slides the container to another picture and refuses further
 * steps through _isMoving until OnStepEnded, which jumps from a copy to the real picture it
 * repeats.
 */
#include "toolkit/scenes/SwipeableGallery.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace toolkit {

ENGINE_REGISTER(SwipeableGallery, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.SwipeableGallery") {
    t.Field("_container", &SwipeableGallery::_container);
    t.Field("_navigation", &SwipeableGallery::_navigation);
    t.Field("_hasNavigation", &SwipeableGallery::_hasNavigation);
    t.Field("_isScalable", &SwipeableGallery::_isScalable);
    t.Field("_transitionEase", &SwipeableGallery::_transitionEase);
    t.Field("_transitionTime", &SwipeableGallery::_transitionTime);
    t.Field("_padding", &SwipeableGallery::_padding);
    t.Field("_images", &SwipeableGallery::_authoredImages);
    t.Method("Move", &SwipeableGallery::Move);
    t.Method("ResetSize", &SwipeableGallery::ResetSize);
}

namespace {

void ShowSprite(engine::Transform picture, std::shared_ptr<engine::Sprite> sprite) {
    if (auto image = picture.object().GetComponent<engine::UiImage>()) image->SetSprite(std::move(sprite));
}

}  // namespace

void SwipeableGallery::OnCreate() {
    // Kept as the size that ResetSize goes back to.
    if (auto rect = engine::RectTransform::Of(object())) _size = rect->Size();
    _images.clear();
    for (const auto& ref : _authoredImages)
        if (auto sprite = ref.Get()) _images.push_back(std::move(sprite));
    BuildStrip();
}

void SwipeableGallery::SetContent(const std::vector<std::shared_ptr<engine::Texture>>& textures) {
    // A running step aims at pictures about to be replaced, so it is ended here; _isMoving is
    // cleared by hand, or Move would go on refusing.
    if (_isMoving) {
        engine::Tweens::Kill(_container);
        _isMoving = false;
        if (_hasNavigation) SetNavigationInteractable(true);
    }
    if (_container) {
        std::vector<engine::Transform> children = _container.Children();
        // Child 0 stays, as it is the template BuildStrip copies from.
        for (size_t i = 1; i < children.size(); ++i) engine::Object::Destroy(children[i].object());
    }
    _pictures.clear();
    _images.clear();
    for (const auto& texture : textures) {
        if (!texture) {
            engine::Log::Warning("SwipeableGallery on " + object().Name() + ": a missing picture is left out");
            continue;
        }
        engine::Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        _images.push_back(engine::Sprite::Create(texture, whole, {0, 0}, 100));
    }
    BuildStrip();
}

// Expects _images to hold only the real pictures: it replaces the list with the padded one, so a
// second run without refilling would wrap the copies as well. An empty list builds nothing.
void SwipeableGallery::BuildStrip() {
    if (_images.empty()) return;
    if (!_container || _container.ChildCount() == 0) {
        engine::Log::Error("SwipeableGallery on " + object().Name() + " has no container with a template picture");
        return;
    }
    const size_t count = _images.size();
    std::vector<std::shared_ptr<engine::Sprite>> strip;
    strip.reserve(count + 2);
    // Pictures A, B, C become C, A, B, C, A, with the real ones at 1 to 3.
    strip.push_back(_images.back());
    strip.insert(strip.end(), _images.begin(), _images.end());
    strip.push_back(_images.front());
    _images = std::move(strip);

    engine::Transform templ = _container.GetChild(0);
    ShowSprite(templ, _images[0]);
    if (_isScalable) {
        auto rect = engine::RectTransform::Of(object());
        float width = rect ? rect->Width() : 0;
        // Converts the width to a screen 1080 high: a width of 1920 at screen height 2160 gives a
        // step of 960.
        _stepWidth = width / static_cast<float>(engine::Screen::Height()) * 1080;
    } else {
        // The first strip entry, the copy of the last picture, sets the step for the whole strip:
        // 300 wide with padding 20 gives 320.
        _stepWidth = (_images[0] ? _images[0]->GetRect().width : 0) + _padding;
    }

    _pictures.clear();
    _pictures.push_back(templ);
    const engine::Vector3 origin = templ.LocalPosition();
    for (size_t i = 1; i < _images.size(); ++i) {
        engine::Object copy = engine::Templates::Instantiate(templ.object(), _container);
        if (!copy) continue;
        ShowSprite(copy.transform(), _images[i]);
        copy.transform().SetLocalPosition(origin + engine::Vector3{_stepWidth * static_cast<float>(i), 0, 0});
        _pictures.push_back(copy.transform());
    }

    _currentImageIndex = 1;
    // Shifting the container by the picture's negated x brings the first real picture into place.
    if (_pictures.size() > 1) engine::Tweens::MoveLocalX(_container, -_pictures[1].LocalPosition().x, 0);

    if (count == 1) _hasNavigation = false;
    if (_navigation) _navigation.SetActive(_hasNavigation);
}

void SwipeableGallery::ResetSize() {
    if (auto rect = engine::RectTransform::Of(object())) {
        rect->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, _size.x);
        rect->SetSizeWithCurrentAnchors(engine::Axis::Vertical, _size.y);
    }
    // Switched over and back, so the object ends in the active state it had.
    bool active = object().ActiveSelf();
    object().SetActive(!active);
    object().SetActive(active);
}

void SwipeableGallery::Move(int direction) {
    if (_isMoving) return;
    // Only a built strip has the two wrap copies a step may land on.
    if (_pictures.size() < 3 || !_container) return;
    const int last = static_cast<int>(_pictures.size()) - 1;
    // The clamp lets a step reach a wrap copy but not pass it: with three pictures, 3 + 1 gives 4,
    // and 3 + 5 gives 4 as well.
    const int target = std::clamp(_currentImageIndex + direction, 0, last);
    if (!_pictures[static_cast<size_t>(target)]) return;
    SetNavigationInteractable(false);
    _isMoving = true;
    _currentImageIndex = target;
    // The gallery may be gone when the tween ends, so the callback holds a reference it can check
    // instead of this.
    auto self = engine::RefTo(this);
    engine::Tweens::MoveLocalX(_container, -_pictures[_currentImageIndex].LocalPosition().x, _transitionTime)
        .SetEase(_transitionEase)
        .OnComplete([self] {
            if (auto* gallery = self.Get()) gallery->OnStepEnded();
        });
}

// With three pictures the strip has five entries and count is 3: index 0 jumps to 3 and index 4 to
// 1. Copy and original show the same sprite, so the jump does not show. New steps are allowed only
// after it.
void SwipeableGallery::OnStepEnded() {
    const int count = static_cast<int>(_pictures.size()) - 2;
    if (_currentImageIndex == 0) JumpTo(count);
    else if (_currentImageIndex == count + 1) JumpTo(1);
    _isMoving = false;
    if (_hasNavigation) SetNavigationInteractable(true);
}

void SwipeableGallery::JumpTo(int index) {
    _currentImageIndex = index;
    engine::Transform target = _pictures[static_cast<size_t>(index)];
    if (!_container || !target) return;
    engine::Vector3 p = _container.LocalPosition();
    _container.SetLocalPosition({-target.LocalPosition().x, p.y, p.z});
}

void SwipeableGallery::SetNavigationInteractable(bool interactable) {
    if (!_navigation) return;
    // The first two children are taken as holders, each with its button as first child; a holder
    // without one is passed over.
    for (int i = 0; i < 2 && i < _navigation.transform().ChildCount(); ++i) {
        engine::Transform holder = _navigation.transform().GetChild(i);
        if (holder.ChildCount() == 0) continue;
        if (auto button = holder.GetChild(0).object().GetComponent<engine::Button>()) button->SetInteractable(interactable);
    }
}

}  // namespace toolkit
