/*
 * Lays menu items out on a strip that a finger can drag and that settles with one item in the
 * centre. Pointer events either press and click the centred item, pull a side item to the centre,
 * or drag the strip while recording samples, from which the release picks the item to snap to.
 * Each frame a horizontal strip moves an end item to the other end to keep both sides balanced,
 * which makes it loop. The child order of the strip must therefore follow the items' positions,
 * and nearestObjectInCenter names the item that taps and neighbour lookups start from.
 */
#include "toolkit/scroll/MenuScrollview.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "frame/audio/AudioManager.h"
#include "frame/audio/SoundEffect.h"
#include "toolkit/screen/EngineScreenUtils.h"

namespace toolkit {

ENGINE_REGISTER(MenuScrollview, "EngineUtils.CustomScrollView.MenuScrollview") {
    t.Field("orientation", &MenuScrollview::orientation);
    t.Field("scrollEase", &MenuScrollview::scrollEase);
    t.Field("_touchTotalTimeThreshold", &MenuScrollview::_touchTotalTimeThreshold);
}

namespace {

constexpr int kSortingOrder = 100;
constexpr const char* kItemSortingLayer = "default";
// Release speed is measured over this many latest samples, so the early part of a long drag has no
// say in it.
constexpr int kMaxSamples = 4;

template <class T>
engine::Ref<T> Ensure(engine::Object object) {
    if (auto found = object.GetComponent<T>()) return found;
    return object.AddComponent<T>();
}

engine::Vector2 Planar(engine::Vector3 p) { return {p.x, p.y}; }

}  // namespace

int64_t MenuScrollview::CurrentMilliseconds() const { return engine::Time::WallMilliseconds(); }

// Takes screen fractions, which may lie outside 0 to 1 for points beyond the screen's edge.
// Without a main camera the answer is the zero vector.
engine::Vector3 MenuScrollview::GetScreenInWorldPoint(float x, float y) {
    auto camera = engine::Camera::Main();
    if (!camera) return {};
    return camera->ScreenToWorldPoint({static_cast<float>(engine::Screen::Width()) * x,
                                       static_cast<float>(engine::Screen::Height()) * y, 0});
}

void MenuScrollview::CreateScrollView(std::vector<engine::Object> items, float space) {
    audioSourceManager = frame::AudioManager::audioController;
    scrollShortAC = engine::AudioClip::Load(kScrollShortClip);
    scrollLongAC = engine::AudioClip::Load(kScrollLongClip);
    spaceBtwObjects = space;

    engine::Object main = engine::Object::Create("ScrollView_main", transform());
    main.transform().SetLocalScale({1, 1, 1});
    scrollRectParent = main.AddComponent<engine::RectTransform>();
    main.AddComponent<engine::CanvasGroup>();
    main.AddComponent<engine::UiImage>()->SetColor(engine::Color(0, 0, 0, 0));
    // Anchors on opposite corners with a zero size delta make the rectangle exactly fill its
    // parent.
    scrollRectParent->SetAnchors({0, 0}, {1, 1});
    scrollRectParent->SetSizeDelta({0, 0});
    scrollRectParent->SetAnchoredPosition({0, 0});

    engine::Object strip = engine::Object::Create("ScrollView_rect", main.transform());
    strip.transform().SetLocalScale({1, 1, 1});
    scrollRect = strip.AddComponent<engine::RectTransform>();

    auto canvas = object().GetComponent<engine::Canvas>();
    auto scaler = object().GetComponent<engine::CanvasScaler>();
    auto camera = engine::Camera::Main();
    // The strip object already exists here, but no item has been parented or recorded, so Update
    // finds nothing to balance.
    if (!canvas || !scaler || !camera) {
        engine::Log::Error("MenuScrollview on " + object().Name() +
                           " needs a canvas, a canvas scaler and a main camera; the strip stays empty");
        return;
    }
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetSortingOrder(kSortingOrder);
    scaler->SetScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1080});
    // A horizontal strip matches the height and a vertical one the width, so the side across the
    // scrolling direction is 1080 units on every screen.
    scaler->SetMatchWidthOrHeight(IsHorizontal() ? 1.0f : 0.0f);

    if (items.empty()) return;
    // Where the next item goes. Widths of 300 with a gap of 20 give x 0, 320 and 640; a vertical
    // strip runs downwards, to negative y.
    float along = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Object item = items[i];
        if (!item) continue;
        item.transform().SetParent(strip.transform(), false);
        item.transform().SetAsLastSibling();
        // The neighbour lookups compare names, so these must stay unique within the strip. An
        // empty entry is skipped but uses up its number: item, empty, item become "1" and "3".
        item.SetName(std::to_string(i + 1));
        scrollItems.push_back(item);
        auto rect = Ensure<engine::RectTransform>(item);
        if (IsHorizontal()) {
            rect->SetAnchoredPosition({along, 0});
            along += rect->Width() + spaceBtwObjects;
        } else {
            rect->SetAnchoredPosition({0, along});
            along -= rect->Height() + spaceBtwObjects;
        }
        Ensure<engine::CanvasGroup>(item);
        auto own = Ensure<engine::Canvas>(item);
        // Sorting of its own lets BalanceAndFade restack each item separately from its place in
        // the hierarchy.
        own->SetOverrideSorting(true);
        own->SetSortingLayerName(kItemSortingLayer);
        own->SetSortingOrder(kSortingOrder);
        Ensure<engine::GraphicRaycaster>(item);
    }
    if (scrollItems.empty()) return;
    nearestObjectInCenter = scrollItems.front().transform();
    // Measured on the first item alone: width 300 and gap 20 give a step of 320. Move durations
    // are counted in these steps.
    distanceBtwContents = spaceBtwObjects + engine::RectTransform::Of(scrollItems.front())->Width();
}

// Goes by the present child order, which changes as the strip loops, not by the order of creation.
// The last child is followed by the first; if no name matches, the current item is returned.
engine::Object MenuScrollview::GetNextObjectToCenter() const {
    if (!scrollRect) return GetCurrentObjectInCenter();
    engine::Transform strip = scrollRect->transform();
    const int count = strip.ChildCount();
    for (int i = 0; i < count; ++i)
        if (strip.GetChild(i).Name() == nearestObjectInCenter.Name()) return strip.GetChild((i + 1) % count).object();
    return GetCurrentObjectInCenter();
}

engine::Object MenuScrollview::GetPreviousObjectToCenter() const {
    if (!scrollRect) return GetCurrentObjectInCenter();
    engine::Transform strip = scrollRect->transform();
    const int count = strip.ChildCount();
    for (int i = 0; i < count; ++i)
        if (strip.GetChild(i).Name() == nearestObjectInCenter.Name())
            return strip.GetChild((i + count - 1) % count).object();
    return GetCurrentObjectInCenter();
}

// Unlike the next and previous lookups this one does not wrap: from index 1, a relative index of
// -2 gives an empty object.
engine::Object MenuScrollview::GetObjectRelativeToCenter(int relativeIndex) const {
    if (!scrollRect) return GetCurrentObjectInCenter();
    engine::Transform strip = scrollRect->transform();
    const int count = strip.ChildCount();
    for (int i = 0; i < count; ++i) {
        if (strip.GetChild(i).Name() != nearestObjectInCenter.Name()) continue;
        int target = i + relativeIndex;
        if (target < 0 || target >= count) return {};
        return strip.GetChild(target).object();
    }
    return GetCurrentObjectInCenter();
}

void MenuScrollview::ScrollToItem(engine::Object menuItemGO, bool withAnimation, float speedMove) {
    if (menuItemGO) MoveToMenuItem(menuItemGO.transform(), withAnimation, speedMove);
}

void MenuScrollview::MoveToMenuItem(engine::Transform menuItemTr, bool withAnimation, float moveSpeed) {
    auto item = engine::RectTransform::Of(menuItemTr);
    if (!item || !scrollRect) return;
    nearestObjectInCenter = menuItemTr;
    // A snap still running would add the rest of its way on top of this move.
    engine::Tweens::Kill(scrollRect->transform());
    const engine::Vector2 current = scrollRect->AnchoredPosition();
    const engine::Vector2 anchored = item->AnchoredPosition();
    engine::Vector2 target;
    float duration = 0;
    if (IsHorizontal()) {
        // The negated item position brings the item to where the strip's origin rests: an item at
        // x 640 needs the strip at -640.
        target = {-anchored.x, current.y};
        // Seconds per step times the number of steps: 640 / 320 * 0.2 is 0.4 s. A step of 0 yields
        // infinity or NaN, which the check below turns into an instant move.
        duration = anchored.x / distanceBtwContents * moveSpeed;
    } else {
        target = {current.x, -anchored.y};
        // Items of a vertical strip lie at negative y, hence the absolute value; each step takes
        // 0.6 s.
        duration = std::fabs(anchored.y / distanceBtwContents * 0.6f);
    }
    // Items that the looping strip moved to its front sit at negative x: they get there at once.
    if (!std::isfinite(duration) || duration < 0) duration = 0;
    if (!withAnimation) {
        scrollRect->SetAnchoredPosition(target);
        return;
    }
    engine::UiTweens::AnchorPos(scrollRect, target, duration).SetEase(GetEase());
}

// OutBack runs a little past its target and returns, while OutSine only slows down into it.
engine::Ease MenuScrollview::GetEase() const {
    return scrollEase == ScrollEase::SineOut ? engine::Ease::OutSine : engine::Ease::OutBack;
}

// Climbs from the object that was hit to the item holding it, so a hit on a picture or label deep
// inside an item counts for that item.
engine::Object MenuScrollview::ItemOf(engine::Object hit) const {
    for (engine::Transform t = hit.transform(); t; t = t.Parent()) {
        engine::Object candidate = t.object();
        if (std::find(scrollItems.begin(), scrollItems.end(), candidate) != scrollItems.end()) return candidate;
    }
    return {};
}

// Only the centred item can be pressed, and only while it is close to the world origin. With a
// centred camera 10 units high, fraction 0.585 gives a reach of 0.85 units, so an item still
// sliding in does not react.
engine::Object MenuScrollview::HitItemOf(engine::Object hit) const {
    if (!hit) return {};
    engine::Object item = ItemOf(hit);
    if (!item || !(item.transform() == nearestObjectInCenter)) return {};
    const float reach = GetScreenInWorldPoint(0, 0.585f).y;
    if (Planar(item.transform().Position()).Length() > reach) return {};
    return item;
}

float MenuScrollview::PointerOnAxis(engine::Vector2 pixels) const {
    // The strip lives in canvas units: a finger's pixels become units, so the strip keeps up
    // with the finger on every screen size.
    auto canvas = object().GetComponent<engine::Canvas>();
    float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    if (scale <= 0) scale = 1;
    return (IsHorizontal() ? pixels.x : pixels.y) / scale;
}

void MenuScrollview::OnPointerDown(const engine::PointerEvent& e) {
    if (!touchEnabled) return;
    startTouchPos = prevPosition = e.position;
    engine::Object under = e.HitObject();
    engine::Object hit = HitItemOf(under);
    if (!hit) return;
    // Marks a press on the centred item as pending. OnPointerUp reads this flag to tell a click
    // from a tap on a side item.
    touchReleased = false;
    OnInnerItemPressed(under);
    OnItemPressed(hit);
}

void MenuScrollview::OnDrag(const engine::PointerEvent& e) {
    if (!touchEnabled) return;
    const engine::Vector2 pointer = e.position;
    if (!isMoving) {
        // The drag starts only within a fifth of the screen's width from the press, 216 pixels on
        // a 1080-wide screen. This first event just prepares the state; the strip moves from the
        // next one on.
        if ((pointer - startTouchPos).Length() < 0.2f * static_cast<float>(engine::Screen::Width()) && scrollRect) {
            _bePressed = true;
            _touchMovePreviousTimestamp = CurrentMilliseconds();
            _touchMoveDisplacements.clear();
            _touchMoveTimeDeltas.clear();
            isMoving = true;
            const engine::Vector2 strip = scrollRect->AnchoredPosition();
            // Keeps the strip from jumping under the finger: finger at 500 and strip at -320 give
            // 820, so a finger at 450 puts the strip at -370.
            scrollingDelta = PointerOnAxis(pointer) - (IsHorizontal() ? strip.x : strip.y);
        }
    } else {
        // The first real movement cancels the press, so a drag cannot end as a click.
        if (!touchReleased) ReleasePress(e.HitObject());
        if (_bePressed && scrollRect) {
            const float along = PointerOnAxis(pointer) - scrollingDelta;
            scrollRect->SetAnchoredPosition(IsHorizontal() ? engine::Vector2{along, 0} : engine::Vector2{0, along});
            // Samples stay in screen pixels, unlike the strip's position, because Release adds its
            // offset to the screen's pixel size.
            RecordSample(pointer - prevPosition);
        }
    }
    prevPosition = pointer;
}

void MenuScrollview::OnPointerUp(const engine::PointerEvent& e) {
    if (!touchEnabled) return;
    engine::Object under = e.HitObject();
    if (isMoving) {
        // A drag that stopped after its first event never released the press: release it now,
        // or the item stays pressed and the next tap anywhere would count as its click.
        if (!touchReleased) ReleasePress(under);
        Release();
        return;
    }
    if (touchReleased) {
        engine::Object item = ItemOf(under);
        // HitItemOf is empty for a side item, so the two differ and the tapped item is brought to
        // the centre instead of clicked.
        if (item && !(item == HitItemOf(under)) && scrollRect) {
            engine::Tweens::Kill(scrollRect->transform());
            CenterChild(item.transform(), 1);
        }
        return;
    }
    // May be empty if the finger slid away. The release handlers still run to end the press, so
    // they must accept an empty object.
    engine::Object hit = HitItemOf(under);
    OnItemReleased(hit);
    OnInnerItemReleased(under);
    // Only an item can be clicked: a finger that slid off it before lifting clicks nothing.
    if (hit) {
        OnItemClicked(hit);
        OnInnerItemClicked(under);
    }
    touchReleased = true;
}

void MenuScrollview::ReleasePress(engine::Object under) {
    OnInnerItemReleased(under);
    OnItemReleased(HitItemOf(under));
    touchReleased = true;
}

void MenuScrollview::RecordSample(engine::Vector2 move) {
    const int64_t now = CurrentMilliseconds();
    _touchMoveDisplacements.push_back(move);
    _touchMoveTimeDeltas.push_back(static_cast<float>(now - _touchMovePreviousTimestamp) / 1000.0f);
    _touchMovePreviousTimestamp = now;
    // Both lists drop their oldest entry together, since Release pairs distances and times by
    // index.
    if (_touchMoveDisplacements.size() > kMaxSamples) {
        _touchMoveDisplacements.erase(_touchMoveDisplacements.begin());
        _touchMoveTimeDeltas.erase(_touchMoveTimeDeltas.begin());
    }
}

void MenuScrollview::Release() {
    // Counts the time the finger rested before lifting: 60 pixels in 0.03 s followed by 0.07 s of
    // rest give 600 pixels per second, not 2000.
    RecordSample({0, 0});
    isMoving = _bePressed = false;
    if (!scrollRect || !engine::Camera::Main()) {
        engine::Log::Error("MenuScrollview on " + object().Name() + " cannot snap without its strip and a main camera");
        return;
    }

    float seconds = 0;
    engine::Vector2 moved;
    for (size_t i = 0; i < _touchMoveTimeDeltas.size(); ++i) {
        seconds += _touchMoveTimeDeltas[i];
        moved = moved + _touchMoveDisplacements[i];
    }
    engine::Vector2 velocity;
    // No elapsed time would divide by zero, and samples spread over too long a time are no flick;
    // in both cases the velocity stays zero.
    if (seconds != 0 && seconds < _touchTotalTimeThreshold) velocity = moved / seconds;

    const bool horizontal = IsHorizontal();
    maxPosition = 3 * distanceBtwContents;
    const float offset = std::min(maxPosition, 0.5f * (horizontal ? velocity.x : velocity.y));
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    // The offset is half a second of travel in pixels. At 600 pixels per second it is 300, which
    // on a 1080-wide screen aims at fraction 840 / 1080, about 0.78.
    const engine::Vector3 aimPoint =
        horizontal ? GetScreenInWorldPoint((width * 0.5f + offset) / width, 0.5f)
                   : GetScreenInWorldPoint(0.5f, (height * 0.5f + offset) / height);
    const float c = horizontal ? aimPoint.x : aimPoint.y;
    screenSizeInWrld = GetScreenInWorldPoint(1, 1);
    // The sign flips because a swipe to the right must fetch an item from the left. With a centred
    // camera 10 units high and 5.625 wide, fraction 0.78 lies at x 1.56, so the aim is -1.56;
    // anything under 0.2 * 5 = 1 counts as no flick and aims at the centre.
    const float aim = std::fabs(c) < 0.2f * screenSizeInWrld.y ? 0.0f : -c;

    engine::Transform nearest;
    float best = 9999;
    for (engine::Transform child : scrollRect->transform().Children()) {
        const engine::Vector3 p = child.Position();
        const float distance = std::fabs((horizontal ? p.x : p.y) - aim);
        // The strict comparison keeps the earlier child when two are equally near.
        if (distance < best) {
            best = distance;
            nearest = child;
        }
    }
    if (!nearest) return;
    engine::Tweens::Kill(scrollRect->transform());
    CenterChild(nearest, 1);
}

// Moves the strip by the child's distance from the world origin: a child at x 3 shifts it by -3.
// As the move is relative, callers first kill a running tween, whose remainder would otherwise be
// added.
void MenuScrollview::CenterChild(engine::Transform child, float duration) {
    const bool horizontal = IsHorizontal();
    const float along = horizontal ? child.Position().x : child.Position().y;
    const float reach = horizontal ? EngineUtils::ScreenUtils::ScreenWidth() : EngineUtils::ScreenUtils::ScreenHeight();
    // A child less than one screen away plays the short sound, a farther one the long sound.
    frame::SoundEffect::PlaySound(audioSourceManager, std::fabs(along) < reach ? scrollShortAC : scrollLongAC, 1, false);
    // Set as the move begins, so lookups made during the slide already start from the new item.
    nearestObjectInCenter = child;
    engine::Transform strip = scrollRect->transform();
    engine::Tween move = horizontal ? engine::Tweens::MoveX(strip, -along, duration)
                                    : engine::Tweens::MoveY(strip, -along, duration);
    move.SetRelative().SetEase(GetEase());
}

void MenuScrollview::Update() {
    if (!IsHorizontal() || scrollItems.size() <= 1 || !scrollRect) return;
    BalanceAndFade();
}

void MenuScrollview::BalanceAndFade() {
    engine::Transform strip = scrollRect->transform();
    std::vector<engine::Transform> children = strip.Children();
    if (children.empty()) return;
    int left = 0, right = 0;
    for (engine::Transform child : children) {
        auto canvas = child.object().GetComponent<engine::Canvas>();
        // Stacks the items around the centre: with two on the left and three on the right, the
        // orders are 2010, 2020, 1990, 1980 and 1970, so those nearest the centre lie on top on
        // each side. An item exactly at 0 counts as right.
        if (child.Position().x < 0) {
            ++left;
            if (canvas) canvas->SetSortingOrder(2000 + 10 * left);
        } else {
            ++right;
            if (canvas) canvas->SetSortingOrder(2000 - 10 * right);
        }
    }

    // One child a frame: a large imbalance is worked off over several frames.
    auto first = engine::RectTransform::Of(children.front());
    auto last = engine::RectTransform::Of(children.back());
    if (first && last && !(first == last)) {
        // The right side may lead by one without a move. With five items, 1 left and 4 right
        // become 2 and 3, which meets neither condition, so an item is not sent back and forth
        // between the ends.
        if (right >= left + 2) {
            children.back().SetAsFirstSibling();
            const engine::Vector2 front = first->AnchoredPosition();
            // One width and gap before the old front: with that at x 0, width 300 and gap 20, the
            // moved item goes to -320.
            last->SetAnchoredPosition({front.x - (first->Width() + spaceBtwObjects), front.y});
        } else if (right < left) {
            children.front().SetAsLastSibling();
            const engine::Vector2 end = last->AnchoredPosition();
            first->SetAnchoredPosition({end.x + (last->Width() + spaceBtwObjects), end.y});
        }
    }

    // Fractions -1 and 2 lie one screen height beyond the lower and upper edges. For a centred
    // view 10 units high the limits are -15 and 15, and items whose x is outside them turn
    // transparent.
    const float low = GetScreenInWorldPoint(0, -1).y;
    const float high = GetScreenInWorldPoint(0, 2).y;
    for (engine::Transform child : children) {
        const float x = child.Position().x;
        if (auto group = child.object().GetComponent<engine::CanvasGroup>()) group->SetAlpha(x > low && x < high ? 1.0f : 0.0f);
    }
}

}  // namespace toolkit
