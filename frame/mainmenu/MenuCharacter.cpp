/*
 * Loads one character from the catalogue and attaches it under this slot. InitAsync picks the key,
 * waits for the template, instantiates it and then fills the public references. Until that has
 * finished they stay empty, so IsLoaded is the check to make before using them.
 */
#include "frame/mainmenu/MenuCharacter.h"

#include <memory>

#include "engine/bundle/Catalogue.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "frame/services/AllServices.h"
#include "frame/services/IThemeService.h"

namespace frame {

ENGINE_REGISTER(MenuCharacter, "WendaKolp.Structure.MainMenu.MenuCharacter") {
    t.Field("_normalCharacter", &MenuCharacter::_normalCharacter);
    t.Field("_thematicCharacter", &MenuCharacter::_thematicCharacter);
}

engine::Task<> MenuCharacter::InitAsync(engine::CancellationToken token) {
    auto theme = AllServices::Container().Single<IThemeService>();
    // Without a theme service the normal character is used. The choice is stored because
    // GetActionName must name the action of the variant that was loaded.
    _isThematicOn = theme && theme->IsHalloweenOn();
    const std::string& key = _isThematicOn ? _thematicCharacter : _normalCharacter;
    _activeHandle = engine::Catalogue::Load<engine::TemplateRef>(key);
    engine::AssetHandle<engine::TemplateRef> handle = _activeHandle;
    auto loading = handle.Await(token);
    std::shared_ptr<engine::TemplateRef> loaded = co_await loading;
    if (!loaded) {
        engine::Log::Message("MenuCharacter '" + object().Name() + "': no character from '" + key + "'");
        co_return;
    }
    engine::Object character = loaded->Instantiate(transform());
    if (!character) co_return;
    character.transform().SetLocalPosition({0, 0, 0});
    InRoomPosition = GetComponent<InRoomPositions>();
    Animation = character.GetComponentInChildren<engine::Skeleton>(true);
    // The skeleton is also the renderer, so both references point to the same component.
    CharacterRenderer = Animation;
    if (!Animation) engine::Log::Warning("MenuCharacter '" + object().Name() + "': '" + key + "' has no skeleton");
}

std::string MenuCharacter::GetActionName() const { return _isThematicOn ? kThematicActionName : kActionName; }

void MenuCharacter::Release() {
    // The handle is invalid until InitAsync has run, and there is then nothing to give back.
    if (_activeHandle.IsValid()) engine::Catalogue::Release(_activeHandle);
}

}  // namespace frame
