/*
 * Rebuilds the layout under one rectangle and answers size questions about a single rectangle. A
 * rebuild gathers the active subtree into a list with parents ahead of children, then walks it
 * backwards to calculate inputs and forwards to place, first for widths and then for heights. The
 * size queries keep no state: they ask the object's components again on each call.
 */
#include "engine/ui/Layout.h"

#include <climits>
#include <vector>

#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Disabled or inactive components are passed over, so they state no size, place nothing and cannot
// make their object ignore layout.
template <class I, class F>
void ForEach(const RectTransform& rect, F&& f) {
    for (ComponentId id : rect.object().ComponentIds()) {
        Component* c = detail::ComponentPtr(id);
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (auto* i = dynamic_cast<I*>(c)) f(*i);
    }
}

// The winning opinion among the object's layout elements: highest priority, then largest.
template <class F>
float Property(const RectTransform& rect, F get, float fallback) {
    float value = fallback;
    int best = INT_MIN;
    ForEach<ILayoutElement>(rect, [&](ILayoutElement& e) {
        int priority = e.LayoutPriority();
        if (priority < best) return;
        float v = get(e);
        // A negative value leaves best untouched, so a lower priority can still win: -1 at
        // priority 1 and 40 at priority 0 give 40, whereas 20 at priority 1 beats that 40.
        if (v < 0) return;
        if (priority > best) {
            value = v;
            best = priority;
        } else if (v > value) {
            value = v;
        }
    });
    return value;
}

// Appends in pre-order, which the passes rely on. An inactive child, or one without a rectangle,
// cuts off everything below it.
void Collect(RectTransform& rect, std::vector<RectTransform*>& out) {
    out.push_back(&rect);
    Transform t = rect.transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Transform c = t.GetChild(i);
        if (!c.object().ActiveSelf()) continue;
        if (auto* child = RectTransform::Of(c).Get()) Collect(*child, out);
    }
}

}  // namespace

namespace detail {

void RebuildLayoutNow(RectTransform& root) {
    std::vector<RectTransform*> nodes;
    Collect(root, nodes);
    for (size_t i = nodes.size(); i-- > 0;)
        ForEach<ILayoutElement>(*nodes[i], [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    auto control = [&](bool horizontal) {
        for (RectTransform* n : nodes) {
            // Self controllers size the element before its group places the children.
            ForEach<ILayoutSelfController>(*n, [&](ILayoutSelfController& c) {
                horizontal ? c.SetLayoutHorizontal() : c.SetLayoutVertical();
            });
            ForEach<ILayoutController>(*n, [&](ILayoutController& c) {
                // A self controller is an ILayoutController too and has already run in the loop
                // above; without this check it would run twice.
                if (dynamic_cast<ILayoutSelfController*>(&c)) return;
                horizontal ? c.SetLayoutHorizontal() : c.SetLayoutVertical();
            });
        }
    };
    control(true);
    // Heights are calculated only after widths are placed, so an element whose height depends on
    // its width can read the final one.
    for (size_t i = nodes.size(); i-- > 0;)
        ForEach<ILayoutElement>(*nodes[i], [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    control(false);
}

}  // namespace detail

void Layout::MarkForRebuild(const Ref<RectTransform>& rect) {
    if (auto* r = rect.Get()) detail::UiSystem::Get().MarkLayout(r);
}

void Layout::ForceRebuild(const Ref<RectTransform>& rect) {
    if (auto* r = rect.Get()) detail::RebuildLayoutNow(*r);
}

float Layout::MinSize(const RectTransform& rect, Axis axis) {
    if (axis == Axis::Horizontal) return Property(rect, [](ILayoutElement& e) { return e.MinWidth(); }, 0);
    return Property(rect, [](ILayoutElement& e) { return e.MinHeight(); }, 0);
}

// A minimum of 50 with a preferred size of 30 gives 50.
float Layout::PreferredSize(const RectTransform& rect, Axis axis) {
    float min = MinSize(rect, axis);
    float preferred = axis == Axis::Horizontal ? Property(rect, [](ILayoutElement& e) { return e.PreferredWidth(); }, 0)
                                               : Property(rect, [](ILayoutElement& e) { return e.PreferredHeight(); }, 0);
    return preferred > min ? preferred : min;
}

float Layout::FlexibleSize(const RectTransform& rect, Axis axis) {
    if (axis == Axis::Horizontal) return Property(rect, [](ILayoutElement& e) { return e.FlexibleWidth(); }, 0);
    return Property(rect, [](ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

bool Layout::Ignores(const RectTransform& rect) {
    bool ignore = false;
    ForEach<ILayoutIgnorer>(rect, [&](ILayoutIgnorer& i) { ignore = ignore || i.IgnoreLayout(); });
    return ignore;
}

}  // namespace engine
