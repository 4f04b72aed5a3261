#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"

namespace engine {
class Dropdown;
class Label;
}  // namespace engine

namespace frame {

// A kept dropdown that switches the interface language by hand: its options are the
// localization's enabled languages; a choice sets the language its caption shows.
class ChangeLanguage : public engine::Component {
    ENGINE_REFLECT(ChangeLanguage);

public:
    // The one live instance; later ones destroy their object.
    static inline engine::Ref<ChangeLanguage> _instance;

    engine::Ref<engine::Label> _label;
    engine::Ref<engine::Dropdown> _dropdown;

    void Start() override;
    void OnDestroy() override;
    // Sets the current language to the caption's text.
    void PressLanguage();

private:
    engine::EventToken valueChanged_ = 0;
};

}  // namespace frame
