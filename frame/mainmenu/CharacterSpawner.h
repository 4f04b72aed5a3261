#pragma once
#include <optional>
#include <vector>

#include "engine/anim/TrackEntry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Routine.h"
#include "engine/task/Task.h"
#include "frame/mainmenu/MenuCharacter.h"
#include "frame/mainmenu/Window.h"

namespace frame {

// Brings the menu to life: loads the menu characters one after the other, then, for as long
// as the menu lives, now and then shows one of them in an open window playing its action.
class CharacterSpawner : public engine::Component {
    ENGINE_REFLECT(CharacterSpawner);

public:
    float _waitInterval = 10;
    std::vector<engine::Ref<MainMenu::Window>> _rooms;
    std::vector<engine::Ref<MenuCharacter>> _characters;

    engine::Task<> LoadAsync();
    // One show cycle: a pause, a character in a window, a pause, then the next cycle.
    engine::Routine Spawn();
    // A random open window; none when no window is open.
    engine::Ref<MainMenu::Window> GetOpenRoom() const;
    // Hides the character whose action has ended.
    void OnComplete(engine::TrackEntry entry);
    // Characters on show now.
    size_t PlayingCount() const { return _playingChars.size(); }

    void Start() override;
    void OnDestroy() override;

private:
    // One running action: its entry, the character object playing it and the subscription.
    struct PlayingCharacter {
        engine::TrackEntry entry;
        engine::Object character;
        engine::EventToken subscription = 0;
    };

    void Show(MenuCharacter& character, MainMenu::Window& window);
    void ForgetCharacter(engine::Object character);
    engine::Ref<MenuCharacter> PickCharacter() const;
    void WarnOnce(bool& warned, const char* what);

    std::vector<PlayingCharacter> _playingChars;
    std::optional<engine::CancellationTokenSource> _tokenSource;
    engine::RoutineHandle _showRoutine;
    bool _warnedNoCharacter = false;
    bool _warnedNoWindow = false;
};

}  // namespace frame
