/*
 * Runs the baking and the cake puzzle. An item let go in cell 0 starts Bake, a coroutine that
 * plays the animation steps, swaps the item for a random layer and opens the door. An item let go
 * on the desk leads to ChekCake, which walks the stack and on a full match starts WinShow, which
 * moves on to the next stage. _cookingProcess locks the door and the cell during a bake, and
 * _startNextLevel keeps one stack from winning twice. Initialize has to run first, as it sets up
 * the audio source, the collider and the excluded names.
 */
#include "rooms/kitchen/Oven.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"
#include "objects/Item.h"
#include "objects/props/Generator.h"
#include "rooms/kitchen/Cake.h"
#include "rooms/kitchen/PropSound.h"
#include "world/Cell.h"
#include "world/Level.h"

namespace kitchen {

namespace {
constexpr float kLampOn = 0.5f;
constexpr float kLampOff = 0.7f;
constexpr float kLayerGrow = 1.0f;
constexpr float kShineFade = 1.0f;
constexpr float kShineHold = 2.0f;
constexpr float kDoughRespawnDelay = 3.0f;

// A layer template's name: the last part of its path.
std::string TemplateName(const engine::TemplateRef& layer) {
    // "cakes/layers/cake-pink-top" gives "cake-pink-top"; a path without a slash is returned
    // whole.
    auto slash = layer.path.find_last_of('/');
    return slash == std::string::npos ? layer.path : layer.path.substr(slash + 1);
}

// Waits for a track entry to complete; an entry that is gone or never was counts as done.
auto WaitEntry(engine::TrackEntry entry) {
    return engine::WaitUntil([entry] { return !entry || entry.IsComplete(); });
}

// Gives a raw pointer that owns nothing, so use it at once and do not keep it. Null means no item,
// or an item without a Cake component.
Cake* CakeOf(engine::Ref<objects::Item> item) {
    auto cake = item ? item->GetComponent<Cake>() : engine::Ref<Cake>{};
    return cake ? cake.Get() : nullptr;
}
}  // namespace

ENGINE_REGISTER(Oven, "Sandbox.Gameplay.Kichen.Oven") {
    t.Base<objects::props::CellProp>();
    t.Field("_level", &Oven::_level);
    t.Field("_soundClosed", &Oven::_soundClosed);
    t.Field("_soundOpen", &Oven::_soundOpen);
    t.Field("_soundAction", &Oven::_soundAction);
    t.Field("_lamp", &Oven::_lamp);
    t.Field("deskCell", &Oven::deskCell);
    t.Field("_skeletonAnimation", &Oven::_skeletonAnimation);
    t.Field("_fireSkeletonAnimation", &Oven::_fireSkeletonAnimation);
    t.Field("spawnCakeTransform", &Oven::spawnCakeTransform);
    t.Field("door", &Oven::door);
    t.Field("_particleSystem", &Oven::_particleSystem);
    t.Field("typeCollection", &Oven::typeCollection);
    t.Field("templatesBottomsCake", &Oven::templatesBottomsCake);
    t.Field("spriteLeftCake", &Oven::spriteLeftCake);
    t.Field("spriteRightCake", &Oven::spriteRightCake);
    t.Field("spriteFrameLeftCake", &Oven::spriteFrameLeftCake);
    t.Field("spriteFrameRightCake", &Oven::spriteFrameRightCake);
    t.Field("spriteShine", &Oven::spriteShine);
    t.Field("templatesCake", &Oven::templatesCake);
}

void Oven::Initialize() {
    if (auto cell = GetCell(0)) _cellCollider = cell->GetComponent<engine::Collider>();
    _audioSource = GetComponent<engine::AudioSource>();
    if (!_audioSource) _audioSource = object().AddComponent<engine::AudioSource>();
    _currentGameIndex = 0;
    StartStage();
    _completion.Setup(object());
    _miniGame = _completion.GetMiniGame();
    // MakeLayer skips these two names, so they cannot come out of the first bakes until RemoweItem
    // frees them or the list is cleared.
    _excludedNames = {"cake-blue-bottom", "cake-pink-top"};
}

void Oven::StartStage() {
    // WinShow only counts up, so the wrap happens here: after stage index 2 comes 3, which turns
    // back into 0.
    if (_currentGameIndex >= kStages) _currentGameIndex = 0;
    auto index = static_cast<size_t>(_currentGameIndex);
    // The editor lists may be shorter than kStages. A missing collection becomes an empty name,
    // and a missing picture leaves the frame showing the previous one.
    _currentCollections = index < typeCollection.size() ? typeCollection[index] : std::string{};
    if (spriteFrameLeftCake && index < spriteLeftCake.size()) spriteFrameLeftCake->SetSprite(spriteLeftCake[index].Get());
    if (spriteFrameRightCake && index < spriteRightCake.size()) spriteFrameRightCake->SetSprite(spriteRightCake[index].Get());
    if (deskCell) deskCell->Initialize(engine::Ref<world::EventObject>(this), kDeskCellId, true);
}

void Oven::Open() {
    // Bake ends by calling this, so an action sound that is still playing is cut off before the
    // door sound.
    if (_audioSource) _audioSource->Stop();
    PlayOnce(_audioSource, _soundOpen);
    if (auto cell = GetCell(0))
        if (auto item = cell->GetItem()) item->SetBlockInputPointer(true);
    _isOpen = true;
    if (door) {
        // Drops a door move still under way, so that opening and closing do not both drive the
        // same Y.
        engine::Tweens::Kill(door.object());
        engine::Tweens::MoveLocalY(door, kDoorOpenY, kDoorTime);
    }
}

void Oven::Close() {
    if (door) engine::Tweens::Kill(door.object());
    PlayOnce(_audioSource, _soundClosed);
    if (auto cell = GetCell(0))
        if (auto item = cell->GetItem()) item->SetBlockInputPointer(false);
    if (door) engine::Tweens::MoveLocalY(door, 0, kDoorTime);
    _isOpen = false;
}

void Oven::StartAutoClose() {
    engine::Routines::Stop(_waitCloseRoutine);
    _waitCloseRoutine = engine::Routines::Start(this, WaitClose());
}

engine::Routine Oven::WaitClose() {
    co_await engine::Delay(kAutoClose);
    // The door may have been shut during the wait, and a second Close would replay the sound.
    if (_isOpen) Close();
}

void Oven::EnterObject(engine::Ref<world::Cell> cell) {
    // A bake in progress ignores hovering, so the door stays under Bake's control. A door that is
    // already open keeps its running countdown.
    if (!cell || cell != GetCell(0) || _cookingProcess || _isOpen) return;
    Open();
    StartAutoClose();
}

void Oven::ExitObject(engine::Ref<world::Cell> cell) {
    if (!cell || cell != GetCell(0) || _cookingProcess || !_isOpen) return;
    engine::Routines::Stop(_waitCloseRoutine);
    Close();
}

void Oven::OnPointerClick(const engine::PointerEvent& e) {
    if (!_guard.Allows()) return;
    // The object where the press began takes priority; the one under the pointer now is used only
    // if the press hit nothing.
    engine::Object hit = e.pressRaycast.object ? e.pressRaycast.object : e.currentRaycast.object;
    auto cell = GetCell(0);
    if (hit != object() && !(cell && hit == cell->object())) return;
    TapDoor();
}

void Oven::TapDoor() {
    if (_cookingProcess) return;
    // Stopped in both cases: a shut door needs no countdown, and an opened one starts a fresh one
    // below.
    engine::Routines::Stop(_waitCloseRoutine);
    if (_isOpen) {
        Close();
        return;
    }
    Open();
    StartAutoClose();
}

void Oven::SetObjectInCell(engine::Ref<world::Cell> cell, bool, bool) {
    if (!cell) return;
    // The desk and the oven's own cell both report here and are told apart by comparing
    // references. The desk is served even during a bake.
    if (cell == deskCell) {
        engine::Log::Message("!!!! Desk");
        ChekCake();
        return;
    }
    if (cell != GetCell(0) || _cookingProcess || !cell->GetItem()) return;
    if (_cellCollider) _cellCollider->SetEnabled(false);
    _currentCell = cell;
    _currentItem = cell->GetItem();
    // Set before the coroutine starts, so a second drop, a tap or a hover is refused from this
    // moment on.
    _cookingProcess = true;
    engine::Routines::Stop(_waitCloseRoutine);
    Close();
    engine::Routines::Start(this, Bake());
}

// The order is lamp on, "tap", layer swap, "action", "finish", door open, lamp off. Missing scene
// parts shorten the show but do not stop it: without a skeleton the entries are empty and each
// WaitEntry is over at once.
engine::Routine Oven::Bake() {
    if (_lamp) {
        FadeSprite(_lamp, 1, kLampOn);
        co_await engine::Delay(kLampOn);
    }
    if (_audioSource) _audioSource->Stop();
    PlayOnce(_audioSource, _soundAction);
    if (_fireSkeletonAnimation) _fireSkeletonAnimation->object().SetActive(true);
    engine::TrackEntry entry = _skeletonAnimation ? _skeletonAnimation->SetAnimation(0, "tap", false) : engine::TrackEntry{};
    co_await WaitEntry(entry);
    // The swap comes before Open, so the layer is already in the cell when the door moves and Open
    // can set its pointer flag.
    MakeLayer();
    entry = _skeletonAnimation ? _skeletonAnimation->SetAnimation(0, "action", false) : engine::TrackEntry{};
    co_await WaitEntry(entry);
    entry = _skeletonAnimation ? _skeletonAnimation->SetAnimation(0, "finish", false) : engine::TrackEntry{};
    co_await WaitEntry(entry);
    // Unlike a tap or a hover, this opening starts no countdown, so the door does not shut by
    // itself after a bake.
    Open();
    FadeSprite(_lamp, 0, kLampOff);
    co_await engine::Delay(kLampOff);
    if (_fireSkeletonAnimation) _fireSkeletonAnimation->object().SetActive(false);
    // Cleared last, so taps and hovers stay ignored through the 0.7 s lamp fade as well.
    _cookingProcess = false;
}

// Draws one template that is not excluded, creates it under the spawn point and puts it in the
// cell in place of the dough. If there are no templates at all, it returns early and the dough
// stays where it is.
void Oven::MakeLayer() {
    std::vector<engine::TemplateRef> all = templatesBottomsCake;
    all.insert(all.end(), templatesCake.begin(), templatesCake.end());
    std::erase_if(all, [](const engine::TemplateRef& layer) { return !layer.IsSet(); });
    if (all.empty()) {
        engine::Log::Warning("Oven: no cake layer templates");
        return;
    }
    ShuffleArray(all);
    std::vector<engine::TemplateRef> kept;
    for (auto& layer : all)
        if (std::find(_excludedNames.begin(), _excludedNames.end(), TemplateName(layer)) == _excludedNames.end()) kept.push_back(layer);
    // With every name excluded, the list is emptied and the whole set is open again. Otherwise
    // there would be nothing left to index below.
    if (kept.empty()) {
        _excludedNames.clear();
        kept = all;
    }
    // Using the size as the upper bound relies on Range leaving that bound out; one kept layer
    // must give index 0.
    const engine::TemplateRef& chosen = kept[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kept.size())))];
    std::string name = TemplateName(chosen);
    engine::Object layerObject = spawnCakeTransform ? chosen.Instantiate(spawnCakeTransform) : chosen.Instantiate();
    if (!layerObject) return;
    layerObject.SetName(name);
    layerObject.transform().SetLocalPosition({0, 0, 0});
    layerObject.transform().SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(layerObject.transform(), 1.0f, kLayerGrow);

    // The dough is sent off before _currentItem changes, because from then on that field means the
    // new layer.
    auto dough = _currentItem;
    if (dough) dough->Respawn(0, kDoughRespawnDelay);
    auto layer = layerObject.GetComponent<objects::Item>();
    _currentItem = layer;
    if (!layer) return;
    layer->Initialize(true);
    auto cell = _currentCell ? _currentCell : GetCell(0);
    if (cell) {
        layer->ChangeLayer(cell->GetLayer());
        // The cell still refers to the dough, so it is emptied before it takes the layer. Should
        // SetItem report back to SetObjectInCell, _cookingProcess is still set and no second bake
        // starts.
        cell->ClearCell(engine::Ref<objects::Item>{});
        cell->CheckItem(layer);
        cell->SetItem(layer, true, false);
        layer->SetCell(cell);
    }
    layer->SetBlockInputPointer(false);
    // The token is kept so that OnLayerPickedUp can unhook itself at the first pick-up.
    _pickUpToken = layer->OnDownItem().Add([this](objects::Item&) { OnLayerPickedUp(); }, this);
    if (auto cake = layerObject.GetComponent<Cake>()) cake->SetUp(engine::Ref<Oven>(this), name);
    // Keeps this layer from being drawn again until RemoweItem releases the name or the list is
    // cleared.
    _excludedNames.push_back(name);
}

// Runs once per layer: it unhooks itself, detaches the layer from the cell and registers this oven
// as its generator.
void Oven::OnLayerPickedUp() {
    auto layer = _currentItem;
    if (!layer) return;
    layer->OnDownItem().Remove(_pickUpToken);
    layer->SetCell({});
    objects::ItemGenerateParams generateParams;
    // ForcedGenerate finds the template by this name, which works because MakeLayer named the
    // object after its template.
    generateParams.Name = layer->object().Name();
    objects::props::HandToGenerator(object(), layer, generateParams);
}

// Follows HeadItem up from the desk's item and expects IDs 0, 1 and 2 in that order, each of the
// current collection. A gap, a wrong order or a foreign collection ends the check quietly, so
// calling it on an unfinished stack does no harm.
void Oven::ChekCake() {
    if (_startNextLevel || !deskCell) return;
    auto bottom = deskCell->GetItem();
    Cake* first = CakeOf(bottom);
    if (!first || first->ID() != 0 || first->TypeCollection() != _currentCollections || !first->HeadItem()) return;
    Cake* second = CakeOf(first->HeadItem());
    if (!second || second->ID() != 1 || second->TypeCollection() != _currentCollections || !second->HeadItem()) return;
    Cake* third = CakeOf(second->HeadItem());
    if (!third || third->ID() != 2 || third->TypeCollection() != _currentCollections) return;

    InvokeFireworksEvent();
    objects::props::PuzzleCompletion::SendPuzzleCompleted(kPuzzleId);
    // Set before WinShow starts, so further checks during the show cannot count the same cake
    // again.
    _startNextLevel = true;
    _completion.SetComplited();
    objects::props::PuzzleCompletion::CountRoomGames();
    engine::Routines::Start(this, WinShow());
}

engine::Routine Oven::WinShow() {
    if (_particleSystem) _particleSystem->Play();
    if (spriteShine) {
        _seq.Kill();
        _seq = engine::Tweens::CreateSequence();
        _seq.Append(FadeSprite(spriteShine, 1, kShineFade));
        _seq.AppendInterval(kShineHold);
        _seq.Append(FadeSprite(spriteShine, 0, kShineFade));
        _seq.SetTarget(object());
    }
    // Waits 1 + 2 + 1 = 4 s, the length of the shine sequence, and does so even when there is no
    // shine sprite.
    co_await engine::Delay(kShineFade + kShineHold + kShineFade);
    ++_currentGameIndex;
    if (deskCell) {
        if (auto item = deskCell->GetItem()) item->ThrowAway(0.3f, objects::TypeForceDirection::Random, true);
        deskCell->ClearCell(engine::Ref<objects::Item>{});
    }
    // Released only after the desk has been emptied, or the old stack could be checked against the
    // flag again.
    _startNextLevel = false;
    StartStage();
}

// Recreates a layer by name, taking the first set template that matches. It ignores
// _excludedNames, since the caller asks for one particular layer. The result is empty if nothing
// matches, creation fails or the object has no Item.
engine::Ref<objects::Item> Oven::ForcedGenerate(const objects::ItemGenerateParams& generateParams) {
    std::vector<engine::TemplateRef> all = templatesBottomsCake;
    all.insert(all.end(), templatesCake.begin(), templatesCake.end());
    for (auto& layer : all) {
        if (!layer.IsSet() || TemplateName(layer) != generateParams.Name) continue;
        engine::Object created = layer.Instantiate();
        if (!created) return {};
        created.SetName(generateParams.Name);
        if (auto cake = created.GetComponent<Cake>()) cake->SetUp(engine::Ref<Oven>(this), generateParams.Name);
        return created.GetComponent<objects::Item>();
    }
    engine::Log::Warning("Oven: no cake layer named " + generateParams.Name);
    return {};
}

// Removes every copy of the name, so the layer can be drawn again; an unknown name changes
// nothing.
void Oven::RemoweItem(const std::string& name) { std::erase(_excludedNames, name); }

}  // namespace kitchen
