#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct Alert {
    std::uint64_t id = 0;
    std::string title;
    std::string message;
    std::vector<std::string> buttons;  // one or two; the first is the positive one
};

// The system's alert box. Show records the alert and hands it to the presenter when one is
// set (the rendering layer draws it and calls Answer); without one, a run with a real window
// shows the desktop's message box and answers with the person's choice, while headless runs
// only record it. Until answered it is pending. The
// answer's callback runs on the main thread at the start of the next frame, whichever thread
// answered.
class AlertDialog {
public:
    using Callback = std::function<void(int button)>;
    using Presenter = std::function<void(const Alert& alert)>;

    // No buttons gives one "OK"; buttons past the second are dropped with a warning.
    static std::uint64_t Show(std::string title, std::string message, std::vector<std::string> buttons = {},
                              Callback onAnswer = {});
    static std::vector<Alert> Pending();  // oldest first
    static std::vector<Alert> Shown();    // every alert since the last reset
    // Answers the oldest pending alert, or the one given; false (nothing answered) when there
    // is no such alert or no such button.
    static bool Answer(int button);
    static bool Answer(std::uint64_t id, int button);
    static void SetPresenter(Presenter presenter);
    // Drops every alert unanswered, and the presenter.
    static void Reset();
};

}  // namespace engine
