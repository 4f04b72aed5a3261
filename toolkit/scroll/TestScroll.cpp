/*
 * Fills the snapping scroll strip with instances of one template at start and logs the name of
 * what is clicked. Touch is enabled last, once the strip has its items.
 */
#include "toolkit/scroll/TestScroll.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(TestScroll, "EngineUtils.CustomScrollView.TestScroll") {
    t.Base<MenuScrollview>();
    t.Field("itemTemplate", &TestScroll::itemTemplate);
}

void TestScroll::Start() {
    std::vector<engine::Object> items;
    // A copy that fails to instantiate is left out, so the strip can hold fewer items.
    for (int i = 0; i < kItemCount; ++i)
        if (engine::Object item = itemTemplate.Instantiate()) items.push_back(item);
    CreateScrollView(items, kSpacing);
    SetTouchEnabled(true);
}

void TestScroll::OnItemClicked(engine::Object item) { engine::Log::Message("menu item: " + item.Name()); }

void TestScroll::OnInnerItemClicked(engine::Object inner) {
    engine::Log::Message("menu item: " + (inner ? inner.Name() : std::string()));
}

}  // namespace toolkit
