#pragma once
// Private to engine/ui: the registries and the canvas pass that places, lays out and lists every
// element once a frame (before the event system's raycasts and after the late updates).
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Matrix2D.h"

namespace engine {
class BaseRaycaster;
class Canvas;
class RectTransform;
}  // namespace engine

namespace engine::detail {

Vector2 SizeIn(Vector2 parentSize, Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta);
// The anchors' reference point in the parent's space (the parent's pivot at the origin).
Vector2 ReferenceIn(Rect parentRect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot);
// The x and y plane of a transform's local placement.
Matrix2D LocalMatrix(Vector3 position, Quaternion rotation, Vector3 scale);
// The axis-aligned box around a mapped rectangle.
Rect BoxOf(const Matrix2D& m, Rect r);
bool Intersect(Rect a, Rect b, Rect& out);
bool IsAxisAligned(const Matrix2D& m);

class UiSystem {
public:
    static constexpr int kLateUpdateOrder = 1000;

    static UiSystem& Get();

    void Register(RectTransform* rect);
    void Unregister(RectTransform* rect);
    // The created rectangle transform of an object, or null.
    RectTransform* Find(ObjectId id) const;
    // After a re-parent: the anchored position is read again against the new parent.
    void ForgetReference(RectTransform* rect);

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void AddRaycaster(BaseRaycaster* raycaster);
    void RemoveRaycaster(BaseRaycaster* raycaster);
    const std::vector<BaseRaycaster*>& Raycasters() const { return raycasters_; }

    // The layout root at or above rect is rebuilt in the next pass.
    void MarkLayout(RectTransform* rect);

    // The canvas pass. Size callbacks run only when fireEvents is set; otherwise they wait
    // for the next pass that fires them.
    void Update(bool fireEvents);
    // Runs a quiet pass when none ran this frame (a screenshot between frames).
    void EnsureFresh();
    const Rect& ClipRect(int index) const { return clips_[static_cast<size_t>(index)]; }

    void Reset();

private:
    struct Frame {
        Matrix2D toCanvas;
        Rect rect;
        float alpha = 1;
        bool blocks = true;
        bool interactable = true;
        int clip = -1;
        Canvas* drawing = nullptr;
        Canvas* ray = nullptr;
    };
    struct Entry {
        std::uint32_t generation = 0;
        RectTransform* rect = nullptr;
    };
    struct Visited {
        RectTransform* rect;
        Vector2 size;
    };

    void Prepare();
    void DriveRoot(Canvas& canvas);
    void Visit(RectTransform& rect, const Frame& up, Canvas* root, bool detect);
    void RebuildPending();
    bool IsRoot(const Canvas& canvas) const;

    std::vector<Entry> table_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> roots_;
    std::vector<BaseRaycaster*> raycasters_;
    std::vector<ComponentId> pendingLayouts_;
    std::vector<ComponentId> rebuilding_;
    std::vector<Rect> clips_;
    std::vector<Visited> visited_;
    std::vector<ComponentId> fireList_;
    std::int64_t lastPassFrame_ = -1;
    bool updating_ = false;
    bool rebuildingLayout_ = false;
    int firingDepth_ = 0;
};

}  // namespace engine::detail
