/*
 * Loads an authored scene through the harness and checks that the layout group puts its two equal
 * children in a row, then in a column once the axis is switched at run time. Positions are read
 * after a step, once following the load and once following the switch, so the group has had a
 * frame in which to place the children.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object.h"
#include "engine/harness/Harness.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/ui/AdaptiveLayoutGroup.h"

namespace {

const char* kScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Engine.UI.Canvas"}], "children": [
    {"name": "Menu", "components": [
        {"type": "Engine.UI.RectTransform", "fields": {"sizeDelta": [400, 400]}},
        {"type": "WendaKolpUtils.WKToolkitUIElements.UIKit.AdaptiveLayoutGroup", "fields": {"_isVertical": false}}],
     "children": [
        {"name": "First", "components": [{"type": "Engine.UI.RectTransform", "fields": {"sizeDelta": [100, 100]}}]},
        {"name": "Second", "components": [{"type": "Engine.UI.RectTransform", "fields": {"sizeDelta": [100, 100]}}]}]}]}]})";

TEST(AdaptiveLayoutGroupTest, TheAuthoredAxisLaysOutAndASwitchRestacksTheChildren) {
    engine::Harness h;
    ASSERT_TRUE(h.LoadSceneFromString(kScene));
    h.Step();
    auto group = engine::Object::FindFirst<toolkit::AdaptiveLayoutGroup>();
    ASSERT_TRUE(group);
    auto first = engine::RectTransform::Of(h.Find("First"));
    auto second = engine::RectTransform::Of(h.Find("Second"));
    EXPECT_FALSE(group->IsVertical());
    EXPECT_FLOAT_EQ(first->AnchoredPosition().y, second->AnchoredPosition().y) << "a row";
    EXPECT_LT(first->AnchoredPosition().x, second->AnchoredPosition().x);

    // The same two child references are kept across the switch, so the column is compared on the
    // very objects that stood in the row.
    group->SetIsVertical(true);
    h.Step();
    EXPECT_FLOAT_EQ(first->AnchoredPosition().x, second->AnchoredPosition().x) << "a column";
    // With y growing upwards, the child that comes first in the scene stands higher.
    EXPECT_GT(first->AnchoredPosition().y, second->AnchoredPosition().y);
}

}  // namespace
