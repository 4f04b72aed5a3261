#include "tools/soak/SoakRun.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "frame/scenes/IScenesManager.h"
#include "frame/services/AllServices.h"
#include "frame/services/ThematicMode.h"
#include "objects/Character.h"
#include "objects/CharacterSave.h"
#include "objects/Item.h"
#include "objects/ItemDinamic.h"
#include "objects/ItemSave.h"
#include "shelf/BottomShelf.h"
#include "shelf/TransportInShelf.h"
#include "tools/soak/ItemPlaces.h"
#include "tools/soak/ShelfControls.h"
#include "tools/soak/SoakInput.h"
#include "tools/soak/ThemedModes.h"
#include "tools/soak/CharacterPlaces.h"
#include "tools/soak/ItemPlaces.h"
#include "tools/soak/LiveCounts.h"
#include "tools/soak/SoakCharacters.h"
#include "world/Cell.h"
#include "world/DragHandler.h"
#include "world/Level.h"

namespace soak {

namespace {

constexpr int kScreenWidth = 2340;
constexpr int kScreenHeight = 1080;
constexpr int kQuietFrames = 900;    // 15 s: longer than any settle, tween or temporary floor
constexpr int kSceneFrames = 1200;   // a whole scene change, fades and loading scene included
constexpr size_t kTraceLines = 400;  // the gestures printed on failure
constexpr size_t kLogLines = 40;
const engine::Vector2 kHomeButton{110, 970};

class Soak : public SoakInput {
public:
    explicit Soak(const SoakOptions& o) : o_(o), rng_(o.seed) {}
    ~Soak() {
        if (sink_) engine::Log::RemoveSink(sink_);
        if (hook_) engine::Engine::RemoveHook(hook_);
    }

    int Run();

private:
    using V2 = engine::Vector2;

    // Randomness of the driver alone; the game's own generator is seeded apart.
    int Int(int lo, int hi) override { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float Float(float lo, float hi) override { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    bool Done() const override { return failed_ || events_ >= o_.events; }

    void Trace(const std::string& line) override {
        trace_.push_back(std::to_string(events_) + ": " + line);
        if (trace_.size() > kTraceLines) trace_.pop_front();
        if (o_.verbose) std::printf("%s\n", trace_.back().c_str());
    }
    void Fail(const std::string& what, const std::vector<std::string>& details = {});

    // One frame; every failure the game logs is caught here.
    void Frame() override;
    void Frames(int n) override {
        for (int i = 0; i < n && !failed_; ++i) Frame();
    }
    void Down(int finger, V2 at) override { engine::Input::TouchDown(finger, at); ++events_; Trace("down " + std::to_string(finger) + " " + P(at)); }
    void Move(int finger, V2 at) override { engine::Input::TouchMove(finger, at); ++events_; }
    void Up(int finger, V2 at) override { engine::Input::TouchUp(finger, at); ++events_; Trace("up " + std::to_string(finger) + " " + P(at)); }
    static std::string P(V2 p) { return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)); }

    engine::Ref<world::Level> Room() const {
        auto level = world::Level::Instance();
        return level && level->IsBuilt() ? level : engine::Ref<world::Level>{};
    }
    V2 ScreenOf(engine::Vector3 world) const {
        auto camera = engine::Camera::Main();
        if (!camera) return {0, 0};
        engine::Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static bool OnScreen(V2 p) { return p.x >= 0 && p.y >= 0 && p.x < kScreenWidth && p.y < kScreenHeight; }
    V2 AnyPoint() { return {Float(0, kScreenWidth - 1), Float(0, kScreenHeight - 1)}; }
    V2 ItemPoint();
    V2 Target();

    // Gestures.
    void Tap();
    void Drag(bool fling);
    void TwoFingers();
    void HomeMidGesture();
    void PauseResume();
    void Swipe();
    // Characters: carried onto a seat, a cell, the board, the vehicle, the shelf band or into
    // the air, and given something to hold, wear or eat.
    void CharacterGesture();
    void DragCharacter();
    void GiveItem();
    void Release(bool fling, V2 to);
    void Leave(bool byBackKey, bool compare = true);
    void FinishLeave(bool compare);
    // A scene change has begun or the room is gone: a touch may have reached the home button.
    bool Leaving() const {
        auto scenes = frame::AllServices::Container().Single<frame::IScenesManager>();
        return !Room() || (!entering_ && scenes && !scenes->CanLoadScene());
    }
    // A finger down on an item when one is on screen, else anywhere; where it went down.
    V2 StartDrag(int finger);
    void MoveTo(int finger, V2 from, V2 to, int steps);

    bool WaitQuiet();
    void CheckQuiet();
    bool Enter();
    void RecordLeaving();
    void SwitchModeMaybe();
    void RecordCharactersLeaving(const world::Level& level);
    void CheckReentryCharacters(const CharacterPlaceMap& leaving);
    void CheckQuietCharacterRules(const world::Level& level, std::vector<std::string>& faults);

    SoakOptions o_;
    std::mt19937_64 rng_;
    long events_ = 0;
    long gestures_ = 0;
    int reentries_ = 0;
    long quietChecks_ = 0;
    int freshRuns_ = 0;
    bool failed_ = false;
    bool shelfWanted_ = false;
    bool entering_ = false;  // the scene change into the room is still fading in
    std::deque<std::string> trace_;
    std::deque<std::string> log_;
    std::vector<std::string> logFaults_;
    int sink_ = 0;
    int hook_ = 0;
    PlaceMap lastQuiet_;
    std::map<std::string, long> seen_;  // item places met at rest, by kind
    long flights_ = 0;
    std::set<std::string> flying_;  // the items flying at the end of the last frame
    PlaceMap leaving_;
    std::map<std::string, engine::Bounds> heldBounds_;  // where each item was when a finger let go
    engine::Ref<world::Level> watched_;                 // the visit whose items report their releases
    ShelfControls shelfControls_{*this};
    ModeLayouts layouts_;
    bool visitThemed_ = false;  // the records the visit up now reads and writes
    long modeSwitches_ = 0;
    long trayPresses_ = 0;
    CharacterPlaceMap lastQuietCharacters_;
    CharacterPlaceMap charactersLeaving_;
    CharacterPlaceMap charactersLeft_[2];  // by mode: default, themed
    bool charactersSeen_[2] = {false, false};
    std::map<std::string, long> characterSeen_;  // character places met at rest, by kind
    long gifts_ = 0;
    GrowthWatch growth_[2];  // by mode: the themed mode brings its own content
    bool countAfterVisit_ = false;  // the first rest of a visit, once faded in, counts what lives
};

void Soak::Fail(const std::string& what, const std::vector<std::string>& details) {
    if (failed_) return;
    failed_ = true;
    std::printf("soak FAILED: %s\n", what.c_str());
    for (const auto& d : details) std::printf("  %s\n", d.c_str());
    std::printf("room %s, seed %llu, after %ld input events (%ld gestures, %d re-entries)\n", o_.room.c_str(),
                static_cast<unsigned long long>(o_.seed), events_, gestures_, reentries_);
    std::printf("replay: room-soak --room %s --seed %llu --events %ld --verbose\n", o_.room.c_str(),
                static_cast<unsigned long long>(o_.seed), events_);
    std::printf("trace (input event count: gesture):\n");
    for (const auto& line : trace_) std::printf("  %s\n", line.c_str());
    std::printf("last log lines:\n");
    for (const auto& line : log_) std::printf("  %s\n", line.c_str());
}

void Soak::Frame() {
    engine::Engine::Frame();
    if (entering_) {
        auto scenes = frame::AllServices::Container().Single<frame::IScenesManager>();
        if (!scenes || scenes->CanLoadScene()) entering_ = false;
    }
    if (!logFaults_.empty()) Fail("the game logged a failure", logFaults_);
}

// While a room is up, what it would hand to its next visit: the place of every resting item,
// and for an item held or flying its last resting place (its record still says that one), or
// the floor once its flight has touched down there.
void Soak::RecordLeaving() {
    auto level = Room();
    if (!level) return;
    PlaceMap now = Places(*level);
    // Flights counted as they begin: the run shows that its throws and drops really fly.
    std::set<std::string> flying;
    for (const auto& [key, place] : now)
        if (place.kind == PlaceKind::Flying && flying.insert(key).second && !flying_.count(key)) ++flights_;
    flying_ = std::move(flying);
    // Each item of a new visit tells where it was when a finger let go of it.
    if (!(level == watched_)) {
        watched_ = level;
        for (const auto& item : level->Items()) {
            if (!item) continue;
            item->OnUpItem().Add([this](objects::Item& released) {
                // In the room's own space: the room may scroll on before the check.
                auto collider = released.GetComponent<engine::Collider>();
                auto room = Room();
                if (!collider || !room) return;
                engine::Bounds bounds = collider->GetBounds();
                bounds.center = bounds.center - room->transform().Position();
                heldBounds_[KeyOf(released)] = bounds;
            }, this);
        }
    }
    for (const auto& item : level->Items()) {
        if (!item) continue;
        auto& place = now[KeyOf(*item)];
        // A machine's passing cell keeps no record: its floor record brings the item back there.
        if (place.kind == PlaceKind::Machine && item->IsSaveInitialized() &&
            objects::ItemSave::GetItemData(item->IdForSave).TypeState == objects::TypeSaveState::Floor)
            place = {PlaceKind::Floor, ""};
        if (!place.Passing()) continue;
        // A flight that has touched its floor has written the floor record of its landing; a
        // vehicle's floor record places its vehicle.
        if (item->IsSaveInitialized() && objects::ItemSave::GetItemData(item->IdForSave).TypeState == objects::TypeSaveState::Floor) {
            place = {item->GetComponent<shelf::TransportInShelf>() ? PlaceKind::Placed : PlaceKind::Floor, ""};
            continue;
        }
        auto last = lastQuiet_.find(KeyOf(*item));
        if (last != lastQuiet_.end()) place = last->second;
    }
    leaving_ = std::move(now);
    RecordCharactersLeaving(*level);
}

// As for items: a carried or falling character's record still names its last resting place,
// or the floor once its fall has touched down there.
void Soak::RecordCharactersLeaving(const world::Level& level) {
    CharacterPlaceMap now = CharacterPlaces(level);
    for (const auto& character : level.Characters()) {
        if (!character) continue;
        auto& place = now[CharacterKeyOf(*character)];
        if (!place.Passing()) continue;
        if (character->GetCharacterSave() && character->GetCharacterSave()->IsInit() &&
            objects::CharacterSave::GetCharacterData(character->IdForSave).TypeState == objects::TypeSaveStateCharacter::Floor) {
            place = {CharacterPlaceKind::Floor, ""};
            continue;
        }
        auto last = lastQuietCharacters_.find(CharacterKeyOf(*character));
        if (last != lastQuietCharacters_.end()) place = last->second;
    }
    charactersLeaving_ = CharacterPlacesKept(now);
}

Soak::V2 Soak::ItemPoint() {
    auto level = Room();
    std::vector<V2> points;
    if (level) {
        for (const auto& item : level->Items()) {
            if (!item || !item->object().ActiveInHierarchy()) continue;
            auto collider = item->GetComponent<engine::Collider>();
            V2 p = ScreenOf(collider ? collider->GetBounds().center : item->transform().Position());
            if (collider && !OnScreen(p)) {
                // An item at the edge of the view is taken by the part of it that shows.
                engine::Bounds b = collider->GetBounds();
                V2 lo = ScreenOf(b.Min()), hi = ScreenOf(b.Max());
                V2 inside{std::clamp(p.x, 1.0f, kScreenWidth - 2.0f), std::clamp(p.y, 1.0f, kScreenHeight - 2.0f)};
                if (inside.x >= lo.x && inside.x <= hi.x && inside.y >= lo.y && inside.y <= hi.y) p = inside;
            }
            if (OnScreen(p)) points.push_back(p);
        }
    }
    // The characters too: a finger takes them, and items are let go over them.
    for (const auto& character : level ? CharactersOut(*level) : std::vector<engine::Ref<objects::Character>>{}) {
        V2 p = ScreenOf(GrabPoint(*character));
        if (OnScreen(p)) points.push_back(p);
    }
    if (points.empty()) return AnyPoint();
    V2 p = points[static_cast<size_t>(Int(0, static_cast<int>(points.size()) - 1))];
    return {p.x + Float(-15, 15), p.y + Float(-15, 15)};
}

// Where a drag ends: a cell, another item, the shelf band at the bottom, or anywhere.
Soak::V2 Soak::Target() {
    auto level = Room();
    float roll = Float(0, 1);
    if (shelfWanted_ && roll < 0.5f) return {Float(100, kScreenWidth - 100), Float(2, 20)};
    auto cells = level ? RoomCells(*level) : std::vector<engine::Ref<world::Cell>>{};
    if (level && roll < 0.4f && !cells.empty()) {
        auto cell = cells[static_cast<size_t>(Int(0, static_cast<int>(cells.size()) - 1))];
        if (cell) {
            engine::Vector2 c = cell->GetPosition();
            V2 p = ScreenOf({c.x, c.y, 0});
            if (OnScreen(p)) return {p.x + Float(-20, 20), p.y + Float(-20, 20)};
        }
    }
    if (roll < 0.55f) return ItemPoint();
    return AnyPoint();
}

void Soak::MoveTo(int finger, V2 from, V2 to, int steps) {
    for (int i = 1; i <= steps && !failed_ && events_ < o_.events; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        Move(finger, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        Frame();
    }
}

Soak::V2 Soak::StartDrag(int finger) {
    V2 from = ItemPoint();
    Down(finger, from);
    Frame();
    return from;
}

void Soak::Tap() {
    Trace("tap");
    V2 at = Chance(0.7f) ? ItemPoint() : AnyPoint();
    Down(0, at);
    Frames(Int(1, 3));
    Up(0, at);
    Frame();
}

void Soak::Drag(bool fling) {
    Trace(fling ? "throw" : "drag");
    V2 from = StartDrag(0);
    V2 to = Target();
    MoveTo(0, from, to, Int(4, 24));
    if (fling) {
        // The last steps move fast, and the finger lets go while moving.
        V2 dir{Float(-1, 1), Float(-0.3f, 1)};
        V2 at = to;
        for (int i = 0, n = Int(1, 4); i < n && events_ < o_.events; ++i) {
            at = {std::clamp(at.x + dir.x * Float(60, 160), 0.0f, kScreenWidth - 1.0f),
                  std::clamp(at.y + dir.y * Float(60, 160), 0.0f, kScreenHeight - 1.0f)};
            Move(0, at);
            Frame();
        }
        Up(0, at);
    } else {
        Frames(Int(2, 8));
        Up(0, to);
    }
    Frame();
}

// A second finger lands while the first drags: on an item, on empty room, or on the home
// button; the two lift in either order.
void Soak::TwoFingers() {
    Trace("two fingers");
    // The second finger may land in the same frame, before the first drag has started, or later.
    int lead = Int(0, 8);
    V2 a = ItemPoint();
    Down(0, a);
    V2 aTo = Target();
    V2 b = Chance(0.08f) ? kHomeButton : Chance(0.5f) ? ItemPoint() : AnyPoint();
    if (lead > 0) {
        Frame();
        MoveTo(0, a, {(a.x + aTo.x) / 2, (a.y + aTo.y) / 2}, lead - 1);
    }
    Down(1, b);
    Frame();
    V2 bTo = Chance(0.5f) ? Target() : V2{b.x + Float(-400, 400), b.y};
    int steps = Int(2, 12);
    for (int i = 1; i <= steps && !failed_ && events_ < o_.events; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        Move(0, {a.x + (aTo.x - a.x) * t, a.y + (aTo.y - a.y) * t});
        Move(1, {b.x + (bTo.x - b.x) * t, b.y + (bTo.y - b.y) * t});
        Frame();
    }
    if (Chance(0.5f)) {
        Up(0, aTo);
        Frames(Int(0, 3));
        Up(1, bTo);
    } else {
        Up(1, bTo);
        Frames(Int(0, 3));
        Up(0, aTo);
    }
    Frame();
}

// The device's home button: the app goes to the background mid-gesture and comes back; the
// finger that was down is cancelled, vanishes, or is still down on return.
void Soak::HomeMidGesture() {
    Trace("home button mid-drag");
    V2 from = StartDrag(0);
    V2 to = Target();
    MoveTo(0, from, to, Int(1, 10));
    engine::Engine::Focus(false);
    engine::Engine::Pause(true);
    events_ += 1;
    Trace("to background");
    int fate = Int(0, 2);
    if (fate == 0) {
        engine::Input::TouchCancel(0);
        ++events_;
        Trace("cancel 0");
    } else if (fate == 1) {
        engine::Input::TouchVanish(0);
        ++events_;
        Trace("vanish 0");
    }
    Frames(Int(0, 3));
    engine::Engine::Pause(false);
    engine::Engine::Focus(true);
    events_ += 1;
    Trace("back to foreground");
    Frame();
    if (fate == 2) {
        V2 end = Target();
        MoveTo(0, to, end, Int(1, 6));
        Up(0, end);
    }
    Frame();
}

// Pause and resume without losing focus, at rest or while a finger drags.
void Soak::PauseResume() {
    bool midDrag = Chance(0.5f);
    Trace(midDrag ? "pause mid-drag" : "pause");
    V2 from{}, to{};
    if (midDrag) {
        from = StartDrag(0);
        to = Target();
        MoveTo(0, from, to, Int(1, 8));
    }
    engine::Engine::Pause(true);
    ++events_;
    Frames(Int(0, 5));
    engine::Engine::Pause(false);
    ++events_;
    Frame();
    if (midDrag) {
        V2 end = Target();
        MoveTo(0, to, end, Int(1, 6));
        Up(0, end);
        Frame();
    }
}

// A finger on the empty room scrolls it sideways.
void Soak::Swipe() {
    Trace("swipe");
    V2 from{Float(200, kScreenWidth - 200), Float(350, kScreenHeight - 200)};
    Down(0, from);
    Frame();
    V2 to{std::clamp(from.x + Float(-900, 900), 0.0f, kScreenWidth - 1.0f), from.y + Float(-50, 50)};
    MoveTo(0, from, to, Int(3, 15));
    Up(0, to);
    Frame();
}

void Soak::CharacterGesture() {
    if (Chance(0.6f)) DragCharacter();
    else GiveItem();
}

// The finger lets go where it is, or flings on first.
void Soak::Release(bool fling, V2 to) {
    V2 at = to;
    if (fling) {
        V2 dir{Float(-1, 1), Float(-0.3f, 1)};
        for (int i = 0, n = Int(1, 4); i < n && events_ < o_.events; ++i) {
            at = {std::clamp(at.x + dir.x * Float(60, 160), 0.0f, kScreenWidth - 1.0f),
                  std::clamp(at.y + dir.y * Float(60, 160), 0.0f, kScreenHeight - 1.0f)};
            Move(0, at);
            Frame();
        }
    } else {
        Frames(Int(2, 8));
    }
    Up(0, at);
    Frame();
}

void Soak::DragCharacter() {
    auto level = Room();
    auto out = level ? CharactersOut(*level) : std::vector<engine::Ref<objects::Character>>{};
    std::erase_if(out, [this](const auto& c) { return !OnScreen(ScreenOf(GrabPoint(*c))); });
    if (out.empty()) return Drag(false);
    auto character = out[static_cast<size_t>(Int(0, static_cast<int>(out.size()) - 1))];
    engine::Vector3 grab = GrabPoint(*character);
    engine::Vector3 feet = character->transform().Position();
    Trace("carry " + CharacterKeyOf(*character));
    V2 from = ScreenOf(grab);
    from = {from.x + Float(-8, 8), from.y + Float(-8, 8)};
    Down(0, from);
    Frame();
    float roll = Float(0, 1);
    V2 to = AnyPoint();
    auto rests = CharacterRests(*level);
    if (shelfWanted_ && roll < 0.25f) {
        to = {Float(100, kScreenWidth - 100), Float(2, 20)};
    } else if (roll < 0.7f && !rests.empty()) {
        // The finger holds the character where it took it: the feet reach the rest.
        engine::Vector3 rest = rests[static_cast<size_t>(Int(0, static_cast<int>(rests.size()) - 1))];
        V2 p = ScreenOf({rest.x + grab.x - feet.x + Float(-0.3f, 0.3f), rest.y + grab.y - feet.y + Float(-0.3f, 0.3f), 0});
        if (OnScreen(p)) to = p;
    } else if (roll < 0.85f) {
        to = ItemPoint();
    } else {
        to = {Float(0, kScreenWidth - 1), Float(kScreenHeight * 0.5f, kScreenHeight - 1)};
    }
    MoveTo(0, from, to, Int(6, 24));
    Release(Chance(0.2f), to);
}

void Soak::GiveItem() {
    auto level = Room();
    if (!level) return;
    auto gifts = Gifts(*level);
    auto out = CharactersOut(*level);
    std::erase_if(gifts, [this](const auto& item) {
        auto collider = item->template GetComponent<engine::Collider>();
        return !collider || !OnScreen(ScreenOf(collider->GetBounds().center));
    });
    std::erase_if(out, [this](const auto& c) { return !OnScreen(ScreenOf(GrabPoint(*c))); });
    if (gifts.empty() || out.empty()) return Drag(false);
    auto item = gifts[static_cast<size_t>(Int(0, static_cast<int>(gifts.size()) - 1))];
    auto character = out[static_cast<size_t>(Int(0, static_cast<int>(out.size()) - 1))];
    Trace("give " + KeyOf(*item) + " to " + CharacterKeyOf(*character));
    ++gifts_;
    V2 from = ScreenOf(item->GetComponent<engine::Collider>()->GetBounds().center);
    Down(0, from);
    Frame();
    V2 to = ScreenOf(GrabPoint(*character));
    to = {to.x + Float(-20, 20), to.y + Float(-30, 30)};
    MoveTo(0, from, to, Int(6, 20));
    Release(Chance(0.1f), to);
}

// Out of the room by the back key mid-drag or by the home button of the room's interface,
// back in through the scene manager; the places at leaving must be the places on return.
void Soak::Leave(bool byBackKey, bool compare) {
    // Both ways out are ignored while a scene change runs: the room must have faded in.
    for (int frames = 0; !failed_ && entering_ && frames < kSceneFrames; ++frames) Frame();
    Trace(byBackKey ? "back key mid-drag" : "home button of the room");
    if (byBackKey) {
        V2 from = StartDrag(0);
        V2 to = Target();
        MoveTo(0, from, to, Int(1, 6));
        engine::Input::KeyPress(engine::Key::Escape);
        ++events_;
        // The finger goes on and lets go somewhere while the room fades out.
        V2 end = Target();
        MoveTo(0, to, end, Int(1, 30));
        Up(0, end);
        Frame();
        // The key counts once per 0.6 s: pressed too soon after the last, it is pressed again.
        for (int i = 0; i < 3 && !failed_ && !Leaving(); ++i) {
            Frames(40);
            engine::Input::KeyPress(engine::Key::Escape);
            ++events_;
            Trace("back key again");
            Frames(2);
        }
    } else {
        Down(0, kHomeButton);
        Frame();
        Up(0, kHomeButton);
        Frame();
    }
    FinishLeave(compare);
}

// Leaving takes the room down; the visit after it begins from the main menu.
void Soak::FinishLeave(bool compare) {
    if (Chance(0.2f)) {
        // The app goes to the background while the scene changes.
        Trace("to background and back while leaving");
        engine::Engine::Focus(false);
        engine::Engine::Pause(true);
        Frames(Int(0, 20));
        engine::Engine::Pause(false);
        engine::Engine::Focus(true);
        events_ += 2;
    }
    int frames = 0;
    while (!failed_ && Room() && frames++ < kSceneFrames) Frame();
    if (failed_) return;
    if (Room()) return Fail("the room was not left");
    if (compare) {
        layouts_.Left(visitThemed_, leaving_);
        charactersLeft_[visitThemed_ ? 1 : 0] = charactersLeaving_;
        charactersSeen_[visitThemed_ ? 1 : 0] = true;
    } else {
        // Forgotten once the room is gone: its leaving writes records too.
        ForgetBothModes();
        layouts_.Forget();
        charactersSeen_[0] = charactersSeen_[1] = false;
    }
    SwitchModeMaybe();
    if (failed_ || !Enter()) return;
    ++reentries_;
    // The places are read as soon as the room is built and its props have started, before
    // anything could move them.
    if (!IsQuiet(*Room()) && !WaitQuiet()) return;
    if (!compare) layouts_.Authored(Places(*Room()));
    auto diff = compare ? layouts_.Check(visitThemed_, Places(*Room())) : std::vector<std::string>{};
    if (!diff.empty())
        return Fail(std::string("re-entry in the ") + (visitThemed_ ? "themed" : "default") +
                        " mode put items elsewhere than that mode's last visit left them",
                    diff);
    // Characters keep their places per mode too; a mode's first visit finds them as authored.
    if (compare && charactersSeen_[visitThemed_ ? 1 : 0]) CheckReentryCharacters(charactersLeft_[visitThemed_ ? 1 : 0]);
    if (failed_) return;
    countAfterVisit_ = true;
    CheckQuiet();
    // Now and then the child starts playing while the room still fades in.
    if (Chance(0.5f)) {
        Trace("play while the room fades in");
        return;
    }
    frames = 0;
    while (!failed_ && entering_ && frames++ < kSceneFrames) Frame();
}

// Into the room through the scene manager, as the main menu's windows do.
bool Soak::Enter() {
    auto scenes = frame::AllServices::Container().Single<frame::IScenesManager>();
    if (!scenes) {
        Fail("no scene manager");
        return false;
    }
    int frames = 0;
    while (!failed_ && !scenes->CanLoadScene() && frames++ < kSceneFrames) Frame();
    engine::Forget(scenes->LoadSceneAsync(o_.room));
    entering_ = true;
    heldBounds_.clear();
    frames = 0;
    while (!failed_ && !Room() && frames++ < kSceneFrames) Frame();
    if (failed_) return false;
    if (!Room()) {
        Fail("the room " + o_.room + " did not open");
        return false;
    }
    Frame();
    visitThemed_ = ThemedRecordsActive();
    return !failed_;
}

// Now and then, between two visits, the themed mode changes by one of the player's ways.
void Soak::SwitchModeMaybe() {
    if (!Chance(0.3f)) return;
    const bool on = !frame::ThematicMode::IsThematicModeEnabled();
    int path = Int(0, on ? 1 : 2);
    const ModeSwitch ways[] = {ModeSwitch::SettingsToggle, ModeSwitch::StoredChoice, ModeSwitch::Disabler};
    const char* names[] = {"the settings toggle", "the stored choice", "a theme disabler"};
    if (!SwitchThemedMode(ways[path], on)) return Fail("no save service to switch the themed mode");
    ++modeSwitches_;
    Trace(std::string("themed mode ") + (on ? "on" : "off") + " by " + names[path]);
    Frame();
    if (ThemedRecordsActive() != on) Fail(std::string("the records did not follow the themed mode ") + (on ? "on" : "off") + " set by " + names[path]);
}

bool Soak::WaitQuiet() {
    for (int i = 0; i < kQuietFrames && !failed_; ++i) {
        if (Leaving()) {
            Trace("the room is being left");
            FinishLeave(true);
            return !failed_;
        }
        auto level = Room();
        if (level && IsQuiet(*level) && !ShelfControls::Moving(*level)) return true;
        Frame();
    }
    if (failed_) return false;
    std::vector<std::string> details;
    if (auto level = Room()) {
        for (const auto& item : level->Items()) {
            if (!item) continue;
            auto place = PlaceOf(*item, *level);
            if (!place.Passing()) continue;
            // Where it hangs and how it moves, so the replay knows what to look at.
            engine::Vector3 p = item->transform().Position();
            std::string line = KeyOf(*item) + ": " + place.Text() + " at " + std::to_string(p.x) + "," + std::to_string(p.y);
            if (auto body = item->GetComponent<engine::Body>()) {
                engine::Vector2 v = body->Velocity();
                line += ", speed " + std::to_string(v.x) + "," + std::to_string(v.y);
            }
            if (auto flight = item->GetItemDinamic())
                line += std::string(flight->IsFlying() ? ", in flight" : ", no flight") + (flight->IsSettling() ? ", settling" : "") +
                        ", " + std::to_string(flight->ContactCount()) + " contacts, lands at " + std::to_string(flight->LandingHeight());
            // What it stands on: a flight resting on something else than its floor never ends.
            std::string below;
            for (const auto& hit : engine::Physics::RaycastAll({p.x, p.y}, {0, -1}))
                if (hit.collider && !hit.collider->IsTrigger() && hit.collider->object() != item->object())
                    below += (below.empty() ? ", over " : ", ") + hit.object().Name() + " at " + std::to_string(hit.point.y);
            details.push_back(line + below);
        }
        for (const auto& item : level->Items())
            if (item && engine::Tweens::IsTweening(item->object())) details.push_back(KeyOf(*item) + ": still moved by a tween");
        for (const auto& cell : RoomCells(*level))
            if (cell && engine::Tweens::IsTweening(cell->object())) details.push_back(cell->object().Name() + ": still tweening");
        for (const auto& character : level->Characters()) {
            if (!character) continue;
            auto place = CharacterPlaceOf(*character, *level);
            bool tweening = character->object().ActiveInHierarchy() && engine::Tweens::IsTweening(character->object());
            if (!place.Passing() && !tweening) continue;
            engine::Vector3 p = character->transform().Position();
            details.push_back(CharacterKeyOf(*character) + ": " + place.Text() + (tweening ? ", moved by a tween" : "") + " at " +
                              std::to_string(p.x) + "," + std::to_string(p.y));
        }
    }
    for (const auto& touch : engine::Input::Touches()) details.push_back("finger " + std::to_string(touch.fingerId) + " still down");
    if (world::DragHandler::IsHold()) details.push_back("a drag is still held");
    Fail("the room never came to rest", details);
    return false;
}

void Soak::CheckQuiet() {
    auto level = Room();
    if (!level || failed_) return;
    ++quietChecks_;
    auto faults = CheckQuietRoom(*level);
    for (auto& fault : ShelfControls::Faults(*level)) faults.push_back(std::move(fault));
    // An item let go into a cell was over that cell when the finger let go.
    PlaceMap places = Places(*level);
    for (const auto& [key, held] : heldBounds_) {
        auto place = places.find(key);
        if (place == places.end() || place->second.kind != PlaceKind::Cell) continue;
        for (const auto& cell : RoomCells(*level)) {
            auto collider = cell ? cell->GetComponent<engine::Collider>() : engine::Ref<engine::Collider>{};
            if (!collider || cell->object().Name() != place->second.holder) continue;
            engine::Bounds reach = collider->GetBounds();
            reach.center = reach.center - level->transform().Position();
            if (!reach.Intersects2D(held)) faults.push_back(key + ": went into " + place->second.holder + " from where it was not over it");
        }
    }
    heldBounds_.clear();
    CheckQuietCharacterRules(*level, faults);
    if (!faults.empty()) return Fail("a rule of the resting room broke", faults);
    lastQuiet_ = Places(*level);
    for (const auto& [key, place] : lastQuiet_) ++seen_[place.Text().substr(0, place.Text().find(' '))];
    lastQuietCharacters_ = CharacterPlaces(*level);
    for (const auto& [key, place] : lastQuietCharacters_) ++characterSeen_[place.Text().substr(0, place.Text().find(' '))];
}

// The characters' rules of a resting room, and once a visit has faded in, what the engine keeps
// alive: it must not grow from visit to visit.
void Soak::CheckQuietCharacterRules(const world::Level& level, std::vector<std::string>& faults) {
    for (auto& fault : CheckQuietCharacters(level)) faults.push_back(std::move(fault));
    if (!countAfterVisit_ || entering_ || !faults.empty()) return;
    countAfterVisit_ = false;
    auto grown = growth_[visitThemed_ ? 1 : 0].Check(CountLive(), ShelfControls::Entries());
    if (!grown.empty()) Fail("what the engine keeps alive grows from visit to visit", grown);
}

void Soak::CheckReentryCharacters(const CharacterPlaceMap& leaving) {
    auto level = Room();
    if (!level) return;
    CharacterPlaceMap now = CharacterPlaces(*level);
    std::vector<std::string> lines;
    for (const auto& [key, place] : leaving) {
        auto found = now.find(key);
        if (found == now.end()) lines.push_back(key + ": was " + place.Text() + ", now missing");
        else if (!(found->second == place)) lines.push_back(key + ": was " + place.Text() + ", now " + found->second.Text());
    }
    if (!lines.empty()) Fail("re-entry put characters elsewhere than they were at leaving", lines);
}

int Soak::Run() {
    sink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
        log_.push_back(std::string(engine::ToString(line.level)) + ": " + line.text);
        if (log_.size() > kLogLines) log_.pop_front();
        if (line.text.find("Use of a destroyed object or component") != std::string::npos ||
            line.level == engine::LogLevel::Exception)
            logFaults_.push_back(line.text);
    });
    engine::Log::SetConsoleEnabled(o_.verbose);
    // At the end of every frame, before a scene change takes the room down.
    hook_ = engine::Engine::AddHook(engine::Phase::EndOfFrame, [this] { RecordLeaving(); }, -1000);
    engine::Screen::SetSize(kScreenWidth, kScreenHeight);
    engine::Random::Seed(o_.seed);
    engine::Engine::RunStartupHooks();
    if (!engine::SceneManager::LoadSceneNow(o_.room)) {
        Fail("the room " + o_.room + " could not be loaded");
        return 1;
    }
    Frames(3);
    if (!WaitQuiet()) return 1;
    visitThemed_ = ThemedRecordsActive();
    layouts_.Authored(Places(*Room()));
    CheckQuiet();
    while (!failed_ && events_ < o_.events) {
        ++gestures_;
        auto level = Room();
        if (!level) {
            Fail("the room is gone");
            break;
        }
        // The tray's own buttons and slots, pressed now and then as a child would.
        if (Chance(0.08f) && shelfControls_.Play()) {
            ++trayPresses_;
            if (auto shelf = shelf::BottomShelf::Instance()) shelfWanted_ = shelf->IsOpened();
            if (failed_) break;
            if (!WaitQuiet()) break;
            CheckQuiet();
            continue;
        }
        if (auto shelf = shelf::BottomShelf::Instance(); shelfWanted_ && shelf && !shelf->IsOpened()) shelfWanted_ = false;
        int out = 0;
        for (const auto& item : level->Items())
            if (item && item->object().ActiveInHierarchy()) ++out;
        bool castGone = !level->Characters().empty() && CharactersOut(*level).size() < 2;
        if (out < 2 || castGone) {
            // With the room nearly empty (the rest in the tray or used up), begin again as a new run does.
            Trace("new run: the item and character records are forgotten");
            ++freshRuns_;
            Leave(false, false);
            continue;
        }
        if (!CharactersOut(*level).empty() && Chance(0.25f)) {
            CharacterGesture();
            if (failed_) break;
            if (!WaitQuiet()) break;
            CheckQuiet();
            continue;
        }
        float roll = Float(0, 100);
        if (roll < 20) Tap();
        else if (roll < 50) Drag(false);
        else if (roll < 64) Drag(true);
        else if (roll < 76) TwoFingers();
        else if (roll < 80) HomeMidGesture();
        else if (roll < 86) PauseResume();
        else if (roll < 96) Swipe();
        else if (roll < 98.5f) Leave(true);
        else Leave(false);
        if (failed_) break;
        if (!WaitQuiet()) break;
        CheckQuiet();
    }
    if (failed_) return 1;
    std::printf("soak passed: room %s, seed %llu, %ld input events, %ld gestures, %d re-entries, %ld quiet checks, %d new runs\n",
                o_.room.c_str(), static_cast<unsigned long long>(o_.seed), events_, gestures_, reentries_, quietChecks_,
                freshRuns_);
    std::string kinds;
    for (const auto& [kind, count] : seen_) kinds += " " + kind + " " + std::to_string(count);
    std::printf("item places met at rest:%s; %ld flights; %ld themed-mode switches; %ld presses on the tray\n", kinds.c_str(),
                flights_, modeSwitches_, trayPresses_);
    std::string characterKinds;
    for (const auto& [kind, count] : characterSeen_) characterKinds += " " + kind + " " + std::to_string(count);
    std::printf("character places met at rest:%s; %ld items given\n", characterKinds.c_str(), gifts_);
    for (int mode = 0; mode < 2; ++mode)
        if (growth_[mode].HasBaseline())
            std::printf("alive at the first re-entry (%s mode): %s; at most %s\n", mode ? "themed" : "default",
                        growth_[mode].Baseline().Text().c_str(), growth_[mode].Highest().Text().c_str());
    return 0;
}

}  // namespace

int RunSoak(const SoakOptions& options) {
    Soak soak(options);
    return soak.Run();
}

}  // namespace soak
