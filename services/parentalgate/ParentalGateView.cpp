#include "services/parentalgate/ParentalGateView.h"

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiImage.h"
#include "services/ui/CodeBuiltUi.h"

namespace services {

using engine::Object;
using engine::Ref;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Just under the scene transition's fade, which covers everything.
constexpr int kSortingOrder = 9000;

Ref<engine::Label> Text(engine::Transform parent, const std::string& text, int size) {
    auto rect = Element("Text", parent, {0, 0}, {0, 0});
    rect->SetAnchors({0, 0}, {1, 1});
    auto label = PlainLabel(rect->object(), size);
    label->SetText(text);
    return label;
}

Ref<engine::Button> Key(const std::string& name, engine::Transform parent, Vector2 position, Vector2 size) {
    auto rect = Element(name, parent, position, size);
    rect->object().AddComponent<engine::UiImage>()->SetColor({0.9f, 0.94f, 1, 1});
    Text(rect->transform(), name, 64);
    return rect->object().AddComponent<engine::Button>();
}

}  // namespace

ParentalGateView ParentalGateView::Build(Object host) {
    ParentalGateView view;
    auto canvas = host.AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    auto scaler = host.AddComponent<engine::CanvasScaler>();
    scaler->SetScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler->SetMatchWidthOrHeight(1);
    host.AddComponent<engine::GraphicRaycaster>();
    view.canvasGroup = host.AddComponent<engine::CanvasGroup>();
    view.canvasGroup->SetAlpha(0);
    view.canvasGroup->SetBlocksRaycasts(false);

    auto layer = Element("Layer", host.transform(), {0, 0}, {0, 0});
    layer->SetAnchors({0, 0}, {1, 1});
    layer->object().AddComponent<engine::UiImage>()->SetColor({0, 0, 0, 0.6f});
    view.layerCloseButton = layer->object().AddComponent<engine::Button>();

    view.popupTransform = Element("Popup", host.transform(), {0, 0}, {920, 660});
    view.popupTransform->object().AddComponent<engine::UiImage>()->SetColor(engine::Color::White());
    engine::Transform popup = view.popupTransform->transform();

    auto title = Element("Title", popup, {0, 280}, {760, 70});
    view.titleLabel = Text(title->transform(), "", 44);

    auto task = Element("Task", popup, {0, 180}, {760, 140});
    view.taskLabel = Text(task->transform(), "", 84);

    // Two rows: 1 to 5, then 6 to 9 and 0.
    const Vector2 keySize{150, 130};
    for (int digit = 0; digit <= 9; ++digit) {
        int slot = digit == 0 ? 9 : digit - 1;
        Vector2 position{-340.0f + 170.0f * static_cast<float>(slot % 5), slot < 5 ? 10.0f : -150.0f};
        view.numberButtons.push_back(Key(std::to_string(digit), popup, position, keySize));
    }
    view.closeButton = Key("X", popup, {405, 275}, {90, 90});
    view.clearAnswerButton = Key("C", popup, {340, 180}, {110, 110});
    return view;
}

}  // namespace services
