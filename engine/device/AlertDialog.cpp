/*
 * Keeps each alert in two lists behind one mutex: pending until answered, and shown until Reset.
 * Show stores the alert before anything displays it, then calls the presenter or the system box
 * with the lock released. Answer removes the pending entry and posts its callback to the main
 * thread queue, so the callback never runs inside Answer.
 */
#include "engine/device/AlertDialog.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceCalls.h"
#include "engine/device/SystemAlertBox.h"
#include "engine/io/MainThreadQueue.h"

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

struct Open {
    Alert alert;
    AlertDialog::Callback callback;
};

struct State {
    std::mutex mutex;
    std::uint64_t nextId = 1;
    std::vector<Open> pending;
    std::vector<Alert> shown;
    AlertDialog::Presenter presenter;
};

State& S() {
    static State state;
    return state;
}

// Registers during static initialization; the comma expression only supplies a value for the
// constant.
const bool kResetRegistered = (Engine::AddResetHook([] { AlertDialog::Reset(); }), true);

}  // namespace

std::uint64_t AlertDialog::Show(std::string title, std::string message, std::vector<std::string> buttons,
                                Callback onAnswer) {
    // Afterwards there are one or two buttons, so five given become the first two and the valid
    // answers are 0 and 1.
    if (buttons.empty()) buttons.emplace_back("OK");
    if (buttons.size() > 2) {
        Log::Warning("An alert has at most two buttons; the others are dropped");
        buttons.resize(2);
    }
    Alert alert{0, std::move(title), std::move(message), std::move(buttons)};
    Presenter presenter;
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        alert.id = s.nextId++;
        s.pending.push_back({alert, std::move(onAnswer)});
        s.shown.push_back(alert);
        // Copied so it can be called after the lock is released: a presenter that calls Answer at
        // once would otherwise lock the same non-recursive mutex twice.
        presenter = s.presenter;
    }
    std::vector<std::string> args{alert.title, alert.message};
    args.insert(args.end(), alert.buttons.begin(), alert.buttons.end());
    DeviceCalls::Record("AlertDialog.Show", std::move(args));
    if (presenter) presenter(alert);
    else detail::ShowSystemAlertBox(alert);
    return alert.id;
}

std::vector<Alert> AlertDialog::Pending() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    std::vector<Alert> alerts;
    for (const auto& open : s.pending) alerts.push_back(open.alert);
    return alerts;
}

std::vector<Alert> AlertDialog::Shown() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.shown;
}

bool AlertDialog::Answer(int button) {
    std::uint64_t id = 0;
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        if (s.pending.empty()) return false;
        id = s.pending.front().alert.id;
    }
    // The lock is released before this call because the overload takes it again. If another thread
    // answers that alert in between, the result is false and the next alert stays untouched.
    return Answer(id, button);
}

bool AlertDialog::Answer(std::uint64_t id, int button) {
    Callback callback;
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        auto it = std::find_if(s.pending.begin(), s.pending.end(), [id](const Open& o) { return o.alert.id == id; });
        if (it == s.pending.end()) return false;
        // A button out of range leaves the alert pending, so it can still be answered.
        if (button < 0 || button >= static_cast<int>(it->alert.buttons.size())) return false;
        callback = std::move(it->callback);
        s.pending.erase(it);
    }
    if (callback) MainThreadQueue::Post([callback = std::move(callback), button] { callback(button); });
    return true;
}

void AlertDialog::SetPresenter(Presenter presenter) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.presenter = std::move(presenter);
}

void AlertDialog::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // nextId is not rewound, so an id from before the reset cannot match a later alert.
    s.pending.clear();
    s.shown.clear();
    s.presenter = {};
}

}  // namespace engine
