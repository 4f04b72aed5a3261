/*
 * Loads the menu characters, then repeats a cycle that shows a random loaded character in a random
 * open window. Start launches LoadAsync, which starts the first Spawn once its loop is through;
 * each Spawn ends by starting the next. Show records the running action in _playingChars, and
 * OnComplete removes the record and hides the character. A record and its completion handler must
 * go together, or an old action could hide a character that is on show again.
 */
#include "frame/mainmenu/CharacterSpawner.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"

namespace frame {

ENGINE_REGISTER(CharacterSpawner, "WendaKolp.Structure.MainMenu.CharacterSpawner") {
    t.Field("_waitInterval", &CharacterSpawner::_waitInterval);
    t.Field("_rooms", &CharacterSpawner::_rooms);
    t.Field("_characters", &CharacterSpawner::_characters);
}

void CharacterSpawner::Start() {
    _playingChars.clear();
    engine::Forget(LoadAsync());
}

void CharacterSpawner::OnDestroy() {
    if (_tokenSource) {
        // Cancelling comes before the characters are released, so a load still under way is told
        // to stop first.
        _tokenSource->Cancel();
        _tokenSource->Dispose();
        _tokenSource.reset();
    }
    for (const auto& character : _characters)
        if (auto* c = character.Get()) c->Release();
}

engine::Task<> CharacterSpawner::LoadAsync() {
    _tokenSource.emplace();
    engine::CancellationToken token = _tokenSource->Token();
    for (size_t i = 0; i < _characters.size(); ++i) {
        // A copy of the reference is held because the coroutine is suspended during the load.
        engine::Ref<MenuCharacter> character = _characters[i];
        if (!character) continue;
        engine::Task<> init = character->InitAsync(token);
        // Waiting here keeps the loads strictly one after the other.
        co_await init;
    }
    _showRoutine = engine::Routines::Start(this, Spawn());
}

engine::Routine CharacterSpawner::Spawn() {
    co_await engine::Delay(engine::Random::Range(1.0f, 3.0f));
    engine::Ref<MenuCharacter> character = PickCharacter();
    engine::Ref<MainMenu::Window> window = GetOpenRoom();
    // Nothing to show leaves the windows empty; the cycle goes on in case that changes.
    if (!character) WarnOnce(_warnedNoCharacter, "no menu character to show");
    else if (!window) WarnOnce(_warnedNoWindow, "no open window to show a character in");
    else Show(*character, *window);
    // With the default interval of 10 and the opening pause of 1 to 3 seconds, shows come about 11
    // to 13 seconds apart.
    co_await engine::Delay(_waitInterval);
    engine::Routines::Stop(_showRoutine);
    // The handle is overwritten with the next cycle's, so _showRoutine refers to the latest one.
    _showRoutine = engine::Routines::Start(this, Spawn());
}

// The caller passes the flag of its own warning, so each of the two messages appears once at most,
// although the cycle repeats.
void CharacterSpawner::WarnOnce(bool& warned, const char* what) {
    if (warned) return;
    warned = true;
    engine::Log::Warning("CharacterSpawner on '" + object().Name() + "': " + what);
}

// Counts the loaded characters, draws a number below that count and walks the list again to find
// that one.
engine::Ref<MenuCharacter> CharacterSpawner::PickCharacter() const {
    int loaded = 0;
    for (const auto& c : _characters)
        if (c && c->IsLoaded()) ++loaded;
    if (loaded == 0) return {};
    int pick = engine::Random::Range(0, loaded);
    // The countdown moves only on loaded characters. With loaded ones at 0 and 2 and a pick of 1,
    // index 0 lowers it to 0, index 1 is skipped and index 2 is returned.
    for (const auto& c : _characters)
        if (c && c->IsLoaded() && pick-- == 0) return c;
    return {};
}

engine::Ref<MainMenu::Window> CharacterSpawner::GetOpenRoom() const {
    int open = 0;
    for (const auto& w : _rooms)
        if (w && w->IsOpened()) ++open;
    if (open == 0) return {};
    int pick = engine::Random::Range(0, open);
    // The same countdown as in PickCharacter, here over the open windows only.
    for (const auto& w : _rooms)
        if (w && w->IsOpened() && pick-- == 0) return w;
    return {};
}

void CharacterSpawner::Show(MenuCharacter& character, MainMenu::Window& window) {
    engine::Object characterObject = character.object();
    engine::Log::Message("[Spawn] " + characterObject.Name() + " to " + window.object().Name());
    // Picked again while still playing: its running action is replaced, so its record goes.
    ForgetCharacter(characterObject);
    characterObject.SetActive(true);
    if (auto* renderer = character.CharacterRenderer.Get()) renderer->SetSortingOrder(window.OrderInLayer());
    Room room = window.GetRoom();
    // Without an InRoomPosition the character stands exactly at the window's position in its
    // normal size.
    engine::Vector3 offset;
    engine::Vector3 scale{1, 1, 1};
    if (auto* positions = character.InRoomPosition.Get()) {
        offset = positions->GetPosition(room);
        scale = positions->GetScale(room);
    }
    characterObject.transform().SetPosition(window.transform().Position() + offset);
    characterObject.transform().SetLocalScale(scale);
    auto* skeleton = character.Animation.Get();
    if (!skeleton) return;
    engine::TrackEntry entry = skeleton->SetAnimation(0, character.GetActionName(), false);
    // The handler may run after this component is gone, so it holds a checked reference instead of
    // a bare this.
    engine::Ref<CharacterSpawner> self = engine::RefTo(this);
    engine::EventToken token = entry.OnComplete([self](engine::TrackEntry completed) {
        if (auto* spawner = self.Get()) spawner->OnComplete(completed);
    });
    _playingChars.push_back({entry, characterObject, token});
}

void CharacterSpawner::OnComplete(engine::TrackEntry entry) {
    for (size_t i = 0; i < _playingChars.size(); ++i) {
        if (!(_playingChars[i].entry == entry)) continue;
        // Copied before the erase, which destroys the record the next lines still need.
        PlayingCharacter playing = _playingChars[i];
        _playingChars.erase(_playingChars.begin() + static_cast<std::ptrdiff_t>(i));
        entry.RemoveHandler(playing.subscription);
        if (playing.character) playing.character.SetActive(false);
        return;
    }
}

void CharacterSpawner::ForgetCharacter(engine::Object character) {
    for (size_t i = 0; i < _playingChars.size(); ++i) {
        if (!(_playingChars[i].character == character)) continue;
        // The handler is removed first, so the replaced action can no longer reach OnComplete
        // through it.
        _playingChars[i].entry.RemoveHandler(_playingChars[i].subscription);
        _playingChars.erase(_playingChars.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

}  // namespace frame
