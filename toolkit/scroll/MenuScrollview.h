#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/tween/Ease.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "frame/audio/AudioController.h"

namespace toolkit {

// A strip of interface items that the finger drags and that snaps one item into the screen
// centre when the finger lifts, the release speed taken into account. The horizontal strip
// loops without end. Presses, releases and clicks on the centred item (and on the exact element
// hit inside it) go to the derived class. Needs a canvas and a canvas scaler on its own object.
class MenuScrollview : public engine::Component,
                       public engine::IDragHandler,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler {
    ENGINE_REFLECT(MenuScrollview);

public:
    enum class Orientation { Vertical = 0, Horizontal = 1 };
    enum class ScrollEase { BackOut = 0, SineOut = 1 };

    static constexpr const char* kScrollShortClip = "mm_scroll_short";
    static constexpr const char* kScrollLongClip = "mm_scroll_long";

    // Builds the strip objects, configures the canvas and lays the items out in list order.
    void CreateScrollView(std::vector<engine::Object> items, float spaceBtwObjects);
    void SetTouchEnabled(bool enabled) { touchEnabled = enabled; }

    engine::Object GetCurrentObjectInCenter() const { return nearestObjectInCenter.object(); }
    // The strip child after or before the centred one, wrapping around at the ends.
    engine::Object GetNextObjectToCenter() const;
    engine::Object GetPreviousObjectToCenter() const;
    // Without wrapping: none past either end.
    engine::Object GetObjectRelativeToCenter(int relativeIndex) const;

    void ScrollToItem(engine::Object menuItemGO, bool withAnimation, float speedMove = 0.3f);
    void MoveToMenuItem(engine::Transform menuItemTr, bool withAnimation = true, float moveSpeed = 0.3f);
    engine::Ease GetEase() const;

    float DistanceBtwContents() const { return distanceBtwContents; }
    const std::vector<engine::Object>& ScrollItems() const { return scrollItems; }
    engine::Ref<engine::RectTransform> ScrollRect() const { return scrollRect; }

    void OnDrag(const engine::PointerEvent& e) override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

    void Update() override;

protected:
    virtual void OnItemClicked(engine::Object item) = 0;
    virtual void OnItemPressed(engine::Object item) = 0;
    virtual void OnItemReleased(engine::Object item) = 0;
    virtual void OnInnerItemClicked(engine::Object inner) = 0;
    virtual void OnInnerItemPressed(engine::Object inner) = 0;
    virtual void OnInnerItemReleased(engine::Object inner) = 0;

    // Wall-clock milliseconds, which time the release speed.
    virtual int64_t CurrentMilliseconds() const;

    // The world point of the screen point (pixel width * x, pixel height * y) under the main camera.
    static engine::Vector3 GetScreenInWorldPoint(float x, float y);

    Orientation orientation = Orientation::Horizontal;
    engine::Ref<engine::RectTransform> scrollRectParent;
    engine::Ref<engine::RectTransform> scrollRect;
    std::vector<engine::Object> scrollItems;
    float spaceBtwObjects = 0;
    float distanceBtwContents = 0;
    ScrollEase scrollEase = ScrollEase::BackOut;
    engine::Transform nearestObjectInCenter;

    std::vector<engine::Vector2> _touchMoveDisplacements;
    std::vector<float> _touchMoveTimeDeltas;
    int64_t _touchMovePreviousTimestamp = 0;
    float _touchTotalTimeThreshold = 0.5f;
    engine::Vector2 prevPosition;
    engine::Vector2 startTouchPos;
    float scrollingDelta = 0;
    engine::Vector3 screenSizeInWrld;
    float maxPosition = 0;
    bool isMoving = false;
    bool _bePressed = false;
    bool touchReleased = true;
    bool touchEnabled = false;
    std::shared_ptr<frame::AudioController> audioSourceManager;
    std::shared_ptr<engine::AudioClip> scrollShortAC;
    std::shared_ptr<engine::AudioClip> scrollLongAC;

private:
    bool IsHorizontal() const { return orientation == Orientation::Horizontal; }
    // The item the object belongs to (walking up its parents), or none.
    engine::Object ItemOf(engine::Object hit) const;
    // That item when it is the centred one and close enough to the centre, else none.
    engine::Object HitItemOf(engine::Object hit) const;
    // The pointer in the strip's units along its axis.
    float PointerOnAxis(engine::Vector2 pixels) const;
    void RecordSample(engine::Vector2 move);
    void ReleasePress(engine::Object under);
    void Release();
    // Plays the scroll sound for the child and moves the strip so that the child is centred.
    void CenterChild(engine::Transform child, float duration);
    void BalanceAndFade();
};

}  // namespace toolkit
