/*
 * Moves the blocks of the products page between one and two columns as the available width
 * changes. UpdateLayout measures, resets the galleries and calls ToOneColumn or ToTwoColumns. The
 * number of children in the right container is the only record of the current form: empty means
 * one column. The two methods are inverse to each other, so the index pattern in one must change
 * together with that in the other.
 */
#include "services/parents/layout/TwoOneColumnsAdjuster.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/BoxLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "services/parents/layout/LayoutTweaks.h"
#include "toolkit/scenes/SwipeableGallery.h"

namespace services {

using engine::Transform;

ENGINE_REGISTER(TwoOneColumnsAdjuster, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.TwoOneColumnsAdjuster") {
    t.Base<toolkit::Adjuster>();
    t.Field("_switchThreshold", &TwoOneColumnsAdjuster::_switchThreshold);
    t.Field("_leftContainer", &TwoOneColumnsAdjuster::_leftContainer);
    t.Field("_rightContainer", &TwoOneColumnsAdjuster::_rightContainer);
}

namespace {

// A negative top keeps the block's current top padding, while bottom is written regardless. The
// height is touched only with setHeight, so a height of -1 is a value passed on to the layout
// element, not a request to skip it.
void SetBlock(Transform block, float top, float bottom, bool setHeight, float height) {
    if (auto group = block.object().GetComponent<engine::VerticalLayoutGroup>()) {
        engine::Padding padding = group->GetPadding();
        if (top >= 0) padding.top = top;
        padding.bottom = bottom;
        group->SetPadding(padding);
    }
    if (!setHeight) return;
    if (auto element = block.object().GetComponent<engine::LayoutElement>()) element->SetPreferredHeight(height);
}

// A gallery is recognised by position: the first child of the first child of a block whose name
// contains "ImageBlock". Renaming such a block or wrapping its content hides the gallery from the
// adjuster.
engine::Ref<toolkit::SwipeableGallery> GalleryOf(Transform block) {
    if (block.object().Name().find("ImageBlock") == std::string::npos) return {};
    if (block.ChildCount() == 0 || block.GetChild(0).ChildCount() == 0) return {};
    return block.GetChild(0).GetChild(0).object().GetComponent<toolkit::SwipeableGallery>();
}

}  // namespace

void TwoOneColumnsAdjuster::ForEachGallery(const auto& action) const {
    for (Transform container : {_leftContainer, _rightContainer}) {
        if (!container) continue;
        for (Transform block : container.Children())
            if (auto gallery = GalleryOf(block)) action(gallery);
    }
}

void TwoOneColumnsAdjuster::UpdateLayout() {
    if (!_leftContainer || !_rightContainer) return;
    float width = 0;
    Transform parent = transform().Parent();
    // An empty Transform stands in when there is no parent, which RectOf turns into an empty
    // reference and so into the screen width.
    if (auto grand = layout::RectOf(parent ? parent.Parent() : Transform())) {
        width = grand->Width();
    } else {
        engine::Log::Message(object().Name() + ": no grandparent rectangle, the screen width is used for [TwoOneColumnsAdjuster]");
        width = static_cast<float>(engine::Screen::Width());
    }
    // The galleries are reset before the own width is read and before ToTwoColumns compares their
    // widths with their parents'.
    ForEachGallery([](const engine::Ref<toolkit::SwipeableGallery>& gallery) { gallery->ResetSize(); });
    auto own = layout::RectOf(transform());
    const float ownWidth = own ? own->Width() : width;
    // Either width below the threshold is enough for one column; a width equal to it still gives
    // two.
    if (ownWidth < _switchThreshold || width < _switchThreshold) ToOneColumn();
    else ToTwoColumns();
}

void TwoOneColumnsAdjuster::ToOneColumn() {
    _rightContainer.object().SetActive(false);
    if (_rightContainer.ChildCount() == 0) return;
    // Each pass takes the first remaining block, so the right container empties from the top and
    // the loop ends.
    for (int k = 0; _rightContainer.ChildCount() > 0; ++k) {
        Transform moved = _rightContainer.GetChild(0);
        moved.SetParent(_leftContainer, false);
        // The targets run 1, 2, 5, 6, 9, 10 and so on. With blocks 0, 3, 4, 7 on the left and 1,
        // 2, 5, 6 on the right, this restores 0 to 7. Going upwards matters, since each index
        // counts the blocks already put back.
        moved.SetSiblingIndex((k / 2) * 4 + (k % 2) + 1);
    }
    const std::vector<Transform> blocks = _leftContainer.Children();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Blocks at odd places get space above and below and a new preferred height; those at even
        // places just lose their bottom padding.
        if (i % 2 == 1) SetBlock(blocks[i], 32, 53, true, -1);
        else SetBlock(blocks[i], -1, 0, false, 0);
    }
}

void TwoOneColumnsAdjuster::ToTwoColumns() {
    _rightContainer.object().SetActive(true);
    if (_rightContainer.ChildCount() == 0) {
        std::vector<Transform> blocks = _leftContainer.Children();
        // Works on a copied list, so indices stay fixed while blocks leave the container. Going
        // backwards and putting each block first keeps their order: of 8 blocks, 6, 5, 2 and 1
        // move in turn and end up as 1, 2, 5, 6.
        for (int i = static_cast<int>(blocks.size()) - 1; i >= 0; --i) {
            SetBlock(blocks[i], 0, 48, true, kColumnBlockHeight);
            if (i % 4 == 1 || i % 4 == 2) {
                blocks[i].SetParent(_rightContainer, false);
                blocks[i].SetAsFirstSibling();
            }
        }
        return;
    }
    // The blocks are already split here, so only galleries wider than their parent are narrowed to
    // it.
    ForEachGallery([](const engine::Ref<toolkit::SwipeableGallery>& gallery) {
        auto rect = layout::RectOf(gallery->transform());
        auto parent = layout::RectOf(gallery->transform().Parent());
        if (rect && parent && rect->Width() > parent->Width())
            rect->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, parent->Width());
    });
}

}  // namespace services
