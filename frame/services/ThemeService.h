#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "frame/services/ISaveService.h"
#include "frame/services/IThemeService.h"

namespace frame {

class ThemeService : public IThemeService {
public:
    // Selects the active save set at once and follows every later change of the stored choice
    // (the parents' toggle and the offer popup alike), so rooms never read the other mode's set.
    explicit ThemeService(std::shared_ptr<ISaveService> saveService);
    ~ThemeService() override;

    bool IsHalloweenOn() const override;
    void UpdateSaves();

    // Raised by the parents' settings page after it stored a new themed-mode choice. It lives
    // here so the frame need not know the page.
    static engine::Event<>& ThematicToggleSwitched();

private:
    std::weak_ptr<ISaveService> _saveService;
    engine::EventToken _subscription = 0;
    engine::EventToken _choiceSubscription = 0;
};

}  // namespace frame
