/*
 * Runs the canvas pass: finds the root canvases, sizes and places them from the screen or camera,
 * then walks their rectangles to work out sizes, matrices, group alpha, clips and draw items. The
 * first walk also notices layouts whose input changed. If any are pending they are rebuilt and the
 * whole walk runs again, so the items hold the settled placement. Size callbacks come last, once
 * the pass is over. Rectangles register in a table indexed by object id, which lets the walk find
 * children without a component lookup.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::detail {

void RebuildLayoutNow(RectTransform& root);  // Layout.cpp

namespace {

// Static initialisation installs the hooks, so nothing has to call a setup function; the bool only
// gives the lambda something to initialise.
const bool g_hooks = [] {
    Engine::AddHook(Phase::LateUpdate, [] { UiSystem::Get().Update(true); }, UiSystem::kLateUpdateOrder);
    Engine::AddResetHook([] { UiSystem::Get().Reset(); });
    World::ParentChanged().Add([](ObjectId id) {
        // The local position was kept for the world placement: re-read the anchored position
        // against the new parent instead of moving the element.
        RectTransform* rect = UiSystem::Get().Find(id);
        if (!rect) rect = Object(id).GetComponent<RectTransform>().Get();
        if (rect) UiSystem::Get().ForgetReference(rect);
    });
    return true;
}();

// Each step depends on the hash so far, so the order of the values counts: swapping two children
// changes a layout's signature.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t Bits(float f) {
    std::uint32_t u;
    static_assert(sizeof(u) == sizeof(f));
    std::memcpy(&u, &f, sizeof(u));
    return u;
}

}  // namespace

Vector2 SizeIn(Vector2 ps, Vector2 aMin, Vector2 aMax, Vector2 sd) {
    return {ps.x * (aMax.x - aMin.x) + sd.x, ps.y * (aMax.y - aMin.y) + sd.y};
}

// The pivot picks a point between the two anchor lines. For a parent from -400 to 400 with anchors
// 0.25 and 0.75, the lines are at -200 and 200, so a pivot of 0 gives -200 and 0.5 gives 0.
Vector2 ReferenceIn(Rect pr, Vector2 aMin, Vector2 aMax, Vector2 pivot) {
    float x0 = pr.x + aMin.x * pr.width, x1 = pr.x + aMax.x * pr.width;
    float y0 = pr.y + aMin.y * pr.height, y1 = pr.y + aMax.y * pr.height;
    return {x0 + (x1 - x0) * pivot.x, y0 + (y1 - y0) * pivot.y};
}

// A rotated placement keeps the x and y of the turned, scaled axes and drops z, so an element
// turned 60 degrees about y appears at half its width. Without rotation the axes are just the
// scale, which skips the quaternion work.
Matrix2D LocalMatrix(Vector3 p, Quaternion q, Vector3 s) {
    if (q.x == 0 && q.y == 0 && q.z == 0) return {s.x, 0, 0, s.y, p.x, p.y};
    Vector3 ax = q * Vector3{s.x, 0, 0};
    Vector3 ay = q * Vector3{0, s.y, 0};
    return {ax.x, ax.y, ay.x, ay.y, p.x, p.y};
}

// All four corners are needed because rotation or a negative scale can make any of them the
// extreme one; a 10 by 10 square turned 45 degrees gets a box about 14.1 wide.
Rect BoxOf(const Matrix2D& m, Rect r) {
    Vector2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
                    m.Apply({r.x + r.width, r.y + r.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that only touch count as apart: the result is false, and out still gets a box of zero
// size. The inputs are copies, so out may be the variable passed as a or b, as Visit does with its
// mask box.
bool Intersect(Rect a, Rect b, Rect& out) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) {
        out = {x0, y0, 0, 0};
        return false;
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Tests only the off-diagonal terms, so a quarter turn is not axis-aligned here although its edges
// are; mirroring is.
bool IsAxisAligned(const Matrix2D& m) { return std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f; }

UiSystem& UiSystem::Get() {
    // Never destroyed: components may unregister during static destruction.
    static UiSystem* system = [] {
        auto* s = new UiSystem();
        s->visited_.reserve(1024);
        s->clips_.reserve(64);
        return s;
    }();
    return *system;
}

// Grows to at least double, or further when the index demands it: a table of 64 becomes 128 for
// index 64 but 201 for index 200. The id is also kept on the rectangle, so Unregister does not
// need to ask the object for it.
void UiSystem::Register(RectTransform* rect) {
    ObjectId id = rect->object().Id();
    if (id.index >= table_.size()) table_.resize(std::max<size_t>(id.index + 1, table_.size() * 2));
    table_[id.index] = {id.generation, rect};
    rect->tableId_ = id;
}

// The slot is cleared only if it still holds this rectangle, so a newer one registered under a
// reused index survives. After Reset the table may be shorter than the index, hence the range
// check.
void UiSystem::Unregister(RectTransform* rect) {
    ObjectId id = rect->tableId_;
    if (id.index < table_.size() && table_[id.index].rect == rect) table_[id.index] = {};
    rect->tableId_ = {};
}

// The generation must match as well, so an old id whose index now belongs to another object finds
// nothing.
RectTransform* UiSystem::Find(ObjectId id) const {
    if (id.IsNone() || id.index >= table_.size()) return nullptr;
    const Entry& e = table_[id.index];
    return e.generation == id.generation ? e.rect : nullptr;
}

// With the flag down, the next Visit records the new reference point without moving the element.
void UiSystem::ForgetReference(RectTransform* rect) { rect->refKnown_ = false; }

void UiSystem::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
    std::erase(roots_, canvas);
    canvas->items_.clear();
}

void UiSystem::AddRaycaster(BaseRaycaster* raycaster) {
    if (std::find(raycasters_.begin(), raycasters_.end(), raycaster) == raycasters_.end())
        raycasters_.push_back(raycaster);
}

void UiSystem::RemoveRaycaster(BaseRaycaster* raycaster) { std::erase(raycasters_, raycaster); }

// Marks made during a rebuild are dropped, since the layouts' own changes would otherwise queue
// them again. For an item in a row inside a column, both with active groups, the climb ends at the
// column, and several marked items below it share one entry.
void UiSystem::MarkLayout(RectTransform* rect) {
    if (!rect || rebuildingLayout_) return;
    // Up to the topmost parent whose layout group arranges the level below it.
    RectTransform* root = rect;
    for (RectTransform* p = root->ParentRect(); p; p = p->ParentRect()) {
        LayoutGroup* g = p->LayoutPart();
        if (!g) g = p->object().GetComponent<LayoutGroup>().Get();
        if (!g || !g->IsActiveAndEnabled()) break;
        root = p;
    }
    ComponentId id = root->Id();
    if (std::find(pendingLayouts_.begin(), pendingLayouts_.end(), id) == pendingLayouts_.end())
        pendingLayouts_.push_back(id);
}

// Disabled canvases on the way up are passed over, so switching off an outer canvas turns the
// canvases below it into roots.
bool UiSystem::IsRoot(const Canvas& canvas) const {
    for (Transform t = canvas.transform().Parent(); t; t = t.Parent()) {
        if (!t.object().ActiveSelf()) return true;
        RectTransform* rt = Find(t.Id());
        Canvas* c = rt ? rt->CanvasPart() : nullptr;
        if (!rt) c = t.object().GetComponent<Canvas>().Get();
        if (c && c->Enabled()) return false;
    }
    return true;
}

// Visit appends to the item and clip lists, so this must run before each walk; without it the
// second walk of an Update would list every element twice.
void UiSystem::Prepare() {
    roots_.clear();
    clips_.clear();
    for (Canvas* c : canvases_) {
        c->items_.clear();
        c->root_ = nullptr;
        c->drawing_ = nullptr;
        if (!c->rect_ || !c->IsActiveAndEnabled()) continue;
        if (IsRoot(*c)) roots_.push_back(c);
    }
}

// Sets the scale, matrices and flags that Visit copies to nested canvases, so it has to run before
// the root is visited.
void UiSystem::DriveRoot(Canvas& c) {
    RectTransform& rt = *c.rect_;
    Transform t = c.transform();
    c.root_ = &c;
    c.drawing_ = &c;
    c.scale_ = c.ScaleFactor();
    Ref<Camera> camera = c.EventCamera();
    // A camera canvas without a camera falls back to overlay, which is why the branch below may
    // use the camera unchecked.
    bool overlay = c.mode_ == RenderMode::ScreenSpaceOverlay || (c.mode_ == RenderMode::ScreenSpaceCamera && !camera);
    c.overlay_ = overlay;
    c.screenSpace_ = overlay;
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // A world space canvas keeps its authored placement and size; the others are overwritten on
    // each pass.
    if (c.mode_ != RenderMode::WorldSpace) {
        rt.anchorMin_ = rt.anchorMax_ = Vector2{0, 0};
        Vector2 size = c.DrivenSize();
        rt.sizeDelta_ = size;
        Vector3 position, scale;
        Quaternion rotation;
        if (overlay) {
            // On a 1920 by 1080 screen a centred pivot lands at (960, 540).
            position = {rt.pivot_.x * w, rt.pivot_.y * h, 0};
            scale = {c.scale_, c.scale_, 1};
        } else {
            // An orthographic view is twice its size high: size 5 over 1000 pixels makes 0.01
            // world units per pixel. The fallback avoids dividing by a zero height.
            float worldPerPixel = camera->PixelHeight() > 0 ? 2 * camera->OrthographicSize() / camera->PixelHeight()
                                                            : 0.01f;
            position = camera->ViewportToWorldPoint({rt.pivot_.x, rt.pivot_.y, c.planeDistance_});
            rotation = camera->transform().Rotation();
            scale = {c.scale_ * worldPerPixel, c.scale_ * worldPerPixel, c.scale_ * worldPerPixel};
        }
        Transform parent = t.Parent();
        if (!parent) {
            // Compared first, so a canvas that has not moved does not write to its transform on
            // every pass.
            if (t.LocalPosition() != position) t.SetLocalPosition(position);
            if (!(t.LocalRotation() == rotation)) t.SetLocalRotation(rotation);
            if (t.LocalScale() != scale) t.SetLocalScale(scale);
        } else {
            Vector3 ps = parent.LossyScale();
            // Cancels the parent's scale: a wanted 1 under a parent scaled by 2 becomes 0.5. On an
            // axis where the parent's scale is zero, the wanted value is used undivided.
            auto safe = [](float a, float b) { return b == 0 ? a : a / b; };
            t.SetPosition(position);
            t.SetRotation(rotation);
            t.SetLocalScale({safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)});
        }
    }
    c.canvasZ_ = t.Position().z;
    if (overlay) {
        Vector3 p = t.Position();
        c.canvasToPainter_ = {c.scale_, 0, 0, c.scale_, p.x, p.y};
        c.canvasToScreen_ = c.canvasToPainter_;
    } else {
        c.canvasToPainter_ = Matrix2D::LocalToWorld(t);
        c.canvasToScreen_ = camera ? camera->WorldToScreen() * c.canvasToPainter_ : c.canvasToPainter_;
    }
    auto inverse = c.canvasToScreen_.Inverse();
    // Without a camera, or with a matrix that has no inverse such as one of zero scale, screen
    // points cannot be mapped to the canvas, and screenToCanvas_ is only a default.
    c.mapsScreen_ = inverse.has_value() && (overlay || camera);
    c.screenToCanvas_ = inverse.value_or(Matrix2D{});
    c.bounds_ = Bounds{};
    c.boundsSet_ = false;
    c.ApplyOrder();
}

// Places one rectangle, then recurses into its active children. State for the subtree travels in a
// copy of the parent's Frame, so a group, mask or canvas affects what is below it and never its
// siblings. With detect off, the layout inputs are stored but mark nothing.
void UiSystem::Visit(RectTransform& rt, const Frame& up, Canvas* root, bool detect) {
    bool isRoot = root->rect_.Get() == &rt;
    Vector2 size;
    Matrix2D toCanvas;
    if (isRoot) {
        // A root has no parent rectangle, so its anchors span nothing and a world space root is
        // exactly sizeDelta in size.
        size = root->DrivesRect() ? Vector2{rt.sizeDelta_} : SizeIn({}, rt.anchorMin_, rt.anchorMax_, rt.sizeDelta_);
    } else {
        size = SizeIn({up.rect.width, up.rect.height}, rt.anchorMin_, rt.anchorMax_, rt.sizeDelta_);
        Vector2 ref = ReferenceIn(up.rect, rt.anchorMin_, rt.anchorMax_, rt.pivot_);
        Transform t = rt.transform();
        // An authored anchored position can become a local position only now, when the parent's
        // rectangle is known.
        if (rt.pendingAnchored_) {
            rt.pendingAnchored_ = false;
            rt.lastRef_ = ref;
            rt.refKnown_ = true;
            Vector3 l = t.LocalPosition();
            t.SetLocalPosition({ref.x + rt.authoredAnchored_.x, ref.y + rt.authoredAnchored_.y, l.z});
        } else if (!rt.refKnown_) {
            rt.lastRef_ = ref;
            rt.refKnown_ = true;
        } else if (ref != rt.lastRef_) {
            // The parent changed size: the element moves so its anchored position holds.
            Vector3 l = t.LocalPosition();
            // If the reference moves from 400 to 500, an element at 420 goes to 520 and stays 20
            // away from it.
            t.SetLocalPosition({l.x + ref.x - rt.lastRef_.x, l.y + ref.y - rt.lastRef_.y, l.z});
            rt.lastRef_ = ref;
        }
        toCanvas = up.toCanvas * LocalMatrix(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    }
    Rect rect{-rt.pivot_.x * size.x, -rt.pivot_.y * size.y, size.x, size.y};

    Frame down = up;
    down.toCanvas = toCanvas;
    down.rect = rect;
    if (CanvasGroup* g = rt.GroupPart(); g && g->Enabled()) {
        // Ignoring the parents replaces the inherited values; otherwise alphas multiply, 0.5
        // inside 0.5 giving 0.25, and one blocking or interactable flag set to false switches off
        // the whole subtree.
        if (g->IgnoreParentGroups()) {
            down.alpha = g->GetAlpha();
            down.blocks = g->BlocksRaycasts();
            down.interactable = g->Interactable();
        } else {
            down.alpha *= g->GetAlpha();
            down.blocks = down.blocks && g->BlocksRaycasts();
            down.interactable = down.interactable && g->Interactable();
        }
    }
    rt.groupInteractable_ = down.interactable;

    if (isRoot) {
        down.drawing = root;
        down.ray = root;
    } else if (Canvas* c = rt.CanvasPart(); c && c->Enabled()) {
        c->root_ = root;
        down.ray = c;
        // An overriding canvas collects the items below it in its own list. Without the override,
        // they go on to the outer drawing canvas, and this one is only their ray canvas.
        if (c->overrideSorting_) {
            down.drawing = c;
            c->items_.clear();
            c->bounds_ = Bounds{};
            c->boundsSet_ = false;
        }
        c->drawing_ = down.drawing;
        c->overlay_ = root->overlay_;
        c->screenSpace_ = root->screenSpace_;
        c->scale_ = root->scale_;
        c->canvasToPainter_ = root->canvasToPainter_;
        c->canvasToScreen_ = root->canvasToScreen_;
        c->screenToCanvas_ = root->screenToCanvas_;
        c->mapsScreen_ = root->mapsScreen_;
        c->canvasZ_ = root->canvasZ_;
        c->ApplyOrder();
    }

    if (RectMask* m = rt.MaskPart(); m && m->Enabled()) {
        Rect box = BoxOf(toCanvas, rect);
        // Nested masks narrow each other, so one index is enough to describe all masks above an
        // element. When they do not overlap, the box has zero size.
        if (up.clip >= 0) Intersect(clips_[static_cast<size_t>(up.clip)], box, box);
        clips_.push_back(box);
        down.clip = static_cast<int>(clips_.size() - 1);
    }

    if (Graphic* g = rt.GraphicPart(); g && g->Enabled()) {
        UiItem item;
        item.graphic = g;
        item.id = g->Id();
        item.rayCanvas = down.ray;
        item.toCanvas = toCanvas;
        // A flattened matrix has no inverse; this one sends each point to 1e30, far outside any
        // normal rectangle, so nothing can land on the element.
        item.fromCanvas = toCanvas.Inverse().value_or(Matrix2D{0, 0, 0, 0, 1e30f, 1e30f});
        item.rect = rect;
        item.alpha = down.alpha;
        item.blocks = down.blocks;
        // Uses the parent's clip, since a mask clips what is below it and not the graphic on its
        // own object.
        item.clip = up.clip;
        Canvas* d = down.drawing;
        d->items_.push_back(item);
        if (!d->overlay_) {
            Bounds b = (d->canvasToPainter_ * toCanvas).ApplyBounds(rect, d->canvasZ_);
            if (!d->boundsSet_) {
                d->bounds_ = b;
                d->boundsSet_ = true;
            } else {
                d->bounds_.Encapsulate(b);
            }
        }
    }

    LayoutGroup* layout = rt.LayoutPart();
    bool laysOut = layout && layout->Enabled();
    // A layout seen for the first time counts as changed.
    if (laysOut && detect && (!rt.layoutSized_ || size != rt.layoutSize_)) MarkLayout(&rt);
    rt.layoutSize_ = size;
    rt.layoutSized_ = true;
    visited_.push_back({&rt, size});

    Transform t = rt.transform();
    std::uint64_t signature = 0;
    int n = t.ChildCount();
    for (int i = 0; i < n; ++i) {
        Transform ct = t.GetChild(i);
        ObjectId cid = ct.Id();
        bool active = ct.object().ActiveSelf();
        RectTransform* child = Find(cid);
        // The signature covers the order, active state and sizeDelta of the direct children.
        // Inactive ones are hashed before they are skipped, so hiding or showing a child also
        // triggers a rebuild.
        if (laysOut) {
            signature = Mix(signature, (static_cast<std::uint64_t>(cid.generation) << 32) | cid.index);
            signature = Mix(signature, active ? 1 : 2);
            if (child) signature = Mix(signature, Bits(child->sizeDelta_.x) << 32 | Bits(child->sizeDelta_.y));
        }
        if (!active || !child) continue;
        Visit(*child, down, root, detect);
    }
    if (laysOut) {
        if (detect && signature != rt.childSignature_) MarkLayout(&rt);
        // Stored on the second walk too, so sizes written by the rebuild itself are not taken for
        // a change in the next frame.
        rt.childSignature_ = signature;
    }
}

void UiSystem::RebuildPending() {
    // Swapping moves the queue aside and lets both vectors keep their capacity. Entries are ids,
    // so one destroyed by an earlier rebuild resolves to null and is skipped.
    rebuilding_.swap(pendingLayouts_);
    pendingLayouts_.clear();
    // Parents first: a parent's rebuild may settle its children's.
    auto depth = [](ComponentId id) {
        int d = 0;
        if (auto* c = ComponentPtr(id))
            for (Transform t = c->transform(); t; t = t.Parent()) ++d;
        return d;
    };
    std::sort(rebuilding_.begin(), rebuilding_.end(),
              [&](ComponentId a, ComponentId b) { return depth(a) < depth(b); });
    rebuildingLayout_ = true;
    for (ComponentId id : rebuilding_) {
        auto* rect = static_cast<RectTransform*>(ComponentPtr(id));
        if (!rect || !rect->object().ActiveInHierarchy()) continue;
        try {
            RebuildLayoutNow(*rect);
        } catch (const std::exception& e) {
            Log::Exception(std::string("Layout rebuild of ") + rect->transform().HierarchyPath() + ": " + e.what());
        }
    }
    rebuildingLayout_ = false;
    rebuilding_.clear();
}

void UiSystem::Update(bool fireEvents) {
    // A call made from inside the pass returns at once, as a nested pass would clear the lists
    // being walked.
    if (updating_) return;
    updating_ = true;
    Prepare();
    visited_.clear();
    Frame top;
    for (Canvas* root : roots_) {
        DriveRoot(*root);
        Visit(*root->rect_, top, root, true);
    }
    if (!pendingLayouts_.empty()) {
        RebuildPending();
        Prepare();
        visited_.clear();
        for (Canvas* root : roots_) {
            DriveRoot(*root);
            Visit(*root->rect_, top, root, false);
        }
    }
    // Set before the callbacks, so one that calls EnsureFresh does not start another pass, while
    // one that calls Update can.
    lastPassFrame_ = Time::FrameCount();
    updating_ = false;
    if (!fireEvents) return;

    // A callback may run Update(true) again; the inner call gets its own list, because clearing
    // fireList_ would break the loop that is going over it.
    std::vector<ComponentId> nested;
    auto& list = firingDepth_ == 0 ? fireList_ : nested;
    list.clear();
    for (auto& v : visited_) {
        RectTransform& r = *v.rect;
        // Quiet passes return before this point, so a size they changed still differs from the
        // reported one when the next firing pass compares them.
        if (r.sizeReported_ && r.reportedSize_ == v.size) continue;
        r.sizeReported_ = true;
        r.reportedSize_ = v.size;
        if (!r.sizeChanged_.Empty()) list.push_back(r.Id());
    }
    ++firingDepth_;
    // Each id is resolved just before its call, because an earlier callback may have destroyed the
    // rectangle.
    for (ComponentId id : list) {
        auto* r = static_cast<RectTransform*>(ComponentPtr(id));
        if (!r) continue;
        try {
            r->sizeChanged_.Invoke();
        } catch (const std::exception& e) {
            Log::Exception(std::string("RectTransform.SizeChanged on ") + r->transform().HierarchyPath() + ": " + e.what());
        } catch (...) {
            Log::Exception("RectTransform.SizeChanged on " + r->transform().HierarchyPath() + ": unknown failure");
        }
    }
    --firingDepth_;
}

void UiSystem::EnsureFresh() {
    if (lastPassFrame_ != Time::FrameCount()) Update(false);
}

void UiSystem::Reset() {
    table_.clear();
    for (Canvas* c : canvases_) c->items_.clear();
    canvases_.clear();
    roots_.clear();
    raycasters_.clear();
    pendingLayouts_.clear();
    rebuilding_.clear();
    clips_.clear();
    visited_.clear();
    fireList_.clear();
    lastPassFrame_ = -1;
    updating_ = false;
    rebuildingLayout_ = false;
    firingDepth_ = 0;
}

}  // namespace engine::detail
