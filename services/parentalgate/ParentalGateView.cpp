/*
 * Builds the gate's popup in code for a host object that has none: canvas and scaler on the host,
 * then a dark layer, and over it the popup with title, task line and keys. Build returns
 * references to the parts, which ParentalGateMath copies into its own fields before it binds the
 * keys. The keys' object names matter beyond this code, since ParentalGateMath reads each digit
 * back from them. CursorX is shared with ShowTask, which moves the cursor as digits are typed.
 */
#include "services/parentalgate/ParentalGateView.h"

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiImage.h"
#include "services/parentalgate/ButtonController.h"
#include "services/ui/CodeBuiltUi.h"

namespace services {

using engine::Object;
using engine::Ref;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Just under the scene transition's fade, which covers everything.
constexpr int kSortingOrder = 9000;
// Where the cursor stands before the first answer digit; it moves one digit on after it.
constexpr float kCursorX = 185.0f;
constexpr float kDigitWidth = 48.0f;

Ref<engine::Label> Text(engine::Transform parent, const std::string& text, int size) {
    auto rect = Element("Text", parent, {0, 0}, {0, 0});
    // Anchors from corner to corner with a size of zero make the label fill its parent, so callers
    // place and size the parent instead.
    rect->SetAnchors({0, 0}, {1, 1});
    auto label = PlainLabel(rect->object(), size);
    label->SetText(text);
    return label;
}

// White labels on blue keys; a digit key's label takes the pressed tint while held.
Ref<engine::Button> Key(const std::string& name, engine::Transform parent, Vector2 position, Vector2 size, bool digit) {
    // The name serves both as the object's name and as the text on the key.
    auto rect = Element(name, parent, position, size);
    rect->object().AddComponent<engine::UiImage>()->SetColor({0.22f, 0.5f, 0.86f, 1});
    Text(rect->transform(), name, 64)->SetColor(ButtonController::kReleased);
    if (digit) rect->object().AddComponent<ButtonController>();
    return rect->object().AddComponent<engine::Button>();
}

}  // namespace

// 185 before the first digit, 185 + 48 = 233 once one is typed.
float ParentalGateView::CursorX(bool oneDigitTyped) { return kCursorX + (oneDigitTyped ? kDigitWidth : 0.0f); }

ParentalGateView ParentalGateView::Build(Object host) {
    ParentalGateView view;
    auto canvas = host.AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    auto scaler = host.AddComponent<engine::CanvasScaler>();
    scaler->SetScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    // Only a starting value: ParentalGateMath sets the match again for the screen's orientation
    // right after the build.
    scaler->SetMatchWidthOrHeight(1);
    view.canvasScaler = scaler;
    host.AddComponent<engine::GraphicRaycaster>();
    view.canvasGroup = host.AddComponent<engine::CanvasGroup>();
    // The popup starts unseen and lets touches through until Show sets both values.
    view.canvasGroup->SetAlpha(0);
    view.canvasGroup->SetBlocksRaycasts(false);

    // Covers the whole canvas and carries a button of its own, so a touch beside the popup can
    // close the gate.
    auto layer = Element("Layer", host.transform(), {0, 0}, {0, 0});
    layer->SetAnchors({0, 0}, {1, 1});
    layer->object().AddComponent<engine::UiImage>()->SetColor({0, 0, 0, 0.6f});
    view.layerCloseButton = layer->object().AddComponent<engine::Button>();

    view.popupTransform = Element("Popup", host.transform(), {0, 0}, {920, 660});
    view.popupTransform->object().AddComponent<engine::UiImage>()->SetColor(engine::Color::White());
    engine::Transform popup = view.popupTransform->transform();

    auto title = Element("Title", popup, {0, 280}, {760, 70});
    // Left empty here; ParentalGateMath adds a ParetalGateTitle to this label's object.
    view.titleLabel = Text(title->transform(), "", 44);

    auto task = Element("Task", popup, {0, 180}, {760, 140});
    auto sum = Element("Sum", task->transform(), {-110, 0}, {520, 140});
    view.taskLabel = Text(sum->transform(), "", 84);
    // The sum is aligned right and the answer left, so they meet at the equals sign whatever the
    // length of the sum.
    view.taskLabel->SetAnchor(engine::TextAnchor::MiddleRight);
    auto answer = Element("Answer", task->transform(), {245, 0}, {170, 140});
    view.answerLabel = Text(answer->transform(), "", 84);
    view.answerLabel->SetAnchor(engine::TextAnchor::MiddleLeft);
    auto cursor = Element("Cursor", task->transform(), {kCursorX, -6}, {60, 140});
    view.cursorLabel = Text(cursor->transform(), "_", 84);

    // Two rows: 1 to 5, then 6 to 9 and 0.
    const Vector2 keySize{150, 130};
    for (int digit = 0; digit <= 9; ++digit) {
        // 0 goes last, after 9. Digit 7 gets slot 6, which is column 1 of the lower row at {-170,
        // -150}; digit 0 gets slot 9, at {340, -150}.
        int slot = digit == 0 ? 9 : digit - 1;
        Vector2 position{-340.0f + 170.0f * static_cast<float>(slot % 5), slot < 5 ? 10.0f : -150.0f};
        view.numberButtons.push_back(Key(std::to_string(digit), popup, position, keySize, true));
    }
    // "X" and "C" are no digits, so these keys get no pressed tint and do not go into
    // numberButtons.
    view.closeButton = Key("X", popup, {405, 275}, {90, 90}, false);
    view.clearAnswerButton = Key("C", popup, {340, 180}, {110, 110}, false);
    return view;
}

}  // namespace services
