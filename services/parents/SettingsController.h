#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"

namespace services {

// The parents' area settings page.
class SettingsController : public engine::Component {
    ENGINE_REFLECT(SettingsController);

public:
    // Raised after the page stored a new themed-mode choice. The very event the theme service
    // listens to, so the frame need not know this page.
    static engine::Event<>& OnThematicToggleSwitchedAction();

    // The themed-mode toggle was pressed and now shows pressed (off) or not (on): stores the
    // choice, then tells whoever listens.
    void OnThematicTogglePressed(bool pressed);
};

}  // namespace services
