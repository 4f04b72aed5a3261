/*
 * Keeps renderers in one list ordered by a 64-bit key, culls them against the cameras and draws
 * them into the open device. Adding, removing and re-keying between frames mostly record the
 * change and set dirty_; Sort then applies it and renumbers the entries. Prepare sorts first, then
 * fills planes_ in camera order and bounds_ in list order, so an index into list_ also finds its
 * bounds until the next sort. EndOfFrame turns those into visibility callbacks and then calls
 * DrawPrepared, while Draw skips the callbacks.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/Window.h"

namespace engine::detail {
namespace {

// Shifts signed orders into an unsigned 24-bit field: -8388608 becomes 0, 0 becomes 8388608 and
// 8388607 becomes 16777215, so comparing keys as unsigned numbers keeps negative orders first.
constexpr int kOrderBias = 1 << 23;
// listIndex_ is either a position in list_ or one of these two negative marks, so a test for >= 0
// means the renderer has an entry. Renderer initialises the field to the same -1.
constexpr int kNotListed = -1;
constexpr int kPending = -2;
constexpr size_t kReserve = 4096;

const bool g_hooks = [] {
    Engine::AddHook(
        Phase::EndOfFrame, [] { RenderSystem::Get().EndOfFrame(); }, Graphics::kDrawHookOrder);
    Engine::AddResetHook([] { RenderSystem::Get().Reset(); });
    return true;
}();

ClipRect TargetRect(const Bounds& b, const Matrix2D& toTarget) {
    Vector3 lo = b.Min(), hi = b.Max();
    // All four corners are transformed because the matrix may rotate or flip, after which the old
    // minimum need not be the new one.
    Vector2 c[4] = {toTarget.Apply({lo.x, lo.y}), toTarget.Apply({hi.x, lo.y}), toTarget.Apply({lo.x, hi.y}),
                    toTarget.Apply({hi.x, hi.y})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Rounds outwards so no partly covered pixel is lost: 10.2 to 19.5 gives x 10 and width 10.
    int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
    int ix1 = static_cast<int>(std::ceil(x1)), iy1 = static_cast<int>(std::ceil(y1));
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

bool Intersect(const ClipRect& a, const ClipRect& b, ClipRect& out) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that only share an edge do not overlap, and out is left untouched when this
    // returns false.
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// a less b as up to four rectangles.
void Subtract(const ClipRect& a, const ClipRect& b, std::vector<ClipRect>& out) {
    ClipRect i;
    if (!Intersect(a, b, i)) {
        out.push_back(a);
        return;
    }
    // The strips above and below take the full width and the side pieces only the height of the
    // overlap, so no two pieces overlap. Taking {2,3,4,5} from {0,0,10,10} leaves {0,0,10,3},
    // {0,8,10,2}, {0,3,2,5} and {6,3,4,5}.
    if (i.y > a.y) out.push_back({a.x, a.y, a.w, i.y - a.y});                                  // above
    if (i.y + i.h < a.y + a.h) out.push_back({a.x, i.y + i.h, a.w, a.y + a.h - (i.y + i.h)});  // below
    if (i.x > a.x) out.push_back({a.x, i.y, i.x - a.x, i.h});                                  // left
    if (i.x + i.w < a.x + a.w) out.push_back({i.x + i.w, i.y, a.x + a.w - (i.x + i.w), i.h});  // right
}

// Least-significant-digit radix sort on the keys, a byte a pass; passes in which every key has
// the same byte (the layer, usually, and the top of the order) are skipped. Stable, so it
// is exact for any input, and far quicker than comparison sorting when everything moved.
template <typename Entry>
void RadixSort(std::vector<Entry>& list, std::vector<Entry>& scratch) {
    const size_t n = list.size();
    if (n < 2) return;
    // One read of the list fills the counts for all eight passes; they stay right because a pass
    // moves entries without changing their keys.
    std::uint32_t counts[8][256] = {};
    for (const auto& e : list)
        for (int d = 0; d < 8; ++d) ++counts[d][(e.key >> (d * 8)) & 0xFF];
    scratch.resize(n);
    for (int d = 0; d < 8; ++d) {
        auto& c = counts[d];
        if (c[(list[0].key >> (d * 8)) & 0xFF] == n) continue;
        std::uint32_t offset = 0;
        // Turns counts into start positions: 2, 3, 1 becomes 0, 2, 5. The loop below then advances
        // each position as it places an entry.
        for (auto& bucket : c) {
            std::uint32_t count = bucket;
            bucket = offset;
            offset += count;
        }
        for (const auto& e : list) scratch[c[(e.key >> (d * 8)) & 0xFF]++] = e;
        // Swapping after each pass that ran leaves the result in list whether their number was odd
        // or even; scratch ends up with stale entries.
        list.swap(scratch);
    }
}

// Logs whatever f throws and carries on, so one failing renderer cannot stop the loop over the
// others.
template <typename F>
void Guarded(Renderer* r, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(std::string(r->TypeName()) + "." + what + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string(r->TypeName()) + "." + what + ": unknown failure");
    }
}

}  // namespace

// Never destroyed: renderers may be freed during static destruction and still unregister.
RenderSystem& RenderSystem::Get() {
    static RenderSystem* system = [] {
        auto* s = new RenderSystem();
        s->list_.reserve(kReserve);
        s->merged_.reserve(kReserve);
        s->moved_.reserve(kReserve);
        s->pending_.reserve(kReserve);
        s->bounds_.reserve(kReserve);
        return s;
    }();
    return *system;
}

// Layer sits in bits 56 to 63, order in 32 to 55 and the creation number below, so one integer
// comparison settles all three. Layer 1, order -1, creation number 5 gives 0x017FFFFF00000005.
// Values beyond a field are clamped so they cannot spill into the next one.
std::uint64_t RenderSystem::KeyOf(const Renderer* r) {
    auto layer = static_cast<std::uint64_t>(std::clamp(r->layer_, 0, 255));
    auto order = static_cast<std::uint64_t>(std::clamp(r->order_, -kOrderBias, kOrderBias - 1) + kOrderBias);
    return layer << 56 | order << 32 | r->seq_;
}

void RenderSystem::Add(Renderer* r) {
    // A renderer already listed or pending is left alone, which keeps it from being drawn twice.
    // No key is made here; Sort computes it, so changes made while pending still count.
    if (r->listIndex_ != kNotListed) return;
    r->listIndex_ = kPending;
    pending_.push_back(r);
    dirty_ = true;
}

void RenderSystem::Remove(Renderer* r, bool notify) {
    if (r->listIndex_ >= 0) {
        // Only blanks the entry: erasing it would shift the others away from their listIndex_ and
        // upset a loop running over list_. Sort removes the holes.
        list_[static_cast<size_t>(r->listIndex_)].renderer = nullptr;
        ++holes_;
    } else if (r->listIndex_ == kPending) {
        std::erase(pending_, r);
    } else {
        return;
    }
    r->listIndex_ = kNotListed;
    dirty_ = true;
    if (r->visible_) {
        // Cleared before the callbacks, so a handler that asks IsVisible gets false.
        r->visible_ = false;
        if (notify) {
            Guarded(r, "OnBecameInvisible", [&] {
                r->OnBecameInvisible();
                r->becameInvisible_.Invoke();
            });
        }
    }
}

void RenderSystem::Rekey(Renderer* r) {
    if (r->listIndex_ < 0) {
        if (r->listIndex_ == kPending) dirty_ = true;
        return;
    }
    auto& e = list_[static_cast<size_t>(r->listIndex_)];
    std::uint64_t key = KeyOf(r);
    // Different orders can clamp to the same key, in which case nothing has moved.
    if (key == e.key) return;
    dirty_ = true;
    // With a full sort already due the list need not stay ordered, so the key can change in place.
    if (fullSort_) {
        e.key = key;
        return;
    }
    // The rest of the list must stay ordered for the merge in Sort, so the entry leaves a hole and
    // the renderer waits in pending_.
    e.renderer = nullptr;
    ++holes_;
    r->listIndex_ = kPending;
    pending_.push_back(r);
    // Past a quarter of the list, re-sorting everything is cheaper than merging.
    if (pending_.size() > list_.size() / 4 + 16) {
        for (Renderer* p : pending_) {
            list_.push_back({KeyOf(p), p});
            // The index is set at once because Remove and a further Rekey find the entry through
            // it before the next sort.
            p->listIndex_ = static_cast<int>(list_.size() - 1);
        }
        pending_.clear();
        fullSort_ = true;
    }
}

void RenderSystem::RekeyAll() {
    for (auto& e : list_)
        if (e.renderer) e.key = KeyOf(e.renderer);
    // Changing keys in place breaks the order the merge relies on, so only a full sort will do.
    // Pending renderers get their new key in Sort.
    fullSort_ = true;
    dirty_ = true;
}

void RenderSystem::Sort() {
    if (!dirty_) return;
    // Holes go first, since the renumbering below dereferences every entry. Erasing keeps the
    // remaining order, which the merge needs.
    if (holes_) {
        std::erase_if(list_, [](const Entry& e) { return e.renderer == nullptr; });
        holes_ = 0;
    }
    if (fullSort_) {
        for (Renderer* p : pending_) list_.push_back({KeyOf(p), p});
        pending_.clear();
        RadixSort(list_, merged_);
    } else if (!pending_.empty()) {
        moved_.clear();
        for (Renderer* p : pending_) moved_.push_back({KeyOf(p), p});
        pending_.clear();
        auto less = [](const Entry& a, const Entry& b) { return a.key < b.key; };
        std::sort(moved_.begin(), moved_.end(), less);
        // std::merge writes through a plain iterator and does not grow its target, so merged_ must
        // already have the full size.
        merged_.resize(list_.size() + moved_.size());
        std::merge(list_.begin(), list_.end(), moved_.begin(), moved_.end(), merged_.begin(), less);
        list_.swap(merged_);
    }
    // Erasing and merging shift positions, so every index is rewritten; this also turns pending
    // renderers into listed ones.
    for (size_t i = 0; i < list_.size(); ++i) list_[i].renderer->listIndex_ = static_cast<int>(i);
    fullSort_ = false;
    dirty_ = false;
}

void RenderSystem::AddCamera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
    camerasSorted_ = false;
}

void RenderSystem::RemoveCamera(Camera* c) { std::erase(cameras_, c); }

const std::vector<Camera*>& RenderSystem::Cameras() {
    if (!camerasSorted_) {
        // Lower depth comes first, and equal depths go by instance id, so the order does not
        // depend on when cameras were added.
        std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
            if (a->Depth() != b->Depth()) return a->Depth() < b->Depth();
            return a->InstanceId() < b->InstanceId();
        });
        camerasSorted_ = true;
    }
    return cameras_;
}

void RenderSystem::AddMask(SpriteMask* m) {
    if (std::find(masks_.begin(), masks_.end(), m) == masks_.end()) masks_.push_back(m);
}

void RenderSystem::RemoveMask(SpriteMask* m) { std::erase(masks_, m); }

// What a renderer's world bounds follow from: its rectangle, then the placement of its object
// and of each ancestor, as raw bits (a change of any bit is a change).
template <typename F>
void EachPlacementWord(Transform t, const Rect& local, F&& word) {
    auto bits = [&](float v) { word(std::bit_cast<std::uint32_t>(v)); };
    bits(local.x);
    bits(local.y);
    bits(local.width);
    bits(local.height);
    // The ids make a change of parent count even when both parents have equal numbers. Each level
    // adds 12 words to the rectangle's 4, so an object with one parent gives 28.
    for (; t; t = t.Parent()) {
        word(t.Id().index);
        word(t.Id().generation);
        Vector3 p = t.LocalPosition(), s = t.LocalScale();
        Quaternion q = t.LocalRotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) bits(v);
    }
}

Bounds RenderSystem::BoundsOf(Renderer* r) {
    std::optional<Rect> local = r->LocalBounds();
    if (!local) return r->WorldBounds();
    placement_.clear();
    EachPlacementWord(r->transform(), *local, [&](std::uint32_t w) { placement_.push_back(w); });
    // placement_ holds at least the rectangle's four words, so an empty placed_ never matches and
    // forces a fresh computation.
    if (placement_ != r->placed_) {
        r->placed_.clear();  // unknown, should WorldBounds throw
        r->bounds_ = r->WorldBounds();
        r->placed_.assign(placement_.begin(), placement_.end());
    }
    return r->bounds_;
}

void RenderSystem::Prepare() {
    Sort();
    planes_.clear();
    for (Camera* c : Cameras()) planes_.push_back(c->FrustumPlanes());
    // Bounds serve culling and masks, so only world renderers seen through a camera need them.
    bounds_.resize(list_.size());
    for (size_t i = 0; i < list_.size(); ++i) {
        // Whatever leaves a hole also sets dirty_, so after Sort no entry is null here.
        Renderer* r = list_[i].renderer;
        // Reset first, so a WorldBounds that throws leaves default bounds and not those of
        // whichever renderer had this index before.
        bounds_[i] = Bounds{};
        if (planes_.empty() || r->InScreenSpace()) continue;
        Guarded(r, "WorldBounds", [&] { bounds_[i] = BoundsOf(r); });
    }
}

void RenderSystem::EndOfFrame() {
    Prepare();
    // Ids are collected instead of pointers because a handler may destroy a renderer still waiting
    // its turn; each is looked up again just before its call and passed over if that gives null.
    becameVisible_.clear();
    becameInvisible_.clear();
    for (size_t i = 0; i < list_.size(); ++i) {
        Renderer* r = list_[i].renderer;
        bool seen = r->InScreenSpace();
        for (size_t c = 0; !seen && c < planes_.size(); ++c) seen = Camera::TestPlanesAABB(planes_[c], bounds_[i]);
        if (seen == r->visible_) continue;
        // Set before any handler runs, so handlers see the new state of every renderer in the
        // list.
        r->visible_ = seen;
        (seen ? becameVisible_ : becameInvisible_).push_back(r->Id());
    }
    // Handlers may enable, disable or re-order renderers; the list only records that until the
    // next sort, so the loop above and the draw below stay valid.
    for (ComponentId id : becameInvisible_)
        if (auto* r = static_cast<Renderer*>(ComponentPtr(id)))
            Guarded(r, "OnBecameInvisible", [&] {
                r->OnBecameInvisible();
                r->becameInvisible_.Invoke();
            });
    for (ComponentId id : becameVisible_)
        if (auto* r = static_cast<Renderer*>(ComponentPtr(id)))
            Guarded(r, "OnBecameVisible", [&] {
                r->OnBecameVisible();
                r->becameVisible_.Invoke();
            });
    if (device && drawEveryFrame) DrawPrepared(*device);
}

void RenderSystem::Draw(Device& d) {
    // visible_ is not touched, so IsVisible keeps its answer from the last end of frame.
    Prepare();
    DrawPrepared(d);
}

RenderSystem::Clip RenderSystem::MaskClips(const Renderer* r, const Bounds& b, const Matrix2D& toTarget) {
    ClipRect area = TargetRect(b, toTarget);
    clips_.clear();
    bool any = false;
    // Inside masks the clips are the overlaps with each covering mask; with no such mask nothing
    // shows, hence Skip.
    if (r->maskInteraction_ == MaskInteraction::VisibleInsideMask) {
        for (const auto& m : maskRects_) {
            if (!m.mask->Covers(r->layer_, r->order_)) continue;
            ClipRect i;
            if (Intersect(area, m.rect, i)) clips_.push_back(i);
        }
        return clips_.empty() ? Clip::Skip : Clip::Clipped;
    }
    clips_.push_back(area);
    for (const auto& m : maskRects_) {
        if (!m.mask->Covers(r->layer_, r->order_)) continue;
        any = true;
        clipsSpare_.clear();
        // Each mask is cut from the pieces the earlier ones left. An area {0,0,100,50} less
        // {0,0,40,50} leaves {40,0,60,50}, and less {80,0,20,50} then leaves {40,0,40,50}.
        for (const auto& piece : clips_) Subtract(piece, m.rect, clipsSpare_);
        clips_.swap(clipsSpare_);
        if (clips_.empty()) return Clip::Skip;
    }
    return any ? Clip::Clipped : Clip::None;
}

void RenderSystem::DrawPrepared(Device& d) {
    if (!d.Resize(Screen::Width(), Screen::Height())) return;
    const auto& cams = Cameras();
    d.Begin(cams.empty() ? Color::Black() : cams.front()->BackgroundColor());
    int drawn = 0;
    // One pass runs even without a camera, so screen-space renderers still get drawn.
    size_t passes = std::max<size_t>(1, cams.size());
    // A handler may have appended entries through Rekey since Prepare; those have no bounds yet
    // and wait for the next frame.
    size_t count = std::min(bounds_.size(), list_.size());
    // Turns y over to count from the top, as the clip rectangles do: at height 600, y 0 maps to
    // 600 and y 600 to 0.
    const Matrix2D flip{1, 0, 0, -1, 0, static_cast<float>(d.Height())};
    for (size_t p = 0; p < passes; ++p) {
        Camera* cam = p < cams.size() ? cams[p] : nullptr;
        bool last = p + 1 == passes;
        Matrix2D view = cam ? cam->WorldToScreen() : Matrix2D{};
        Matrix2D toTarget = flip * view;
        d.SetView(view);
        maskRects_.clear();
        for (SpriteMask* m : masks_) maskRects_.push_back({TargetRect(m->WorldBounds(), toTarget), m});
        for (size_t i = 0; i < count; ++i) {
            Renderer* r = list_[i].renderer;
            // Handlers may have removed renderers since Prepare, leaving null entries.
            if (!r || r->drawFailed_) continue;
            // Screen-space renderers wait for the last pass, so they are drawn once and over every
            // camera. The others need a plane set for this pass, which a camera added by a handler
            // may lack.
            if (r->InScreenSpace()) {
                if (!last) continue;
            } else if (!cam || p >= planes_.size() || !Camera::TestPlanesAABB(planes_[p], bounds_[i])) {
                continue;
            }
            // Clips stay set on the device, so those of the previous renderer must be dropped
            // first.
            d.SetClips({});
            if (r->maskInteraction_ != MaskInteraction::None && !r->InScreenSpace()) {
                Clip clip = MaskClips(r, bounds_[i], toTarget);
                if (clip == Clip::Skip) continue;
                if (clip == Clip::Clipped) d.SetClips(clips_);
            }
            d.SetSpace(Painter::Space::World);
            try {
                r->Draw(d);
                // Counts draws, not renderers: one seen by two cameras adds 2.
                ++drawn;
            } catch (const std::exception& e) {
                // OnEnable clears this, so disabling and enabling the renderer lets it draw again.
                r->drawFailed_ = true;  // logged once; the rest of the frame still draws
                Log::Exception(std::string(r->TypeName()) + ".Draw: " + e.what());
            } catch (...) {
                r->drawFailed_ = true;
                Log::Exception(std::string(r->TypeName()) + ".Draw: unknown failure");
            }
        }
    }
    d.SetClips({});
    d.End();
    lastDrawn = drawn;
}

void RenderSystem::Reset() {
    // Indices must be cleared before the lists are: a renderer that outlives the reset would
    // otherwise index an empty list_ in Remove, or be refused by Add.
    for (auto& e : list_)
        if (e.renderer) e.renderer->listIndex_ = kNotListed;
    for (Renderer* p : pending_) p->listIndex_ = kNotListed;
    list_.clear();
    pending_.clear();
    bounds_.clear();
    holes_ = 0;
    dirty_ = false;
    fullSort_ = false;
    cameras_.clear();
    masks_.clear();
    SortingLayers::Reset();
    // An open window or device owns the screen's size.
    if (!device && !Window::IsOpen()) Screen::Reset();
}

}  // namespace engine::detail
