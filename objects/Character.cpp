/*
 * Runs one character: dresses it, restores what it held or wore, and sends every item it is given
 * to the mouth, body, head or hand, or throws it back out. Clothes, save id and start items should
 * be in place before InitializeCharacter, which builds the animation, arms and hat helpers, hands
 * the character to the drag base and then applies those start items. Afterwards SetItem takes
 * items in and GetItem lets them go, while SetInArea and RemoveFromArea handle an item that only
 * hovers. Most outer calls test their helper first, so they do nothing before it exists.
 */
#include "objects/Character.h"

#include <algorithm>

#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Templates.h"
#include "engine/task/Wait.h"
#include "objects/Bubble.h"
#include "objects/CharacterArms.h"
#include "objects/CharacterEyes.h"
#include "objects/CharacterHat.h"
#include "objects/CharacterSave.h"
#include "objects/CharacterSounds.h"
#include "objects/FoodParticle.h"
#include "objects/Item.h"
#include "objects/ItemHat.h"
#include "objects/SpecialHatPositions.h"
#include "objects/ItemSave.h"
#include "world/Cell.h"
#include "world/Events.h"
#include "world/FloorCollider.h"
#include "world/Level.h"

namespace objects {

ENGINE_REGISTER(Character, "Sandbox.Gameplay.Characters.Character") {
    t.Base<CharacterDrag>();
    t.Field("IsShelfCharacter", &Character::IsShelfCharacter);
    t.Field("_typeCharacter", &Character::_typeCharacter);
    t.Field("_uiTexture", &Character::_uiTexture);
    t.Field("_sounds", &Character::_sounds);
    t.Field("_eyes", &Character::_eyes);
    t.Field("_tail", &Character::_tail);
    t.Field("_bubble", &Character::_bubble);
    t.Field("_foodParticle", &Character::_foodParticle);
    t.Field("_currentClothes", &Character::_currentClothes);
    t.Field("_mass", &Character::_mass);
    t.Field("_defaultHat", &Character::DefaultHat);
    t.Field("_soundsHappyVO", &Character::_soundsHappyVO);
    t.Field("_soundsSkateboardingVO", &Character::_soundsSkateboardingVO);
    t.Field("_itemLeftOnStart", &Character::_itemLeftOnStart);
    t.Field("_itemRightOnStart", &Character::_itemRightOnStart);
    t.Field("_seat", &Character::_seat);
    t.Field("_offsetX", &Character::_offsetX);
    t.Field("_standartHatPosition", &Character::_standartHatPosition);
    t.Field("_standartHatRotation", &Character::_standartHatRotation);
    t.Field("_standartHatScale", &Character::_standartHatScale);
    t.Field("_specialhatPosition", &Character::_specialhatPosition);
    t.Field("_specialhatRotation", &Character::_specialhatRotation);
    t.Field("_specialhatScale", &Character::_specialhatScale);
    t.Field("_eyeIgnoredAnimationsName", &Character::_eyeIgnoredAnimationsName);
    t.Field("_clothesOnStart", &Character::_clothesOnStart);
}

// Maps animation names to voice line ids for DebugPlayAnimation. Swapping hyphens for underscores
// would not be enough, since "eat" maps to "eating" and "sleep" to "sleeping".
Character::Character()
    : _animationSoundMap{{"karaoke-slow", "karaoke_slow"},
                         {"karaoke-rhythm", "karaoke_rhythm"},
                         {"eat", "eating"},
                         {"hi-1", "hi_1"},
                         {"hi-2", "hi_2"},
                         {"sleep", "sleeping"},
                         {"bathing", "bathing"},
                         {"like-takes-object", "like_takes_object"},
                         {"dislike-takes-object", "dislike_takes_object"},
                         {"like-reaction-1", "like_reaction_1"},
                         {"like-reaction-2", "like_reaction_2"},
                         {"like-reaction-3", "like_reaction_3"},
                         {"dislike-reaction-1", "dislike_reaction_1"},
                         {"dislike-reaction-2", "dislike_reaction_2"},
                         {"dislike-reaction-3", "dislike_reaction_3"},
                         {"bye", "bye"}} {}

// ---- building and restore ----

namespace {

// The item id a template's root carries, read from the template once: the room has made the
// hat already, and making another just to learn its id would leave a copy behind.
const std::string& TemplateItemId(const std::string& path) {
    // Failures are cached too, as an empty id, so a missing or broken template is read only once.
    // Map entries do not move when others are added, so the returned reference stays valid.
    static std::map<std::string, std::string> ids;
    auto found = ids.find(path);
    if (found != ids.end()) return found->second;
    std::string id;
    auto text = engine::Files::ReadText(std::filesystem::path(engine::Assets::Root()) / "templates" / (path + ".json"));
    // An unreadable file gives an empty parse result, which skips the block and leaves the id
    // empty.
    if (auto parsed = text ? engine::Json::Parse(*text) : engine::JsonResult<engine::Json::Value>{}) {
        const auto* root = engine::Json::Find(*parsed.value, "root");
        const auto* components = root ? engine::Json::Find(*root, "components") : nullptr;
        if (components && components->is_array())
            for (const auto& component : *components) {
                const auto* fields = component.is_object() ? engine::Json::Find(component, "fields") : nullptr;
                const auto* value = fields ? engine::Json::Find(*fields, "_id") : nullptr;
                // The loop does not stop at a match, so if several root components carry a text
                // "_id", the last one counts.
                if (value && value->is_string()) id = value->get<std::string>();
            }
    }
    return ids.emplace(path, id).first->second;
}

}  // namespace

void Character::InitializeClothes(engine::Ref<world::Level> level) {
    // Two members differ by one letter: _currentClothes is the template to build from,
    // _curentClothes the live item. Once the item exists, a second call makes no other.
    if (_typeCharacter == TypeCharacter::Yarlo || _curentClothes) return;
    if (!_currentClothes.IsSet()) SetDefaultClothes();
    if (!_currentClothes.IsSet()) return;
    engine::Object made = _currentClothes.Instantiate(transform());
    auto clothes = made ? made.GetComponent<Item>() : engine::Ref<Item>{};
    if (!clothes) return;
    _curentClothes = clothes;
    // The new clothes join the level's items like any other item, so they can be taken off and
    // used later.
    if (level) level->AddItem(clothes);
}

void Character::SetDefaultClothes() {
    // On a missing template the reference stays unset, which InitializeClothes then checks before
    // it instantiates.
    if (!engine::Templates::Exists(kDefaultClothesPath)) {
        engine::Log::Error(std::string("No default clothes template at ") + kDefaultClothesPath);
        return;
    }
    _currentClothes = engine::TemplateRef{kDefaultClothesPath};
}

void Character::InitializeCharacter() {
    if (_isInitialized) return;
    _audioSourceVO = GetComponent<engine::AudioSource>();
    _skeletonAnimation = GetComponent<engine::Skeleton>();
    // Used by the callbacks below, which can outlive the character and so test it before each
    // call.
    engine::Ref<Character> self(this);
    _anim = std::make_unique<CharacterAnim>(self, _skeletonAnimation, _eyes);
    // Eyes that already have a character assigned keep it.
    if (_eyes && !_eyes->_character) _eyes->_character = self;
    _anim->PlayIdle();
    _arms = object().AddComponent<CharacterArms>();
    _arms->Initialize(self);
    // The animation is built before the arms exist, so it receives them in this separate step.
    _anim->SetArms(_arms);
    _hat = object().AddComponent<CharacterHat>();
    _hat->Initialize(self);
    _collider = GetComponent<engine::Collider>();
    if (!_collider) _collider = object().AddComponent<engine::BoxCollider>();
    _collider->SetTrigger(true);
    if (_typeCharacter != TypeCharacter::Yarlo) {
        if (!_curentClothes && !_currentClothes.IsSet()) SetDefaultClothes();
        if (_curentClothes) {
            // Clothes made earlier are put on in this order: texture, then the hat that belongs to
            // them, then the item itself is hidden under the character.
            ApplySkin(_curentClothes);
            ApplyClothingHat(_curentClothes);
            GetClothes(_curentClothes);
        }
    }
    // The drag side takes the character from here.
    auto level = world::Level::Instance();
    Initialize(self, _skeletonAnimation, level ? level->Floor() : engine::Ref<world::FloorCollider>{}, _collider,
               [self](int layer) {
                   if (self) self->ChangeLayer(layer);
               });
    // The token is kept because OnDestroy needs it to remove this listener.
    _problemSolvedToken = world::Events::OnProblemIsSolved().Add([self] {
        if (self) self->PlayHappy();
    }, this);
    auto startItem = [this](engine::Ref<Item> item, TypeArm arm) {
        if (!item) return;
        // INT_MAX marks an item that no character owns in the save. An item saved for character 4
        // is therefore not placed in the hand of character 2, even if the scene wires it there.
        // IdForSave must already be set for this test to work.
        int owner = item->GetItemSave()->GetItemData().CharacterId;
        if (owner == INT_MAX || owner == IdForSave) _arms->SetItemOnStart(item, arm, IdForSave);
    };
    startItem(_itemLeftOnStart, TypeArm::Left);
    startItem(_itemRightOnStart, TypeArm::Right);
    ApplyHat();
    // Goes through the normal SetItem path, so clothes put on earlier in this method are thrown
    // out and replaced.
    if (_clothesOnStart) SetItem(_clothesOnStart, false);
}

void Character::InitializeCharacterSave(int id, engine::Ref<world::Level> level) {
    // InitializeCharacter compares saved owners with this id, and later saves of arms, hat and
    // clothes are written under it.
    IdForSave = id;
    _characterSave = GetComponent<CharacterSave>();
    if (!_characterSave) _characterSave = object().AddComponent<CharacterSave>();
    _characterSave->Initialize(id, engine::Ref<Character>(this), level);
}

// Only records the item for InitializeCharacter, which puts it in the arm. The item is marked as
// held right away, and an arm type other than left or right stores nothing.
void Character::SetItemOnStart(engine::Ref<Item> item, TypeArm typeArm) {
    if (item) item->SetInCharacter(true);
    if (typeArm == TypeArm::Left) _itemLeftOnStart = item;
    else if (typeArm == TypeArm::Right) _itemRightOnStart = item;
}

void Character::SetHatOnStart(engine::Ref<Item> item) {
    engine::Log::Message("SetHat OnStart " + (item ? item->object().Name() : std::string("null")) + " ||| " + object().Name());
    _hatOnStart = item;
}

void Character::ApplyHat() {
    if (_hatOnStart) {
        auto hat = _hatOnStart;
        // Cleared before use, so a later ApplyHat, as ChangeClothes may request, moves on to the
        // default hat instead of applying the start hat twice.
        _hatOnStart = {};
        SetItem(hat, true);
        return;
    }
    auto level = world::Level::Instance();
    if (!DefaultHat.IsSet() || !level) return;
    // The hat is found among the level's items by id rather than instantiated, since the room
    // already holds a copy.
    const std::string& id = TemplateItemId(DefaultHat.path);
    engine::Ref<Character> self(this);
    for (const auto& item : level->Items()) {
        // An id that could not be read matches no item, so the character simply goes without a
        // default hat.
        if (!item || id.empty() || item->GetId() != id) continue;
        // Two characters with the same hat each have their own copy: skip one another's.
        auto holder = item->GetCharacter();
        if (holder && holder != self) continue;
        // A hat the child has put somewhere stays there, the shelf included.
        if (item->GetItemSave()->GetItemData().TypeState == TypeSaveState::None) {
            if (!item->object().ActiveSelf()) item->object().SetActive(true);
            SetItem(item, false);
        }
        // The first copy that is free or already this character's settles the search, even if it
        // was left where it lies. Otherwise moving the hat away would make the character pick up a
        // second one.
        return;
    }
}

// ---- items ----

void Character::ThrowOut(engine::Ref<Item> item) {
    if (item) item->ThrowAway(0.3f, TypeForceDirection::Random, true);
}

// Reactions come first, then the item's tag picks exactly one destination: food is eaten, clothes
// are worn, a hat goes on the head, and the rest goes to a hand if the item allows it. What fits
// nowhere is thrown out.
void Character::SetItem(engine::Ref<Item> item, bool isStart) {
    if (!item) return;
    auto cell = GetCell();
    if (cell && cell->ProhibitCharacterFromTakingItems()) {
        ThrowOut(item);
        return;
    }
    world::TypeTag tag = item->GetTypeTag();
    // Transport is neither taken nor thrown out; the call leaves it untouched.
    if (tag == world::TypeTag::Transport) return;
    bool isFood = tag == world::TypeTag::Food;
    // Counted once, before this meal is added, so the reaction and the decision to eat below use
    // the same number.
    int meals = FoodCount();
    if (_bubble) {
        // TryHideBubble with force shrinks the whole bubble object to nothing, so its scale has to
        // be restored before it can be seen again.
        _bubble->transform().SetLocalScale({1, 1, 1});
        _bubble->TryShow(item->GetId(), GetLayer());
    }
    TypePreferredItem preference = item->GetPreferredItem(_typeCharacter);
    if (_anim) {
        // For whole numbers, meals > kMaxMeals - 1 means meals >= kMaxMeals, the exact opposite of
        // the eating test below. Food that will be refused thus gets the dislike reaction, even
        // when the character likes it.
        if (preference == TypePreferredItem::Dislike || (isFood && meals > kMaxMeals - 1)) _anim->PlaySetDislikeIdle();
        else if (preference == TypePreferredItem::Like) _anim->PlaySetLikeIdle();
        else if (item->CharCanTakeItemOnHand()) _anim->PlaySetItem();
    }
    if (isFood) {
        if (meals < kMaxMeals) {
            if (_foodParticle) _foodParticle->Play(item->GetFoodColor());
            if (_anim) _anim->PlayEat();
            // The food gives up its owner before it respawns, so it does not come back still
            // belonging to this character.
            item->SetCharacter({});
            item->Respawn(0, 3);
            _mealTimes.push_back(engine::Time::SinceStart());
        } else {
            ThrowOut(item);
        }
        return;
    }
    // Yarlo does not dress, so for him clothes fall through to the hand check and are thrown out
    // if he cannot hold them.
    if (tag == world::TypeTag::Clothes && _typeCharacter != TypeCharacter::Yarlo) {
        engine::Log::Message("SetHat 5");
        if (_sounds) _sounds->PlaySetClothes();
        if (item->Skin()) ChangeClothes(item);
        return;
    }
    if (tag == world::TypeTag::Hat) {
        engine::Log::Message("SetHat 1");
        if (_sounds) _sounds->PlaySetHat();
        item->SetCharacter(engine::Ref<Character>(this));
        if (!item->GetComponent<ItemHat>()) return;
        engine::Log::Message("SetHat 2");
        // During restore isStart makes the hat appear in place at once instead of moving there
        // over 0.3 s.
        PutOnHat(item, 0.3f, isStart);
        item->GetItemSave()->SaveHat(IdForSave);
        return;
    }
    if (item->CharCanTakeItemOnHand() && _arms) {
        item->SetCharacter(engine::Ref<Character>(this));
        _arms->SetItem(item, IdForSave);
        if (_sounds) _sounds->PlaySetItemInArm();
        return;
    }
    ThrowOut(item);
}

// Keeps a sliding window rather than a running total: a meal eaten at second 10 stops counting
// once the clock reaches 10 + kMealTime. Expired entries are removed on each call, so no timer is
// needed, though a const call does change _mealTimes.
int Character::FoodCount() const {
    float now = engine::Time::SinceStart();
    std::erase_if(_mealTimes, [now](float eaten) { return now - eaten >= kMealTime; });
    return static_cast<int>(_mealTimes.size());
}

void Character::PutOnHat(engine::Ref<Item> item, float timeAnim, bool isStart) {
    auto itemHat = item->GetComponent<ItemHat>();
    if (!itemHat || !_hat) return;
    bool special = itemHat->IsSpecial();
    engine::Log::Message(special ? "SetHat 3" : "SetHat 4");
    engine::Vector2 position = special ? _specialhatPosition : _standartHatPosition;
    engine::Vector3 rotation = special ? _specialhatRotation : _standartHatRotation;
    engine::Vector3 scale = special ? _specialhatScale : _standartHatScale;
    // Only the general rotation is dropped. The correction for this hat on this head is added
    // afterwards and still applies, and Yarlo keeps his general rotation.
    if (itemHat->IsBlockedRotation() && _typeCharacter != TypeCharacter::Yarlo) rotation = {0, 0, 0};
    // Some hats sit differently on some heads.
    rotation.z += TryGetSpetialRotation(item->object(), _typeCharacter);
    position += TryGetSpetialHatPosition(item->object(), _typeCharacter);
    // A special hat or one restored at start is placed without a transition; any other takes
    // timeAnim seconds.
    float time = special || isStart ? 0.0f : timeAnim;
    // One hat, one head: a clothing's hat brought back by dressing again may sit on another
    // character by now, and leaves that head first.
    if (auto other = item->GetCharacter(); other && other != engine::Ref<Character>(this) && other->Hat() &&
                                           other->Hat()->CurrentItem() == item)
        other->CleartemHat();
    // Set only after the previous wearer was looked up through GetCharacter above; setting it
    // earlier would lose track of that head and leave the hat on two characters.
    item->SetCharacter(engine::Ref<Character>(this));
    item->SetInCharacter(true);
    _hat->SetItem(item, position, rotation, scale, time);
}

void Character::ApplyClothingHat(engine::Ref<Item> clothes) {
    auto clothing = clothes ? clothes->Skin() : nullptr;
    // Clothing that brings no hat leaves whatever is on the head in place.
    if (!clothing || !clothing->_hat.IsSet()) return;
    // One hat a character for its clothing: dressing again brings the same one back.
    auto hatItem = _clothingHat;
    if (!hatItem || _clothingHatPath != clothing->_hat.path) {
        // A cached hat made from another template belongs to the former clothing and is destroyed,
        // so at most one clothing hat exists per character.
        if (hatItem) engine::Object::Destroy(hatItem->object());
        engine::Object made = clothing->GetHat();
        hatItem = made ? made.GetComponent<Item>() : engine::Ref<Item>{};
        // The template must supply both Item and ItemHat. Otherwise the new object is destroyed
        // and the cache emptied, so the next attempt starts afresh.
        if (!hatItem || !made.GetComponent<ItemHat>()) {
            if (made) engine::Object::Destroy(made);
            _clothingHat = {};
            return;
        }
        hatItem->Initialize(true);
        _clothingHat = hatItem;
        _clothingHatPath = clothing->_hat.path;
    }
    engine::Log::Message("SetHat 6");
    engine::Log::Message(hatItem->GetComponent<ItemHat>()->IsSpecial() ? "SetHat 7" : "SetHat 8");
    // The cached hat may have been hidden since it was last worn.
    if (!hatItem->object().ActiveSelf()) hatItem->object().SetActive(true);
    PutOnHat(hatItem, 0.3f, false);
}

void Character::ApplySkin(engine::Ref<Item> clothes) {
    auto clothing = clothes ? clothes->Skin() : nullptr;
    if (!clothing) return;
    auto texture = clothing->GetTexture(_typeCharacter);
    // Without a texture for this character the old look stays, and the animation is not told about
    // the new clothes from here.
    if (!texture) return;
    _skinTexture = *texture;
    if (_skeletonAnimation) {
        _skeletonAnimation->SetTexture(_skinTexture);
        _skeletonAnimation->Refresh();
    }
    if (_anim) _anim->ChangeClothes(clothing->GetTypeClothes());
}

void Character::ChangeClothes(engine::Ref<Item> item) {
    GetClothes(item);
    // ApplySkin does this as well, but only if it finds a texture; here the animation learns of
    // the new clothes in either case.
    if (_anim) _anim->ChangeClothes(item->GetTypeClothes());
    auto previous = _curentClothes;
    // Replaced before the old clothes are thrown, so HasItem no longer reports them as worn by the
    // time they leave.
    _curentClothes = item;
    // Putting on the clothes already worn must not throw them out.
    if (previous && previous != item) {
        // GetClothes switched the old clothes off when they were put on, so they must be active
        // again before being thrown.
        previous->object().SetActive(true);
        previous->SetCharacter({});
        previous->SetInCharacter(false);
        ThrowOut(previous);
    }
    ApplySkin(item);
    item->SetCharacter(engine::Ref<Character>(this));
    item->SetInCharacter(true);
    item->GetItemSave()->SaveClothes(IdForSave);
    ApplyClothingHat(item);
    // Varri gets a hat back after changing if the new clothes left the head bare.
    if (_typeCharacter == TypeCharacter::Varri && !CheckItemHat()) ApplyHat();
}

void Character::GetClothes(engine::Ref<Item> item) {
    if (!item) return;
    engine::Log::Message("|||| Get clothes, Item: " + item->object().Name() + ", Character " + object().Name());
    item->transform().SetParent(transform(), false);
    item->transform().SetLocalPosition({0, 1.5f, 0});
    item->object().SetActive(false);
}

// Previews an item held over the character without taking it: a like or dislike animation, and for
// hand items a notice to the arms. The food test matches SetItem, so a full character already
// shows dislike here.
void Character::SetInArea(engine::Ref<Item> item) {
    if (!item) return;
    auto cell = GetCell();
    if (cell && cell->ProhibitCharacterFromTakingItems()) return;
    world::TypeTag tag = item->GetTypeTag();
    TypePreferredItem preference = item->GetPreferredItem(_typeCharacter);
    if (_anim) {
        if (preference == TypePreferredItem::Dislike || (tag == world::TypeTag::Food && FoodCount() > kMaxMeals - 1))
            _anim->PlayDislike();
        else if (preference == TypePreferredItem::Like)
            _anim->PlayLike();
    }
    bool handItem = tag != world::TypeTag::Hat && tag != world::TypeTag::Clothes && tag != world::TypeTag::Food &&
                    tag != world::TypeTag::Transport;
    if (handItem && item->CharCanTakeItemOnHand() && _arms) _arms->SetInArea(item);
}

// Filters the same four tags as SetInArea but not the cell or the hand check, so the arms are
// still told when those conditions changed while the item hovered.
void Character::RemoveFromArea(engine::Ref<Item> item) {
    if (!item || !_arms) return;
    world::TypeTag tag = item->GetTypeTag();
    if (tag == world::TypeTag::Hat || tag == world::TypeTag::Clothes || tag == world::TypeTag::Food ||
        tag == world::TypeTag::Transport)
        return;
    _arms->RemoveFromArea(item);
}

// The counterpart of SetItem, called when an item is taken away from the character. Only hats and
// hand items are released here; worn clothes leave through ChangeClothes.
void Character::GetItem(engine::Ref<Item> item) {
    engine::Log::Message("Character: Get item");
    if (!item) return;
    world::TypeTag tag = item->GetTypeTag();
    if (tag == world::TypeTag::Hat) {
        if (_hat) _hat->GetItem(item);
        return;
    }
    if (tag == world::TypeTag::Clothes || tag == world::TypeTag::Food || tag == world::TypeTag::Transport) return;
    if (!_arms) return;
    _arms->GetItem(item);
    if (_sounds) _sounds->PlayGetItemInArm();
    if (_anim) _anim->TryStopHandUpAnim();
}

bool Character::CheckItemArm(engine::Ref<Item> item) const { return _arms && _arms->CheckItem(item); }
bool Character::CheckItemHat() const { return _hat && _hat->CheckItem(); }

void Character::CleartemHat() {
    if (_hat) _hat->ClearHat();
}

void Character::ThrowArms() {
    if (_arms) _arms->ThrowAwayItems();
}

void Character::ThrowHat() {
    if (_hat) _hat->ThrowAway();
}

// Covers the hat and the hand items only. Worn clothes stay hidden, as the texture already shows
// them.
void Character::SetActiveItem(bool value) {
    if (_hat) _hat->SetActiveItem(value);
    if (_arms) _arms->SetActiveItem(value);
}

bool Character::HasItem(engine::Ref<Item> item) const {
    if (!item) return false;
    // Counts worn clothes as well as the hat and both hands.
    return (_arms && _arms->Holds(item)) || (_hat && _hat->CurrentItem() == item) || _curentClothes == item;
}

void Character::TryHideBubble(bool forced) {
    if (!_bubble) return;
    // The forced way hides the bubble in one frame without a closing animation or sound. Its
    // status and running sequence are left alone, and the next SetItem restores the scale.
    if (forced) _bubble->transform().SetLocalScale({0, 0, 0});
    else _bubble->Hide();
}

void Character::ActivateTail(bool activate) {
    if (!_tail) return;
    if (activate) _tail->Activate();
    else _tail->DeActivate();
}

void Character::PlayDragAnim() {
    if (_anim) _anim->PlayDrag();
}
void Character::StopDragAnim() {
    if (_anim) _anim->StopDrag();
}
void Character::PlayFallAnim() {
    if (_anim) _anim->PlayFall();
}
void Character::StopSkateboardingAnim() {
    if (_anim) _anim->StopSkateboarding();
}

// Hand items and hat are switched together, so what the character carries follows one physics
// mode.
void Character::SetHeldItemsKinematic(bool kinematic) {
    if (_arms) {
        if (kinematic) _arms->SetKinematicItems();
        else _arms->SetStaticItems();
    }
    if (_hat) {
        if (kinematic) _hat->SetKinematic();
        else _hat->SetStatic();
    }
}

// This and the three saves below do nothing until InitializeCharacterSave has created the save
// component.
void Character::SaveLocalPosition() {
    if (_characterSave) _characterSave->SaveLocalPosition();
}
void Character::SaveSeat(int seatId, float localX) {
    if (_characterSave) _characterSave->SaveSeat(seatId, localX);
}
void Character::SaveCell(int cellId) {
    if (_characterSave) _characterSave->SaveCell(cellId);
}
void Character::SaveInShelf() {
    if (_characterSave) _characterSave->SaveInShelf();
}

// ---- draw order ----

void Character::ChangeLayer(int layer) {
    if (auto level = world::Level::Instance()) {
        bool taken = true;
        // One pass is not enough, because a raised layer may collide with a character checked
        // earlier. With others on 6, 5 and 8 and a request for 5, the first pass moves to 6, the
        // second to 7, and the third finds 7 free.
        while (taken) {
            taken = false;
            for (const auto& other : level->Characters())
                if (other && other->Layer() == layer) {
                    ++layer;
                    taken = true;
                }
        }
    }
    // The skeleton, the stored layer, the hat and the arms all receive the raised number, not the
    // requested one, so carried things stay with the body in the draw order.
    if (_skeletonAnimation) _skeletonAnimation->SetSortingOrder(layer);
    SetLayer(layer);
    if (_hat) _hat->ChangeLayer(layer);
    if (_arms) _arms->ChangeLayer(layer);
}

int Character::GetLayer() const { return _skeletonAnimation ? _skeletonAnimation->SortingOrder() : 0; }

// ---- presentation ----

bool Character::IsSkeletonVisible() const {
    if (!_skeletonAnimation || !_skeletonAnimation->IsVisible()) return false;
    auto camera = engine::Camera::Main();
    if (!camera) return false;
    // An enabled skeleton is not enough; its bounds must also be within the main camera's view.
    return camera->Sees(_skeletonAnimation->WorldBounds());
}

bool Character::PlayByeAnim() {
    // False tells the caller that no goodbye is played because nobody would see it. Held items are
    // then left in the hands, since they are thrown only once the animation is sure to run.
    if (!IsSkeletonVisible() || !_anim) return false;
    ThrowArms();
    _anim->PlayBye();
    return true;
}

void Character::PlayHappy() {
    if (_sounds) _sounds->PlayHappy();
    // The spoken line is optional and separate from the happy sound, which has been requested by
    // now. The check also keeps the random index from being drawn on an empty list.
    if (_soundsHappyVO.empty() || !_audioSourceVO) return;
    const auto& line = _soundsHappyVO[engine::Random::Range(0, static_cast<int>(_soundsHappyVO.size()))];
    if (auto clip = line.Get()) _audioSourceVO->PlayOneShot(clip);
}

void Character::PlaySkateboardingSound() {
    if (_soundsSkateboardingVO.empty() || _isSkateboardSound || !_audioSourceVO) return;
    const auto& line = _soundsSkateboardingVO[engine::Random::Range(0, static_cast<int>(_soundsSkateboardingVO.size()))];
    auto clip = line.Get();
    if (!clip) return;
    // Set only once the clip is known to exist, because the routine that clears it needs the
    // clip's length. Setting it before the null check would silence this sound for good after one
    // failed load.
    _isSkateboardSound = true;
    engine::Routines::Start(this, SkateboardSoundRoutine(clip->Length()));
    _audioSourceVO->PlayOneShot(clip);
}

engine::Routine Character::SkateboardSoundRoutine(float length) {
    // The flag stays up for the clip's full length, so repeated calls while skating do not stack
    // voices.
    co_await engine::Delay(length);
    _isSkateboardSound = false;
}

void Character::PlayTapSound() {
    if (_sounds) _sounds->PlayTap();
}
void Character::PlayDropSound() {
    if (_sounds) _sounds->PlayDrop();
}
void Character::PlayFallSound() {
    if (_sounds) _sounds->PlayFall();
}
void Character::PlaySeatSound() {
    if (_sounds) _sounds->PlaySeat();
}
void Character::PlayVoiceSound(const std::string& id, bool isLoop) {
    if (_sounds) _sounds->PlayVoice(id, isLoop);
}
void Character::StopVoiceSound() {
    if (_sounds) _sounds->StopVoice();
}
void Character::PlayHiAnim() {
    if (_anim) _anim->PlayHi();
}
void Character::PlaySleep() {
    if (_anim) _anim->PlaySleep();
}
void Character::PlayIdleAnim() {
    if (_anim) _anim->PlayIdle();
}
void Character::PlayKaraokeAnim(CharacterAnim::TypeKaraoke type) {
    if (_anim) _anim->PlayKaraoke(type);
}
void Character::PlaySkateboardingAnim(float force) {
    if (_anim) _anim->PlaySkateboarding(force);
}
void Character::StopSitAnim() {
    if (_anim) _anim->StopSit();
}
void Character::PlaySitAnim() {
    // Jumpsuit is the fallback pose for a character without a clothes item, such as Yarlo.
    if (_anim) _anim->PlaySit(_curentClothes ? _curentClothes->GetTypeClothes() : TypeClothes::Jumpsuit);
}

engine::Task<> Character::PlayBathingAsync() {
    if (_anim) co_await _anim->PlayBathing();
}

bool Character::IsIdlePlaying() const {
    // Matches "idle" anywhere in the name, so variants count as well. EyeIgnoreAnimationPlaying
    // needs the whole name instead.
    return _anim && _anim->CurrentPlayingAnimationName().find("idle") != std::string::npos;
}

bool Character::EyeIgnoreAnimationPlaying() const {
    if (!_anim) return false;
    std::string current = _anim->CurrentPlayingAnimationName();
    return std::find(_eyeIgnoredAnimationsName.begin(), _eyeIgnoredAnimationsName.end(), current) !=
           _eyeIgnoredAnimationsName.end();
}

void Character::DebugPlayAnimation(const std::string& animationName, bool isLoop) {
    // Goes straight to the skeleton's body track and bypasses _anim, so CharacterAnim is not told
    // of the change.
    if (_skeletonAnimation) _skeletonAnimation->SetAnimation(CharacterAnim::kBodyTrack, animationName, isLoop);
    auto line = _animationSoundMap.find(animationName);
    // Only the voice of "sleep" loops, whatever isLoop says; that flag governs the animation
    // alone.
    if (line != _animationSoundMap.end()) PlayVoiceSound(line->second, animationName == "sleep");
}

void Character::SwitchCollider(bool isActive) {
    if (_collider) _collider->SetEnabled(isActive);
}

// Moves the point up or down to the collider's height: an object at y 2 with a collider offset of
// 1.5 gives 3.5. The offset is added unscaled, and x ignores it.
engine::Vector2 Character::GetPosition() const {
    engine::Vector3 at = transform().Position();
    float offset = _collider ? _collider->Offset().y : 0.0f;
    return {at.x, at.y + offset};
}

void Character::Update() {
    // The drag base runs first, so the animation steps with the state that dragging left in this
    // frame.
    CharacterDrag::Update();
    if (_anim) _anim->Step(engine::Time::DeltaTime());
}

void Character::OnDestroy() {
    // Removed before the base is torn down, so a problem solved later does not call into a
    // destroyed character.
    world::Events::OnProblemIsSolved().Remove(_problemSolvedToken);
    CharacterDrag::OnDestroy();
}

}  // namespace objects
