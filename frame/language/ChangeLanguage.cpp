/*
 * Fills a dropdown with the localization's language names and, on each choice, sets the current
 * language from the label's text. The first instance to start claims the static reference and is
 * kept across scene loads. Its listener is added in Start and removed in OnDestroy by token.
 */
#include "frame/language/ChangeLanguage.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/locale/Localization.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"

namespace frame {

ENGINE_REGISTER(ChangeLanguage, "ChangeLanguage") {
    t.Field("_label", &ChangeLanguage::_label);
    t.Field("_dropdown", &ChangeLanguage::_dropdown);
}

namespace {
const bool kResetRegistered = (engine::Engine::AddResetHook([] { ChangeLanguage::_instance.Reset(); }), true);
}  // namespace

void ChangeLanguage::Start() {
    // A duplicate returns before it touches the dropdown, so its token stays 0 and OnDestroy has
    // nothing to remove.
    if (_instance && _instance.Get() != this) {
        engine::Object::Destroy(object());
        return;
    }
    object().KeepAcrossLoads();
    _instance = engine::RefTo(this);
    if (!_dropdown) {
        engine::Log::Error("ChangeLanguage on " + object().Name() + " has no dropdown");
        return;
    }
    _dropdown->ClearOptions();
    _dropdown->AddOptions(engine::Localization::LanguageNames());
    auto self = engine::RefTo(this);
    // The index is ignored because PressLanguage reads the caption, so the caption must already
    // show the new choice when this runs. The captured handle is checked on each call, in case the
    // component is gone.
    valueChanged_ = _dropdown->OnValueChanged().AddListener([self](int) {
        if (self) self->PressLanguage();
    });
}

void ChangeLanguage::OnDestroy() {
    if (valueChanged_ != 0 && _dropdown) _dropdown->OnValueChanged().RemoveListener(valueChanged_);
    valueChanged_ = 0;
}

void ChangeLanguage::PressLanguage() {
    if (!_label) {
        engine::Log::Error("ChangeLanguage on " + object().Name() + " has no caption");
        return;
    }
    engine::Localization::SetCurrent(_label->Text());
}

}  // namespace frame
