/*
 * Turns a character's pupils toward the nearest active item outside the shelf, or back to the
 * place they had at Start. Start stores that rest place and the level, and Update then searches
 * the level's active items afresh, so no target is carried from one frame to the next. Setting
 * IsActive to false brings the pupils to rest at the next Update.
 */
#include "objects/CharacterEyes.h"

#include <limits>

#include "engine/scene/Reflection.h"
#include "objects/Character.h"
#include "shelf/BottomShelf.h"
#include "world/BaseInteractable.h"
#include "world/Level.h"

namespace objects {

ENGINE_REGISTER(CharacterEyes, "Sandbox.Gameplay.Characters.CharacterEyes") {
    t.Field("_character", &CharacterEyes::_character);
    t.Field("_pupils", &CharacterEyes::_pupils);
}

void CharacterEyes::Start() {
    if (_pupils) _startPupilsPosition = _pupils.LocalPosition();
    _level = world::Level::Instance();
    IsActive = true;
}

void CharacterEyes::Update() {
    if (!_pupils) return;
    if (!IsActive) {
        _pupils.SetLocalPosition(_startPupilsPosition);
        return;
    }
    auto shelf = shelf::BottomShelf::Instance();
    // In a closed shelf the pupils keep their last offset and the search is skipped.
    if (_character && _character->IsInShelf() && !(shelf && shelf->IsOpened())) return;
    engine::Ref<world::BaseInteractable> target;
    bool looks = _level && _character && !_character->IsDrag() && !_character->EyeIgnoreAnimationPlaying();
    if (looks) {
        engine::Vector3 eyes = transform().Position();
        float nearest = std::numeric_limits<float>::max();
        for (int i = 0; i < _level->GetActiveItemsCount(); ++i) {
            auto candidate = _level->GetActiveItem(i);
            if (!candidate || candidate->IsInShelf()) continue;
            engine::Vector3 at = candidate->transform().Position();
            float distance = (at - eyes).Length();
            // At equal distance the item found earlier in the level's list stays the target.
            if (distance < nearest) {
                nearest = distance;
                target = candidate;
            }
        }
    }
    if (!target) {
        _pupils.SetLocalPosition(_startPupilsPosition);
        return;
    }
    engine::Vector3 eyes = transform().Position();
    engine::Vector3 at = target->transform().Position();
    // The world offset is turned a quarter clockwise, (x, y) to (y, -x): a target 2 to the right
    // and 1 up gives (1, -2).
    _pupils.SetLocalPosition({at.y - eyes.y, eyes.x - at.x, 0});
}

}  // namespace objects
