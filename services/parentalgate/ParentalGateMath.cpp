/*
 * Runs one opening of the gate at a time: Show draws a task and opens the popup, Input gathers
 * digits and hands a full answer to Answer, and CloseGate slides the popup out and runs one
 * callback. The waits are coroutines nobody awaits, so those tied to an opening carry its _showing
 * number and stop once Show has raised it. touchEnabled shuts the keys out during animations,
 * while _closing marks an end already decided. OnCreate comes before all this, since it supplies
 * missing parts and binds the keys.
 */
#include "services/parentalgate/ParentalGateMath.h"

#include <charconv>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Sounds.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/locale/Localization.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/TweenAwait.h"
#include "engine/tween/Tweens.h"
#include "frame/audio/CommonAudioClips.h"
#include "frame/popups/EscapeButtonClickHandler.h"
#include "services/parentalgate/ParentalGateView.h"
#include "services/parentalgate/ParetalGateTitle.h"
#include "toolkit/screen/EngineScreenUtils.h"
#include "engine/render/Screen.h"

namespace services {

namespace {
// The comma expression yields true, so initialising this constant is what registers the hook. The
// hook empties instance, which lets the next gate created become the kept one.
const bool kResetRegistered = (engine::Engine::AddResetHook([] { ParentalGateMath::instance.Reset(); }), true);

// A name counts only if from_chars consumes it whole and gets 0 to 9: "7" gives 7, while "12",
// "7a" and an empty name give none.
std::optional<int> DigitOf(const std::string& name) {
    int digit = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), digit);
    if (error != std::errc() || end != name.data() + name.size() || digit < 0 || digit > 9) return std::nullopt;
    return digit;
}

enum Clip { kClick, kNumber, kRight, kWrong, kGet };
}  // namespace

void ParentalGateMath::OnCreate() {
    // A second gate leaves here, before it binds keys or subscribes, so one back key press does
    // not reach two gates.
    if (instance && instance.Get() != this) {
        engine::Object::Destroy(object());
        return;
    }
    instance = engine::RefTo(this);
    object().KeepAcrossLoads();
    // canvasGroup alone decides whether a popup is built; a gate that has one keeps the parts it
    // came with, and missing ones are skipped by null checks.
    if (!canvasGroup) {
        ParentalGateView view = ParentalGateView::Build(object());
        canvasGroup = view.canvasGroup;
        popupTransform = view.popupTransform;
        titleLabel = view.titleLabel;
        taskLabel = view.taskLabel;
        numberButtons = view.numberButtons;
        closeButton = view.closeButton;
        layerCloseButton = view.layerCloseButton;
        clearAnswerButton = view.clearAnswerButton;
        answerLabel = view.answerLabel;
        cursorLabel = view.cursorLabel;
        canvasScaler = view.canvasScaler;
        if (titleLabel) titleLabel->object().AddComponent<ParetalGateTitle>();
    }
    if (popupTransform) {
        popupTransform->SetAnchoredPosition({kClosedX, kClosedY});
        popupTransform->transform().SetLocalEulerAngles({0, 0, kClosedAngle});
    }
    if (clearAnswerButton) clearAnswerButton->object().SetActive(false);
    SetCursorAlpha(0);
    // Needs the buttons in place, so it must follow the build above.
    BindKeys();
    // A square screen counts as vertical.
    SetOrientation(engine::Screen::Height() >= engine::Screen::Width() ? Orientation::Vertical : Orientation::Horizontal);
    // Started once for the gate's whole life; the loop itself looks whether an opening wants the
    // cursor.
    engine::Forget(BlinkCursor());
    engine::Ref<ParentalGateMath> self = engine::RefTo(this);
    // The handler holds a Ref and checks it, while the this passed last is the key by which
    // OnDestroy unsubscribes.
    frame::EscapeButtonClickHandler::Subscribe([self] {
        if (auto* gate = self.Get()) gate->OnBackKey();
    }, this);
}

void ParentalGateMath::OnDestroy() {
    // A duplicate turned away in OnCreate never subscribed, so it has nothing to take back.
    if (instance.Get() == this) frame::EscapeButtonClickHandler::Unsubscribe(static_cast<const void*>(this));
}

void ParentalGateMath::BindKeys() {
    engine::Ref<ParentalGateMath> self = engine::RefTo(this);
    for (const auto& key : numberButtons) {
        if (!key) continue;
        // The object's name, not its place in the list, decides the digit; a key with any other
        // name stays unbound.
        auto digit = DigitOf(key->object().Name());
        if (!digit) continue;
        key->OnClick().AddListener([self, d = *digit] {
            if (auto* gate = self.Get()) gate->Input(d);
        });
    }
    if (closeButton) closeButton->OnClick().AddListener([self] {
        auto* gate = self.Get();
        // Repeats the conditions of Close, so that a press Close would ignore makes no click sound
        // either.
        if (!gate || !gate->isPopupShown || !gate->touchEnabled) return;
        gate->PlayClip(kClick);
        gate->Close();
    });
    if (layerCloseButton) layerCloseButton->OnClick().AddListener([self] {
        if (auto* gate = self.Get()) gate->Close();
    });
    if (clearAnswerButton) clearAnswerButton->OnClick().AddListener([self] {
        if (auto* gate = self.Get()) gate->ClearAnswer();
    });
}

void ParentalGateMath::PlayClip(int which) {
    auto clips = engine::Assets::Load<frame::CommonAudioClips>(frame::CommonAudioClips::kAssetPath);
    if (!clips) return;
    const engine::AssetRef<engine::AudioClip>* ref = nullptr;
    switch (which) {
        case kClick: ref = &clips->clickClip; break;
        case kNumber: ref = &clips->parentalGateNumberClickClip; break;
        case kRight: ref = &clips->parentalGateRightClip; break;
        case kWrong: ref = &clips->parentalGateWrongClip; break;
        // kGet lands here, as does any value without a case of its own.
        default: ref = &clips->getClip; break;
    }
    if (auto clip = ref->Get()) engine::Sounds::PlayInterfaceSound(clip);
}

std::string ParentalGateMath::TaskClipPath(int n) {
    return "localization/" + engine::Localization::CurrentCode() + "/title-" + std::to_string(n);
}

void ParentalGateMath::PlayTask() {
    if (_isDifficultProblem) return;
    // A language without recorded prompts stays silent rather than sounding a stand-in.
    const std::string path = TaskClipPath(engine::Random::Range(1, 6));
    if (!engine::Assets::Exists<engine::AudioClip>(path)) return;
    if (auto clip = engine::Assets::Load<engine::AudioClip>(path)) engine::Sounds::PlayInterfaceSound(clip);
}

void ParentalGateMath::AnimateOpening() {
    if (!popupTransform) return;
    engine::Tweens::Kill(popupTransform.Get());
    // The position tween below is targeted at the popup's object, so this stops an earlier one
    // that would move the same rect.
    engine::Tweens::Kill(popupTransform->object());
    // The opening starts from the closed pose even if the popup was caught halfway through a
    // closing.
    popupTransform->SetAnchoredPosition({kClosedX, kClosedY});
    popupTransform->transform().SetLocalEulerAngles({0, 0, kClosedAngle});
    // The tween's functions share this Ref and check it on each use, in case the popup goes before
    // the tween ends.
    engine::Ref<engine::RectTransform> rect = popupTransform;
    engine::Tweens::To([rect] { return rect ? rect->AnchoredPosition() : engine::Vector2{}; },
                       [rect](engine::Vector2 p) { if (rect) rect->SetAnchoredPosition(p); }, engine::Vector2{0, 0},
                       kOpenSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetTarget(popupTransform->object());
    engine::Tweens::RotateLocal(popupTransform->transform(), 0, kOpenSeconds).SetEase(engine::Ease::OutSine);
}

// Leaves from wherever the popup stands, without first putting it in the open pose, because the
// back key can close a gate that is still opening.
void ParentalGateMath::AnimateClosing() {
    if (!popupTransform) return;
    engine::Tweens::Kill(popupTransform->object());
    engine::Ref<engine::RectTransform> rect = popupTransform;
    engine::Tweens::To([rect] { return rect ? rect->AnchoredPosition() : engine::Vector2{}; },
                       [rect](engine::Vector2 p) { if (rect) rect->SetAnchoredPosition(p); },
                       engine::Vector2{kClosedX, kClosedY}, kCloseSeconds)
        .SetEase(engine::Ease::InBack)
        .SetTarget(popupTransform->object());
    engine::Tweens::RotateLocal(popupTransform->transform(), kClosedAngle, kCloseSeconds).SetEase(engine::Ease::InSine);
}

void ParentalGateMath::Show(Action callbackOnSuccess, Action callbackOnFail, bool withAnimation) {
    // Raised before anything else, so that steps still waiting from an earlier opening find
    // another number and stop.
    ++_showing;
    isPopupShown = true;
    GenerateMathTask();
    _calbackOnSuccess = std::move(callbackOnSuccess);
    _calbackOnFailure = std::move(callbackOnFail);
    if (canvasGroup) {
        canvasGroup->SetAlpha(1);
        canvasGroup->SetBlocksRaycasts(true);
    }
    _closing = false;
    touchEnabled = false;
    if (withAnimation) {
        AnimateOpening();
        // Keys stay dead for the 0.7 s of the movement; the coroutine then speaks the task and
        // turns them on.
        engine::Forget(EnableTouchAfter(kOpenSeconds, _showing));
    } else {
        // Without animation the popup is put straight into its open pose and takes touches at
        // once. The spoken task belongs to EnableTouchAfter, so this path does not play it.
        if (popupTransform) {
            engine::Tweens::Kill(popupTransform->object());
            popupTransform->SetAnchoredPosition({0, 0});
            popupTransform->transform().SetLocalEulerAngles({0, 0, 0});
        }
        touchEnabled = true;
    }
}

void ParentalGateMath::Input(int digit) {
    if (!isPopupShown || !touchEnabled) return;
    PlayClip(kNumber);
    // Both -1 and a lone 0 give way to the new digit: 0 then 5 makes 5, while 4 then 7 makes 47.
    input = input <= 0 ? digit : input * 10 + digit;
    ShowTask();
    ShowClearKey();
    // The sums drawn lie between 21 and 88, so one digit is never the answer. For 30 + 4, a typed
    // 3 waits and the 4 after it sends 34 to Answer.
    if (input == _leftNumber + _rightNumber || input >= 10) Answer(input);
}

void ParentalGateMath::Answer(int answer) {
    if (!isPopupShown || !touchEnabled) return;
    // Shut at once, so that no third digit and no second answer arrives while this one is handled.
    touchEnabled = false;
    if (answer != _leftNumber + _rightNumber) {
        PlayClip(kWrong);
        // _closing stays false on this path, so the back key can still close the gate during the
        // shake.
        engine::Forget(WrongAnswer(_showing));
        return;
    }
    PlayClip(kRight);
    // From here the back key is ignored and cannot turn a right answer into a failure.
    _closing = true;
    engine::Forget(CloseGate(kRightAnswerSeconds, true, _showing));
}

void ParentalGateMath::Close() {
    if (!isPopupShown || !touchEnabled) return;
    touchEnabled = false;
    _closing = true;
    engine::Forget(CloseGate(0.0f, false, _showing));
}

void ParentalGateMath::OnBackKey() {
    // Unlike Close, this does not ask for touchEnabled, so the back key also works while the popup
    // opens or shakes.
    if (!isPopupShown || _closing) return;
    touchEnabled = false;
    _closing = true;
    engine::Forget(CloseGate(0.0f, false, _showing));
}

void ParentalGateMath::ClearAnswer() {
    if (!isPopupShown || !touchEnabled) return;
    PlayClip(kGet);
    // -1 and not 0, because 0 is a digit that may have been typed.
    input = -1;
    ShowTask();
    ShowClearKey();
}

// The clear key is there exactly while one digit has been typed.
void ParentalGateMath::ShowClearKey() {
    if (clearAnswerButton) clearAnswerButton->object().SetActive(input >= 0 && input < 10);
}

// The popup shakes, the task line goes, and a new task comes back before touches do.
engine::Task<> ParentalGateMath::WrongAnswer(std::uint64_t showing) {
    if (popupTransform) {
        engine::Transform t = popupTransform->transform();
        auto sequence = engine::Tweens::CreateSequence();
        // The relative moves of -10, 20 and -10 add up to 0, so the popup ends the shake where it
        // began.
        sequence.Append(engine::Tweens::MoveLocalX(t, -10, kShakeStepSeconds).SetRelative().SetEase(engine::Ease::OutSine));
        sequence.Append(engine::Tweens::MoveLocalX(t, 20, kShakeStepSeconds).SetRelative().SetEase(engine::Ease::InOutSine));
        sequence.Append(engine::Tweens::MoveLocalX(t, -10, kShakeStepSeconds).SetRelative().SetEase(engine::Ease::InOutSine));
        // Targeted at the popup's object, so the Kill in AnimateClosing also stops a shake under
        // way.
        sequence.SetTarget(popupTransform->object());
    }
    if (taskLabel) taskLabel->SetText("");
    co_await engine::Delay(3 * kShakeStepSeconds);
    // The gate may have been closed or opened anew during the wait; a fresh task would then
    // replace the one that opening shows.
    if (showing != _showing || _closing) co_return;
    GenerateMathTask();
    // Input has already hidden the key at two digits, but Answer can also be called directly while
    // a single digit stands typed.
    if (clearAnswerButton) clearAnswerButton->object().SetActive(false);
    co_await engine::Delay(kReshowSeconds);
    if (showing != _showing || _closing) co_return;
    PlayTask();
    // Touches return about 1.2 s after the wrong answer: 0.6 s of shaking, then 0.6 s with the new
    // task in view.
    touchEnabled = true;
}

// Easy: tens from 20 to 70 plus one digit from 1 to 8. Difficult: a two-digit number plus tens,
// the tens adding up to at most 8. Both are drawn every time, so the draws do not depend on the
// variant.
void ParentalGateMath::GenerateMathTask() {
    // Range leaves out its upper bound, so m is 1 to 7 and divides the tens: a stays below m, or
    // is 1 when m is 1, and v is at most 8 - m. With m = 4, a = 3, b = 5 and v = 4 the difficult
    // task is 35 + 40 = 75. The largest sum is 18 + 70 = 88, so two digits are enough for any
    // answer.
    int m = engine::Random::Range(1, 8);
    int a = m > 1 ? engine::Random::Range(1, m) : 1;
    int b = engine::Random::Range(1, 9);
    int v = engine::Random::Range(1, 9 - m);
    int t = engine::Random::Range(2, 8);
    int u = engine::Random::Range(1, 9);
    engine::Log::Message(_isDifficultProblem ? "DIFFICULT PROBLEM" : "NO DIFFICULT PROBLEM");
    _leftNumber = _isDifficultProblem ? 10 * a + b : 10 * t;
    _rightNumber = _isDifficultProblem ? 10 * v : u;
    input = -1;
    ShowTask();
}

void ParentalGateMath::RemoveCallbacks() {
    _calbackOnSuccess = nullptr;
    _calbackOnFailure = nullptr;
}

void ParentalGateMath::SetVerticalOrientation() { SetOrientation(Orientation::Vertical); }
void ParentalGateMath::SetHorizonatalOrientation() { SetOrientation(Orientation::Horizontal); }

void ParentalGateMath::SetOrientation(Orientation orientation) {
    if (!canvasScaler) return;
    float size = toolkit::EngineUtils::ScreenUtils::IsTablet() ? kTabletReference : kPhoneReference;
    bool vertical = orientation == Orientation::Vertical;
    // Only the axis that is matched gets a size. An upright phone uses {940, 0} with match 0, the
    // width; a tablet on its side uses {0, 1170} with match 1, the height.
    canvasScaler->SetReferenceResolution(vertical ? engine::Vector2{size, 0} : engine::Vector2{0, size});
    canvasScaler->SetMatchWidthOrHeight(vertical ? 0.0f : 1.0f);
}

// Fades in, holds, fades out, holds, for as long as the gate lives; seen only while a digit is
// awaited.
engine::Task<> ParentalGateMath::BlinkCursor() {
    for (;;) {
        engine::Ref<engine::Label> cursor = cursorLabel;
        if (!(isPopupShown && touchEnabled && input < 10 && cursor)) {
            if (cursor) SetCursorAlpha(0);
            // An idle round waits too, otherwise the endless loop would never give control back.
            co_await engine::Delay(kBlinkStepSeconds);
            continue;
        }
        // A round lasts about 0.8 s and does not look at the gate's state in between, so a cursor
        // no longer wanted finishes its round before the check above hides it.
        for (float to : {1.0f, 0.0f}) {
            auto fade = engine::Tweens::Fade([cursor] { return cursor ? cursor->GetColor() : engine::Color{}; },
                                             [cursor](engine::Color c) { if (cursor) cursor->SetColor(c); }, to,
                                             kBlinkStepSeconds)
                            .SetEase(engine::Ease::InOutSine)
                            .SetTarget(cursor->object());
            co_await engine::AwaitTween(fade);
            co_await engine::Delay(kBlinkStepSeconds);
        }
    }
}

void ParentalGateMath::SetCursorAlpha(float alpha) {
    if (!cursorLabel) return;
    engine::Color c = cursorLabel->GetColor();
    c.a = alpha;
    cursorLabel->SetColor(c);
}

void ParentalGateMath::ShowTask() {
    std::string sum = std::to_string(_leftNumber) + " + " + std::to_string(_rightNumber) + " = ";
    std::string typed = input < 0 ? std::string() : std::to_string(input);
    // With an answer label the sum line stops after the equals sign and the digits stand apart;
    // without one they join it, as in "30 + 4 = 3".
    if (answerLabel) answerLabel->SetText(typed);
    else sum += typed;
    if (taskLabel) taskLabel->SetText(sum);
    if (cursorLabel) {
        // It is the label's parent that moves, since the built label is stretched to fill it. The
        // parent keeps its own height.
        auto rect = cursorLabel->object().transform().Parent().object().GetComponent<engine::RectTransform>();
        if (rect) rect->SetAnchoredPosition({ParentalGateView::CursorX(input >= 0), rect->AnchoredPosition().y});
    }
}

engine::Task<> ParentalGateMath::EnableTouchAfter(float seconds, std::uint64_t showing) {
    co_await engine::Delay(seconds);
    // The back key may have closed the gate while it was opening; turning touches on then would
    // let keys act on a popup that is leaving.
    if (showing != _showing || !isPopupShown || _closing) co_return;
    PlayTask();
    touchEnabled = true;
}

// A right answer waits 0.5 s before the 0.5 s slide, so its callback comes after about 1 s; the
// other closings pass no delay and call back after about 0.5 s.
engine::Task<> ParentalGateMath::CloseGate(float delay, bool succeeded, std::uint64_t showing) {
    if (delay > 0) co_await engine::Delay(delay);
    if (showing != _showing) co_return;
    AnimateClosing();
    co_await engine::Delay(kCloseSeconds);
    if (showing != _showing) co_return;  // opened again meanwhile: that opening owns the callbacks
    // Exactly one callback per opening; taken first, so a callback may open the gate again.
    Action callback = succeeded ? std::move(_calbackOnSuccess) : std::move(_calbackOnFailure);
    // Moving from a std::function leaves its content unspecified, and the action not chosen must
    // go as well, so both are cleared.
    _calbackOnSuccess = nullptr;
    _calbackOnFailure = nullptr;
    // Done before the callback, so the popup no longer blocks touches on whatever the callback
    // brings up.
    if (canvasGroup) canvasGroup->SetBlocksRaycasts(false);
    // Empty after RemoveCallbacks, or when Show was given an empty action.
    if (callback) callback();
    // If the callback called Show, going on would hide the new popup and mark it as not shown.
    if (showing != _showing) co_return;
    co_await engine::Delay(kFadeSeconds);
    if (showing != _showing) co_return;
    if (canvasGroup) canvasGroup->SetAlpha(0);
    isPopupShown = false;
}

// Registers the popup's parts and the difficulty, but not the state of an opening, such as input
// or touchEnabled.
ENGINE_REGISTER(ParentalGateMath, "Services.ParentalGateMath") {
    t.Base<ParentalGate>();
    t.Field("canvasGroup", &ParentalGateMath::canvasGroup);
    t.Field("popupTransform", &ParentalGateMath::popupTransform);
    t.Field("taskLabel", &ParentalGateMath::taskLabel);
    t.Field("numberButtons", &ParentalGateMath::numberButtons);
    t.Field("closeButton", &ParentalGateMath::closeButton);
    t.Field("layerCloseButton", &ParentalGateMath::layerCloseButton);
    t.Field("clearAnswerButton", &ParentalGateMath::clearAnswerButton);
    t.Field("titleLabel", &ParentalGateMath::titleLabel);
    t.Method("Close", &ParentalGateMath::Close);
    t.Method("ClearAnswer", &ParentalGateMath::ClearAnswer);
    t.Method("PlayTask", &ParentalGateMath::PlayTask);
    t.Method("RemoveCallbacks", &ParentalGateMath::RemoveCallbacks);
    t.Method("SetVerticalOrientation", &ParentalGateMath::SetVerticalOrientation);
    t.Method("SetHorizonatalOrientation", &ParentalGateMath::SetHorizonatalOrientation);
    t.Field("answerLabel", &ParentalGateMath::answerLabel);
    t.Field("cursorLabel", &ParentalGateMath::cursorLabel);
    t.Field("canvasScaler", &ParentalGateMath::canvasScaler);
    t.Field("_isDifficultProblem", &ParentalGateMath::_isDifficultProblem);
}

}  // namespace services
