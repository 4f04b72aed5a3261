#pragma once
#include <cstdint>
#include <vector>

#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "services/parentalgate/ParentalGate.h"

namespace services {

// The math parental gate: one kept popup asking a two-digit addition. A right answer closes
// it with success; any other way of closing it (close key, shade, back key) is a failure. A
// wrong answer shakes the popup and asks a new task.
class ParentalGateMath : public ParentalGate {
    ENGINE_REFLECT(ParentalGateMath);

public:
    static constexpr float kOpenSeconds = 0.7f;
    static constexpr float kRightAnswerSeconds = 0.5f;
    static constexpr float kCloseSeconds = 0.5f;
    static constexpr float kFadeSeconds = 0.1f;
    static constexpr float kShakeStepSeconds = 0.2f;
    static constexpr float kReshowSeconds = 0.6f;
    // Where the popup waits while closed, in interface units, and how far it is turned then.
    static constexpr float kClosedX = 1920.0f;
    static constexpr float kClosedY = -1080.0f;
    static constexpr float kClosedAngle = 90.0f;
    // The gate canvas's reference size (tablet / phone) and the cursor's blink step.
    static constexpr float kTabletReference = 1170.0f;
    static constexpr float kPhoneReference = 940.0f;
    static constexpr float kBlinkStepSeconds = 0.2f;

    enum class Orientation { Horizontal = 0, Vertical = 1 };

    // The kept gate: the first one created; later ones destroy their object.
    static inline engine::Ref<ParentalGateMath> instance;

    // The popup's parts; a gate created without them builds a plain popup of its own.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::RectTransform> popupTransform;
    engine::Ref<engine::Label> titleLabel;
    engine::Ref<engine::Label> taskLabel;
    // Blinks where the next answer digit goes.
    engine::Ref<engine::Label> answerLabel;
    engine::Ref<engine::Label> cursorLabel;
    engine::Ref<engine::CanvasScaler> canvasScaler;
    std::vector<engine::Ref<engine::Button>> numberButtons;  // each named by its digit
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> layerCloseButton;
    engine::Ref<engine::Button> clearAnswerButton;

    // True from Show until the closing fade has ended.
    bool isPopupShown = false;
    // Whether the popup takes answers: off while it opens, answers and closes.
    bool touchEnabled = false;
    // The typed answer; -1 while nothing is typed.
    int input = -1;
    // Which task Show asks: a two-digit number plus tens, or tens plus one digit.
    bool _isDifficultProblem = false;

    void OnCreate() override;
    void OnDestroy() override;
    void Show(Action callbackOnSuccess, Action callbackOnFail, bool withAnimation) override;

    // A digit key: a lone 0 stays replaceable; the answer is checked once it is right or has
    // two digits.
    void Input(int digit);
    // The adult's whole answer to the task shown. A wrong one replaces the task.
    void Answer(int answer);
    // The close key, the shade behind the popup: closing without answering.
    void Close();
    // The back key closes an open gate whose answer is not already being taken.
    void OnBackKey();
    // Forgets a half-typed answer.
    void ClearAnswer();
    // The spoken task, for the easy task only: "localization/<code>/title-1" to "-5".
    void PlayTask();
    void SetDifficultyLevel(bool isDifficultProblem) { _isDifficultProblem = isDifficultProblem; }
    // Forgets both actions of the last Show: closing then runs neither.
    void RemoveCallbacks();
    // The canvas reference for portrait or landscape screens.
    void SetVerticalOrientation();
    void SetHorizonatalOrientation();
    void SetOrientation(Orientation orientation);
    // The clip PlayTask would play for n (1 to 5).
    static std::string TaskClipPath(int n);

    int LeftNumber() const { return _leftNumber; }
    int RightNumber() const { return _rightNumber; }

private:
    void BindKeys();
    void PlayClip(int which);
    void ShowClearKey();
    void AnimateOpening();
    void AnimateClosing();
    engine::Task<> WrongAnswer(std::uint64_t showing);
    void GenerateMathTask();
    void ShowTask();
    engine::Task<> BlinkCursor();
    void SetCursorAlpha(float alpha);
    engine::Task<> EnableTouchAfter(float seconds, std::uint64_t showing);
    engine::Task<> CloseGate(float delay, bool succeeded, std::uint64_t showing);

    int _leftNumber = 0;
    int _rightNumber = 0;
    Action _calbackOnSuccess;
    Action _calbackOnFailure;
    // Counts openings, so steps of an earlier opening leave a newer one alone.
    std::uint64_t _showing = 0;
    // A closing under way for the current opening: the back key leaves it alone.
    bool _closing = false;
};

}  // namespace services
