/*
 * Plays one random gesture on the tray and checks that the tray and its slots agree on what they
 * hold. Play finds a control by name or takes a slot's object, turns it into a screen point and
 * drives finger 0 through the SoakInput, which also supplies the random choices and runs the
 * frames. Each gesture lifts its finger before it returns. Moving, Faults and Entries only read
 * state: the caller waits for Moving to be false before it asks for Faults, since an object on its
 * way may not yet be in its place.
 */
#include "tools/soak/ShelfControls.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "objects/Character.h"
#include "objects/Item.h"
#include "shelf/BottomShelf.h"
#include "shelf/ButtonClean.h"
#include "shelf/ShelfContentController.h"
#include "shelf/ShelfItemInteractor.h"
#include "shelf/ShelfParent.h"
#include "world/BaseInteractable.h"
#include "world/Level.h"

namespace soak {

namespace {

// Gives an empty object when there is no tray or no child of that name at any depth; callers test
// for it.
engine::Object Control(const char* name) {
    auto tray = shelf::BottomShelf::Instance();
    if (!tray) return {};
    auto found = tray->transform().FindDeep(name);
    return found ? found.object() : engine::Object{};
}

// Without a rect the result is a point off the screen, which OnScreen rejects, so Press then sends
// no touch at all.
engine::Vector2 CenterOf(engine::Object control) {
    auto rect = engine::RectTransform::Of(control);
    if (!rect) return {-1, -1};
    engine::Rect r = rect->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

bool OnScreen(engine::Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(engine::Screen::Width()) && p.y < static_cast<float>(engine::Screen::Height());
}

engine::Vector2 ScreenOf(engine::Vector3 world) {
    auto camera = engine::Camera::Main();
    if (!camera) return {-1, -1};
    engine::Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
}

}  // namespace

// The frames between down and up decide what the press means: the clean button tells a tap from a
// hold by them.
void ShelfControls::Press(engine::Object control, int frames) {
    engine::Vector2 at = CenterOf(control);
    if (!OnScreen(at)) return;
    in_.Down(0, at);
    in_.Frames(frames);
    in_.Up(0, at);
    in_.Frame();
}

// An object lying in a slot of the shown row, tapped or pulled up into the room.
bool ShelfControls::TapSlot(bool drag) {
    auto tray = shelf::BottomShelf::Instance();
    if (!tray) return false;
    std::vector<engine::Vector2> spots;
    for (const auto& tab : tray->_shelfContents) {
        auto row = tab.ContentController();
        // Rows of the tabs not shown are inactive in the hierarchy; their slots are skipped
        // because a finger could not reach them.
        if (!row || !row->object().ActiveInHierarchy() || !row->Interactor()) continue;
        for (const auto& slot : row->Interactor()->Parents()) {
            if (!slot || !slot->Interactable || !slot->Interactable->IsInShelf()) continue;
            engine::Vector2 p = ScreenOf(slot->Interactable->transform().Position());
            if (OnScreen(p)) spots.push_back(p);
        }
    }
    if (spots.empty()) return false;
    // Int includes both ends, hence size minus one; the empty list has to be turned away first, as
    // it would ask for a range from 0 to -1.
    engine::Vector2 at = spots[static_cast<size_t>(in_.Int(0, static_cast<int>(spots.size()) - 1))];
    in_.Trace(drag ? "shelf: drag out of a slot" : "shelf: tap on a slot");
    in_.Down(0, at);
    in_.Frame();
    if (drag) {
        // Up out of the band first, then anywhere in the room.
        engine::Vector2 up{at.x + in_.Float(-60, 60), in_.Float(450, 800)};
        engine::Vector2 end{in_.Float(100, engine::Screen::Width() - 100.0f), in_.Float(300, 900)};
        // Two straight legs, each with its own number of steps. With 4 steps t is 0.25, 0.5, 0.75
        // and 1, so a full leg ends exactly where the next one starts.
        for (auto [from, to, steps] : {std::tuple{at, up, in_.Int(6, 16)}, std::tuple{up, end, in_.Int(2, 12)}})
            for (int i = 1; i <= steps && !in_.Done(); ++i) {
                float t = static_cast<float>(i) / static_cast<float>(steps);
                in_.Move(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
                in_.Frame();
            }
        // Sent even when Done cut the legs short, so that no finger stays down after the gesture.
        in_.Up(0, end);
    } else {
        in_.Frames(in_.Int(1, 3));
        in_.Up(0, at);
    }
    in_.Frame();
    return true;
}

// Counts the slots of every row, shown or not. GrowthWatch takes this number to allow for the
// objects that extra entries bring.
size_t ShelfControls::Entries() {
    auto tray = shelf::BottomShelf::Instance();
    if (!tray) return 0;
    size_t count = 0;
    for (const auto& tab : tray->_shelfContents)
        if (auto row = tab.ContentController(); row && row->Interactor()) count += row->Interactor()->Parents().size();
    return count;
}

bool ShelfControls::Play() {
    auto tray = shelf::BottomShelf::Instance();
    engine::Object open = Control("OpenButton");
    if (!tray || !open) return false;
    // The other controls are used only on an open tray at rest; otherwise this call just presses
    // the open button and gives the tray 25 frames to move.
    if (!tray->IsOpened() || tray->MoveInProgress()) {
        in_.Trace("shelf: the skeleton button");
        Press(open, in_.Int(1, 3));
        in_.Frames(25);
        return true;
    }
    float roll = in_.Float(0, 100);
    // A failed TapSlot falls through to the next test. With a roll of 10 and no object in reach,
    // both slot gestures fail and the clean button is pressed instead.
    if (roll < 30 && TapSlot(false)) return true;
    if (roll < 55 && TapSlot(true)) return true;
    if (roll < 70) {
        engine::Object clean = Control("CleanButton");
        auto button = clean ? clean.GetComponent<shelf::ButtonClean>() : engine::Ref<shelf::ButtonClean>{};
        if (!button) return false;
        bool hold = in_.Chance(0.4f);
        in_.Trace(hold ? "shelf: clean button held" : "shelf: clean button tapped");
        // Held past its wait by some frames, or let go well before it.
        int frames = hold ? static_cast<int>(button->_timeWait * 60.0f) + in_.Int(20, 40) : in_.Int(1, 8);
        // With a wait of 1 second a hold lasts 80 to 100 frames, counted at 60 frames a second,
        // and a tap 1 to 8.
        Press(clean, frames);
        return true;
    }
    if (roll < 85) {
        const auto& tabs = tray->_shelfContents;
        if (tabs.empty()) return false;
        auto button = tabs[static_cast<size_t>(in_.Int(0, static_cast<int>(tabs.size()) - 1))].SelectButton();
        if (!button) return false;
        in_.Trace("shelf: a tab");
        Press(button->object(), in_.Int(1, 3));
        in_.Frames(25);
        return true;
    }
    engine::Object close = Control("CloseButton");
    if (!close) return false;
    in_.Trace("shelf: the close button");
    Press(close, in_.Int(1, 3));
    in_.Frames(25);
    return true;
}

// Character tweens count as well as the tray's own movement, because a character can still be
// travelling after the tray has stopped.
bool ShelfControls::Moving(const world::Level& level) {
    auto tray = shelf::BottomShelf::Instance();
    if (tray && tray->MoveInProgress()) return true;
    for (const auto& character : level.Characters())
        if (character && engine::Tweens::IsTweening(character->object())) return true;
    return false;
}

std::vector<std::string> ShelfControls::Faults(const world::Level& level) {
    std::vector<std::string> faults;
    // Compares the object's own shelf flag with its direct parent in both directions; a slot
    // further up the hierarchy does not count.
    auto check = [&faults](const world::BaseInteractable& object) {
        auto parent = object.transform().Parent();
        bool inSlot = parent && parent.object().GetComponent<shelf::ShelfParent>();
        if (object.IsInShelf() && !inSlot) faults.push_back(object.object().Name() + ": in the shelf but in no slot, under " + (parent ? parent.object().Name() : std::string("nothing")));
        if (!object.IsInShelf() && inSlot) faults.push_back(object.object().Name() + ": in a slot but not in the shelf");
    };
    auto tray = shelf::BottomShelf::Instance();
    // A tray without rows has no slots to compare with, so nothing is reported for such a room.
    if (!tray || tray->_shelfContents.empty()) return faults;
    for (const auto& item : level.Items())
        if (item && item->IsShelfItem) check(*item);
    for (const auto& character : level.Characters())
        if (character && character->IsShelfCharacter) check(*character);
    return faults;
}

}  // namespace soak
