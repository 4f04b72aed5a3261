#include "frame/services/ThemeService.h"

#include "frame/services/ThematicMode.h"

namespace frame {

engine::Event<>& ThemeService::ThematicToggleSwitched() {
    static engine::Event<> event;
    return event;
}

ThemeService::ThemeService(std::shared_ptr<ISaveService> saveService) : _saveService(std::move(saveService)) {
    UpdateSaves();
    _subscription = ThematicToggleSwitched().Add([this] { UpdateSaves(); });
    _choiceSubscription = ThematicMode::Changed().Add([this] { UpdateSaves(); });
}

// The service lives for the process; the engine's reset between tests is the one place it goes.
ThemeService::~ThemeService() {
    ThematicToggleSwitched().Remove(_subscription);
    ThematicMode::Changed().Remove(_choiceSubscription);
}

bool ThemeService::IsHalloweenOn() const { return ThematicMode::IsThematicModeEnabled(); }

void ThemeService::UpdateSaves() {
    auto saves = _saveService.lock();
    if (!saves) return;
    if (ThematicMode::IsThematicModeEnabled()) saves->LoadAlternativeSaves();
    else saves->LoadDefaultSaves();
}

}  // namespace frame
