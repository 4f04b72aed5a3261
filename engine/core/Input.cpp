/*
 * Turns injected touch and key events into a state that stays steady for a whole frame. Injection
 * calls just append to a queue; BeginFrame drains it in order, updates touches and key flags, and
 * puts off what would hide an earlier change in the same frame. The mouse is then derived from the
 * first touch in the list, and the getters read the result. BeginFrame must therefore run before
 * anything in the frame reads input.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

enum class EvKind { Down, Move, Up, Cancel, Vanish, KeyDown, KeyUp };

// Touch events carry Key::Count as a filler and key events carry finger 0, which is also a usable
// finger id, so check kind before reading either field.
struct Ev {
    EvKind kind;
    int finger;
    Vector2 pos;
    bool hasPos;
    Key key;
};

// held lasts from press to release, while down and up are cleared at the start of each frame.
struct InputState {
    std::vector<Touch> touches;
    std::vector<Ev> queue;
    std::array<bool, static_cast<size_t>(Key::Count)> held{}, down{}, up{};
    bool mouseDown = false, mouseHeld = false, mouseUp = false;
    Vector2 mousePos;
    bool multiTouch = true;
};

InputState& I() {
    static InputState s;
    return s;
}

// The pointer goes into the touches vector, so adding or erasing a touch can invalidate it.
Touch* Find(int finger) {
    for (auto& t : I().touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

bool Finished(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

size_t K(Key k) { return static_cast<size_t>(k); }

}  // namespace

int Input::TouchCount() { return static_cast<int>(I().touches.size()); }
const Touch& Input::GetTouch(int index) {
    static const Touch none{};
    auto& t = I().touches;
    // A bad index yields a default touch whose phase reads Began, so check TouchCount first.
    if (index < 0 || index >= static_cast<int>(t.size())) return none;
    return t[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::Touches() { return I().touches; }
const Touch* Input::FindTouch(int fingerId) { return Find(fingerId); }

bool Input::GetMouseButtonDown(int button) { return button == 0 && I().mouseDown; }
bool Input::GetMouseButton(int button) { return button == 0 && I().mouseHeld; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && I().mouseUp; }
Vector2 Input::MousePosition() { return I().mousePos; }

// The key indexes an array of Key::Count entries, so Key::Count itself is out of range.
bool Input::GetKeyDown(Key key) { return I().down[K(key)]; }
bool Input::GetKey(Key key) { return I().held[K(key)]; }
bool Input::GetKeyUp(Key key) { return I().up[K(key)]; }

bool Input::MultiTouchEnabled() { return I().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { I().multiTouch = enabled; }

void Input::TouchDown(int f, Vector2 p) { I().queue.push_back({EvKind::Down, f, p, true, Key::Count}); }
void Input::TouchMove(int f, Vector2 p) { I().queue.push_back({EvKind::Move, f, p, true, Key::Count}); }
void Input::TouchUp(int f, Vector2 p) { I().queue.push_back({EvKind::Up, f, p, true, Key::Count}); }
void Input::TouchUp(int f) { I().queue.push_back({EvKind::Up, f, {}, false, Key::Count}); }
void Input::TouchCancel(int f) { I().queue.push_back({EvKind::Cancel, f, {}, false, Key::Count}); }
void Input::TouchVanish(int f) { I().queue.push_back({EvKind::Vanish, f, {}, false, Key::Count}); }
void Input::KeyDown(Key key) { I().queue.push_back({EvKind::KeyDown, 0, {}, false, key}); }
void Input::KeyUp(Key key) { I().queue.push_back({EvKind::KeyUp, 0, {}, false, key}); }
// Both events are queued at once; BeginFrame applies one change per key per frame, which spreads
// them over two frames.
void Input::KeyPress(Key key) {
    KeyDown(key);
    KeyUp(key);
}

void Input::BeginFrame() {
    auto& s = I();
    // Touches that ended last frame stayed listed so callers could see the final phase; they go
    // now, before new events can reuse their finger ids.
    std::erase_if(s.touches, Finished);
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    s.down.fill(false);
    s.up.fill(false);

    // Each finger changes phase at most once per frame, so a tap is seen as began then ended;
    // what a frame cannot show waits for the next one.
    std::vector<Ev> later;
    std::vector<int> changed;
    std::array<bool, static_cast<size_t>(Key::Count)> keyChanged{};
    auto touchedThisFrame = [&](int f) { return std::find(changed.begin(), changed.end(), f) != changed.end(); };
    for (auto& e : s.queue) {
        if (e.kind == EvKind::KeyDown || e.kind == EvKind::KeyUp) {
            size_t k = K(e.key);
            // A second event for the same key waits. Down, up, down queued together take three
            // frames, still in order.
            if (keyChanged[k]) {
                later.push_back(e);
                continue;
            }
            keyChanged[k] = true;
            if (e.kind == EvKind::KeyDown) {
                // A repeated down for a held key is no new press, and below, an up for a key that
                // is not held reports no release.
                s.down[k] = !s.held[k];
                s.held[k] = true;
            } else {
                s.up[k] = s.held[k];
                s.held[k] = false;
            }
            continue;
        }
        Touch* t = Find(e.finger);
        bool busy = touchedThisFrame(e.finger);
        // Once one event of a finger is put off, its later ones must wait too, or they would
        // overtake it. Key events are left out of the test since their filler finger 0 would hold
        // back the real finger 0.
        if (!later.empty() && std::any_of(later.begin(), later.end(), [&](const Ev& l) { return l.finger == e.finger && l.kind != EvKind::KeyDown && l.kind != EvKind::KeyUp; })) {
            later.push_back(e);
            continue;
        }
        switch (e.kind) {
            case EvKind::Down:
                if (t) {
                    // Also catches an up followed by a down in one frame: the ended touch is still
                    // listed, so the down waits and starts a fresh touch next frame.
                    if (busy) { later.push_back(e); break; }
                    // A second down for a held finger is a move.
                    t->deltaPosition = e.pos - t->position;
                    t->position = e.pos;
                    t->phase = TouchPhase::Moved;
                } else {
                    s.touches.push_back({e.finger, TouchPhase::Began, e.pos, {}});
                }
                changed.push_back(e.finger);
                break;
            case EvKind::Move:
                if (!t) break;
                // Phases were reset above, so Began here means the down came this frame. The move
                // waits, and the first frame shows the position of the down.
                if (t->phase == TouchPhase::Began) {
                    if (busy) { later.push_back(e); break; }
                }
                // Moves in one frame add up: from x 0 to 3 and then to 5 gives a delta of 5.
                t->deltaPosition = t->deltaPosition + (e.pos - t->position);
                t->position = e.pos;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                changed.push_back(e.finger);
                break;
            case EvKind::Up:
            case EvKind::Cancel:
                if (!t) break;
                // An up after a down or move in the same frame waits, so a tap queued at once
                // shows Began in one frame and Ended in the next.
                if (busy) { later.push_back(e); break; }
                // Without a position the touch ends where it last was, with zero delta.
                if (e.hasPos) {
                    t->deltaPosition = e.pos - t->position;
                    t->position = e.pos;
                }
                t->phase = e.kind == EvKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                changed.push_back(e.finger);
                break;
            case EvKind::Vanish:
                // Removes the touch at once, even one that began this frame, so no Ended or
                // Canceled phase is seen.
                std::erase_if(s.touches, [&](const Touch& x) { return x.fingerId == e.finger; });
                break;
            default: break;
        }
    }
    // Events put off come ahead of anything injected before the next frame, which keeps the order.
    s.queue = std::move(later);

    // The primary pointer follows the first touch.
    bool wasHeld = s.mouseHeld;
    s.mouseDown = s.mouseUp = false;
    // When the first touch goes while another is down, the other becomes the first; the mouse is
    // then held at its position with no new button down.
    if (!s.touches.empty()) {
        const Touch& first = s.touches.front();
        s.mousePos = first.position;
        bool finished = Finished(first);
        s.mouseDown = first.phase == TouchPhase::Began;
        s.mouseHeld = !finished;
        s.mouseUp = finished;
    } else {
        s.mouseHeld = false;
        // Covers a vanished touch: the button was held and no touch is left, so a release is still
        // reported. After a normal end held is already false, and the release is not repeated.
        s.mouseUp = wasHeld;
    }
}

// Also drops queued events and turns multi-touch back on.
void Input::Reset() { I() = InputState{}; }

}  // namespace engine
