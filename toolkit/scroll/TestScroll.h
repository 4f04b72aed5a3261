#pragma once
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "toolkit/scroll/MenuScrollview.h"

namespace toolkit {

// A test screen for the snapping scroll view: seven copies of one item template.
class TestScroll : public MenuScrollview {
    ENGINE_REFLECT(TestScroll);

public:
    static constexpr int kItemCount = 7;
    static constexpr float kSpacing = 100;

    void Start() override;

protected:
    void OnItemClicked(engine::Object item) override;
    void OnItemPressed(engine::Object) override {}
    void OnItemReleased(engine::Object) override {}
    void OnInnerItemClicked(engine::Object inner) override;
    void OnInnerItemPressed(engine::Object) override {}
    void OnInnerItemReleased(engine::Object) override {}

private:
    engine::TemplateRef itemTemplate;
};

}  // namespace toolkit
