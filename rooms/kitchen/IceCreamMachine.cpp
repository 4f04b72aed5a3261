/*
 * Turns produce dropped in the funnel into an ice cream and counts it towards a star show.
 * SetObjectInCell shuts the funnel, Swallow animates the drop, and Made picks the animation and
 * starts MakeIceCream, which throws out the product and starts TurnWheel. OpenFunnel ends each of
 * these paths, whether the make succeeds, fails or meets unknown produce. Counting runs beside
 * this: UpdateStars either lights stars or starts StarShow, and produce that arrives during the
 * show is held over for the next round.
 */
#include "rooms/kitchen/IceCreamMachine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "objects/Item.h"
#include "objects/props/Generator.h"
#include "rooms/kitchen/IceCreamStar.h"
#include "rooms/kitchen/IceMashineIDItem.h"
#include "world/Cell.h"

namespace kitchen {

ENGINE_REGISTER(IceCreamMachine, "Sandbox.Gameplay.Kichen.IceCreamMachine") {
    t.Base<objects::props::CellProp>();
    t.Field("_timeAnim", &IceCreamMachine::_timeAnim);
    t.Field("_itemToProgres", &IceCreamMachine::_itemToProgres);
    t.Field("_level", &IceCreamMachine::_level);
    t.Field("iceCreamTemplate", &IceCreamMachine::iceCreamTemplate);
    t.Field("_cups", &IceCreamMachine::_cups);
    t.Field("_whel", &IceCreamMachine::_whel);
    t.Field("_targetCupPosition", &IceCreamMachine::_targetCupPosition);
    t.Field("_spriteRenderer", &IceCreamMachine::_spriteRenderer);
    t.Field("_skeletonObject", &IceCreamMachine::_skeletonObject);
    t.Field("_speedWhel", &IceCreamMachine::_speedWhel);
    t.Field("_iceCreamStars", &IceCreamMachine::_iceCreamStars);
    t.Field("_iceCreamHeadSprite", &IceCreamMachine::_iceCreamHeadSprite);
    t.Field("audioSource", &IceCreamMachine::audioSource);
    t.Field("_soundAction", &IceCreamMachine::_soundAction);
    t.Field("_soundRotateWheel", &IceCreamMachine::_soundRotateWheel);
}

// Maps produce names to skeleton animations. Names are compared exactly, so a key must match what
// IceMashineIDItem gives, spelling included: "broccoly" leads to "action-broccoli".
const std::vector<std::pair<std::string, std::string>> IceCreamMachine::IDs = {
    {"banana", "action-banana"},   {"tomato", "action-tomato"},     {"broccoly", "action-broccoli"},
    {"carrot", "action-carrot"},   {"cherry", "action-cherry"},     {"corn", "action-corn"},
    {"garlic", "action-garlic"},   {"grape", "action-grape"},       {"mushroom", "action-mushroom"},
    {"pear", "action-pear"},       {"potato", "action-potato"},     {"strawberry", "action-strawberry"},
};

// Returns a pointer into the static table, so it stays valid; null means the machine does not know
// the produce.
const std::string* IceCreamMachine::AnimationOf(const std::string& produce) {
    for (auto& [name, animation] : IDs)
        if (name == produce) return &animation;
    return nullptr;
}

namespace {
void Play(const engine::Ref<engine::AudioSource>& source, const engine::AssetRef<engine::AudioClip>& clip) {
    if (!source) return;
    if (auto c = clip.Get()) source->PlayOneShot(c);
}
}  // namespace

void IceCreamMachine::Initialize() {
    if (_skeletonObject) {
        _skeletonAnimation = _skeletonObject.GetComponent<engine::Skeleton>();
        _skeletonRenderer = _skeletonObject.GetComponent<engine::Renderer>();
    }
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    currentIndexCup = 0;
    _completion.Setup(object());
    _miniGame = _completion.GetMiniGame();
}

void IceCreamMachine::SetObjectInCell(engine::Ref<world::Cell> cell, bool, bool) {
    if (!cell || !cell->GetItem()) return;
    _currentCell = cell;
    // Off until OpenFunnel, so that no second item drops in while one is being made.
    cell->SwitchCollider(false);
    Swallow(cell->GetItem(), cell);
}

void IceCreamMachine::Swallow(engine::Ref<objects::Item> item, engine::Ref<world::Cell> cell) {
    item->SwitchCollider(false);
    item->SetBlockInputPointer(false);
    // From here the item's local moves are measured from the machine.
    item->transform().SetParent(transform(), true);
    int order = _spriteRenderer ? _spriteRenderer->SortingOrder() : 0;
    auto sprite = item->GetComponent<engine::SpriteRenderer>();
    if (sprite) sprite->SetSortingOrder(order + 3);
    engine::Transform itemTransform = item->transform();
    _seq.Kill();
    _seq = engine::Tweens::CreateSequence();
    _seq.SetTarget(object());
    // With _timeAnim at 1 second, the item rises until 0.6, slips behind the machine at 0.5, drops
    // from 0.8 to 1.0, and Made runs at 1.0. The layer changes from order + 3 to order - 3 while
    // it is high up, so the drop looks like falling inside.
    _seq.Insert(0, engine::Tweens::MoveLocal(itemTransform, {0, 3.42f, 0}, _timeAnim * 0.6f));
    _seq.InsertCallback(_timeAnim * 0.5f, [sprite, order] {
        if (sprite) sprite->SetSortingOrder(order - 3);
    });
    _seq.Insert(_timeAnim * 0.8f, engine::Tweens::MoveLocal(itemTransform, {0, 1.15f, 0}, _timeAnim * 0.2f));
    _seq.InsertCallback(_timeAnim, [this, item, cell] { Made(item); });
}

// Uses up a cup, then starts the making. With four cups and index 3, cup 3 is hidden and the index
// wraps to 0; TurnWheel later works from this advanced index. The clamp keeps a stray index inside
// the list.
void IceCreamMachine::Made(engine::Ref<objects::Item> item) {
    if (!_cups.empty()) {
        currentIndexCup = std::clamp(currentIndexCup, 0, static_cast<int>(_cups.size()) - 1);
        if (auto cup = _cups[static_cast<size_t>(currentIndexCup)]) cup.SetActive(false);
        currentIndexCup = (currentIndexCup + 1) % static_cast<int>(_cups.size());
    }
    if (_skeletonRenderer) _skeletonRenderer->SetEnabled(true);
    std::string name;
    if (item)
        if (auto id = item->GetComponent<IceMashineIDItem>()) name = id->Name();
    const std::string* animation = AnimationOf(name);
    if (animation) {
        Play(audioSource, _soundAction);
        _currentNameSprite = name;
        if (_skeletonAnimation) _skeletonAnimation->SetAnimation(0, *animation, false);
        // Only listed produce counts towards the stars, and a repeat of the same name counts
        // again.
        if (std::find(_itemToProgres.begin(), _itemToProgres.end(), name) != _itemToProgres.end()) UpdateStars();
        // Without a skeleton the length is zero and the ice cream comes with no wait for an
        // animation.
        float length = _skeletonAnimation ? _skeletonAnimation->AnimationDuration(*animation) : 0.0f;
        engine::Routines::Start(this, MakeIceCream(length));
    } else {
        // Unknown produce makes nothing; the funnel must not stay shut for the rest of the visit.
        engine::Log::Warning("IceCreamMachine: unknown produce '" + name + "'");
        if (_skeletonRenderer) _skeletonRenderer->SetEnabled(false);
        OpenFunnel();
    }
    if (item) item->Respawn(0, 3);
}

// Empties the cell before its collider comes back, so the funnel accepts the next item only when
// nothing is left in it.
void IceCreamMachine::OpenFunnel() {
    if (!_currentCell) return;
    if (_currentCell->GetItem()) _currentCell->ClearCell(_currentCell->GetItem());
    _currentCell->SwitchCollider(true);
}

// Points into _iceCreamHeadSprite, so use the result before that list changes. Null means no such
// flavour.
const IceCreamItem* IceCreamMachine::Flavour(const std::string& id) const {
    for (auto& flavour : _iceCreamHeadSprite)
        if (flavour.id == id) return &flavour;
    return nullptr;
}

// Reads _currentNameSprite after the wait; this relies on the funnel staying shut, since the next
// produce would overwrite the name.
engine::Routine IceCreamMachine::MakeIceCream(float after) {
    co_await engine::Delay(after);
    engine::Object made;
    // With no target position nothing is made, and the branch below reopens the funnel.
    if (_targetCupPosition) made = iceCreamTemplate.Instantiate(_targetCupPosition.Position(), engine::Quaternion{}, _targetCupPosition);
    auto iceCream = made ? made.GetComponent<IceCream>() : engine::Ref<IceCream>{};
    auto item = made ? made.GetComponent<objects::Item>() : engine::Ref<objects::Item>{};
    if (iceCream && item) {
        _currentIceCreamItem = iceCream;
        // An unknown flavour still yields an ice cream, with the template's own look and id.
        if (auto flavour = Flavour(_currentNameSprite)) {
            iceCream->Inicialize(flavour->sprite.Get(), flavour->position.x, flavour->position.y, flavour->spriteIcon.Get());
            item->SetID(flavour->eventID);
            // What a character that eats it scatters.
            item->SetFoodColor(flavour->particleColor);
        }
        item->Initialize(true);
        item->ChangeLayer(-7);
        item->ThrowAway(0.3f, objects::TypeForceDirection::Right, true);
        objects::ItemGenerateParams params;
        // This is the produce name, not the item id: ForcedGenerate looks the flavour up by the
        // same kind of name.
        params.Name = _currentNameSprite;
        objects::props::HandToGenerator(object(), item, params);
        engine::Routines::Start(this, TurnWheel());
    } else {
        OpenFunnel();
    }
    if (_skeletonAnimation) _skeletonAnimation->SetEmptyAnimation(0, 0);
    engine::Routines::Start(this, HideMaking());
}

engine::Routine IceCreamMachine::HideMaking() {
    co_await engine::Delay(0.01f);
    if (_skeletonRenderer) _skeletonRenderer->SetEnabled(false);
}

// Brings the next cup under the spout, then reopens the funnel. With four cups and index 0 it
// shows cup 2 again and turns until cup 0 is no longer left of the target.
engine::Routine IceCreamMachine::TurnWheel() {
    Play(audioSource, _soundRotateWheel);
    if (!_cups.empty()) {
        int count = static_cast<int>(_cups.size());
        if (auto cup = _cups[static_cast<size_t>((currentIndexCup + 2) % count)]) cup.SetActive(true);
        engine::Object target = _cups[static_cast<size_t>(currentIndexCup % count)];
        // Checked anew each frame, so the loop also ends if a part disappears while the wheel
        // turns.
        while (target && _whel && _targetCupPosition && target.transform().Position().x < _targetCupPosition.Position().x) {
            _whel.Rotate({0, 0, -_speedWhel * engine::Time::DeltaTime()});
            co_await engine::NextFrame();
        }
    }
    OpenFunnel();
}

// Counts one piece of produce. With three entries in _itemToProgres, the first two light stars and
// the third starts the show and marks the puzzle complete.
void IceCreamMachine::UpdateStars() {
    if (_isStarShow) {
        ++_afterShow;
        return;
    }
    ++_progress;
    if (_progress == static_cast<int>(_itemToProgres.size())) {
        // Set before the routine starts, so later produce goes to _afterShow instead of this
        // round.
        _isStarShow = true;
        engine::Routines::Start(this, StarShow(0.5f));
        _completion.SetComplited();
        objects::props::PuzzleCompletion::CountRoomGames();
        return;
    }
    ShowProgress();
}

// Turns progress into a number of lit stars, rounded down. With four entries and six stars,
// progress 1 gives 1.5, so one star; progress 2 gives three. The newest star gets state 2 and
// those before it state 3.
void IceCreamMachine::ShowProgress() {
    if (_itemToProgres.empty() || _iceCreamStars.empty()) return;
    float share = std::clamp(static_cast<float>(_progress) / static_cast<float>(_itemToProgres.size()), 0.0f, 1.0f);
    int n = static_cast<int>(share * static_cast<float>(_iceCreamStars.size()));
    if (n == 0) return;
    for (int i = 0; i < n; ++i)
        if (auto star = _iceCreamStars[static_cast<size_t>(i)]) star->SetState(3);
    if (auto star = _iceCreamStars[static_cast<size_t>(n - 1)]) star->SetState(2);
}

void IceCreamMachine::SetStars(int state) {
    for (auto& star : _iceCreamStars)
        if (star) star->SetState(state);
}

// Runs a wave along the stars: the current one gets state 3, the next 2, the one after 1. Near the
// end only the current star changes. Five stars and a step of 0.5 take about 1 second.
engine::Routine IceCreamMachine::Sweep(float step) {
    int count = static_cast<int>(_iceCreamStars.size());
    auto star = [this, count](int i, int state) {
        if (i < count && _iceCreamStars[static_cast<size_t>(i)]) _iceCreamStars[static_cast<size_t>(i)]->SetState(state);
    };
    for (int i = 0; i < count; ++i) {
        star(i, 3);
        if (i + 2 < count) {
            star(i + 1, 2);
            star(i + 2, 1);
        }
        co_await engine::Delay(0.1f);
    }
    co_await engine::Delay(step);
}

// Flashes, sweeps, flashes twice and sweeps again. With five stars and a step of 0.5, that is five
// pauses and two sweeps, about 4.5 seconds.
engine::Routine IceCreamMachine::StarShow(float step) {
    SetStars(3);
    co_await engine::Delay(step);
    SetStars(0);
    {
        // Named first: a wait built inside the co_await expression is destroyed twice by g++ 12.
        auto sweep = engine::WaitFor(engine::Routines::Start(this, Sweep(step)));
        co_await sweep;
    }
    SetStars(0);
    co_await engine::Delay(step);
    SetStars(3);
    co_await engine::Delay(step);
    SetStars(0);
    co_await engine::Delay(step);
    SetStars(3);
    co_await engine::Delay(step);
    SetStars(0);
    {
        // Named first: a wait built inside the co_await expression is destroyed twice by g++ 12.
        auto sweep = engine::WaitFor(engine::Routines::Start(this, Sweep(step)));
        co_await sweep;
    }
    SetStars(0);
    // Both are reset before the held-over produce is replayed; with the flag still set,
    // UpdateStars would just count it into _afterShow again.
    _progress = 0;
    _isStarShow = false;
    // Fruits that went in during the show start the next round.
    int pending = _afterShow;
    // Zeroed before the loop because the replay can start another show. If a round needs three and
    // five are pending, the third starts it and the last two land in _afterShow; zeroing later
    // would lose them.
    _afterShow = 0;
    for (int i = 0; i < pending; ++i) UpdateStars();
}

// Builds a finished ice cream from its produce name without the animation, cup or star steps. The
// result is empty if the template gives no object or no item; an unknown name keeps the template's
// look and id.
engine::Ref<objects::Item> IceCreamMachine::ForcedGenerate(const objects::ItemGenerateParams& params) {
    engine::Object made = iceCreamTemplate.Instantiate();
    if (!made) return {};
    auto item = made.GetComponent<objects::Item>();
    auto iceCream = made.GetComponent<IceCream>();
    if (auto flavour = Flavour(params.Name)) {
        if (iceCream) iceCream->Inicialize(flavour->sprite.Get(), flavour->position.x, flavour->position.y, flavour->spriteIcon.Get());
        if (item) {
            item->SetID(flavour->eventID);
            item->SetFoodColor(flavour->particleColor);
        }
    }
    return item;
}

}  // namespace kitchen
