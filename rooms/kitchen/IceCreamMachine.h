/*
 * Declares a cell prop that takes produce through SetObjectInCell and, as a generator, can also be
 * asked for an item described by ItemGenerateParams. Making, wheel, hiding and star effects are
 * routines that can run over several frames, so a field read before a wait may hold something else
 * after it. Completion is kept in a PuzzleCompletion member and the star show in a flag of its
 * own, so callers can ask about the two separately.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/TemplateRef.h"
#include "engine/task/Routine.h"
#include "engine/tween/Tween.h"
#include "objects/IGenerator.h"
#include "objects/props/CellProp.h"
#include "objects/props/PuzzleCompletion.h"
#include "rooms/kitchen/IceCream.h"
#include "world/Level.h"

namespace kitchen {

// A forward declaration is enough while this header only holds Refs to the star; code that calls
// SetState on one has to include IceCreamStar.h.
class IceCreamStar;

// The ice-cream machine: produce dropped into the funnel comes out as an ice cream of its
// flavour; five counted fruits light the five stars and finish the mini-game.
class IceCreamMachine : public objects::props::CellProp, public objects::IGenerator {
    ENGINE_REFLECT(IceCreamMachine);

public:
    // Produce name to the machine's making animation, in the machine's order.
    static const std::vector<std::pair<std::string, std::string>> IDs;
    // A pointer result can be null, which a returned string could not express, so test it before
    // use.
    static const std::string* AnimationOf(const std::string& produce);

    int currentIndexCup = 0;
    engine::Sequence _seq;
    float _timeAnim = 1.0f;
    engine::Ref<engine::Skeleton> _skeletonAnimation;
    engine::Ref<IceCream> _currentIceCreamItem;
    std::string _currentNameSprite;
    engine::Ref<world::Cell> _currentCell;
    int _progress = 0;
    engine::Ref<engine::Renderer> _skeletonRenderer;
    // Held per machine, unlike the static IDs, so two machines can count different produce.
    std::vector<std::string> _itemToProgres{"banana", "strawberry", "cherry", "grape", "pear"};
    engine::Ref<world::Level> _level;
    engine::TemplateRef iceCreamTemplate;
    std::vector<engine::Object> _cups;
    engine::Transform _whel;
    engine::Transform _targetCupPosition;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Object _skeletonObject;
    float _speedWhel = 10;
    std::vector<engine::Ref<IceCreamStar>> _iceCreamStars;
    std::vector<IceCreamItem> _iceCreamHeadSprite;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AssetRef<engine::AudioClip> _soundAction, _soundRotateWheel;

    void Initialize() override;
    void SetObjectInCell(engine::Ref<world::Cell> cell, bool isTrueItem, bool isStart) override;
    engine::Ref<objects::Item> ForcedGenerate(const objects::ItemGenerateParams& params) override;

    bool IsComplited() const { return _completion.IsComplited(); }
    bool IsStarShow() const { return _isStarShow; }

private:
    void Swallow(engine::Ref<objects::Item> item, engine::Ref<world::Cell> cell);
    void Made(engine::Ref<objects::Item> item);
    void UpdateStars();
    void ShowProgress();
    void SetStars(int state);
    engine::Routine MakeIceCream(float after);
    engine::Routine TurnWheel();
    engine::Routine HideMaking();
    engine::Routine StarShow(float step);
    engine::Routine Sweep(float step);
    const IceCreamItem* Flavour(const std::string& id) const;
    void OpenFunnel();

    // The single source of what IsComplited() reports; there is no second flag to keep in step
    // with it.
    objects::props::PuzzleCompletion _completion;
    bool _isStarShow = false;
    // Fruits counted while the stars play their show: they start the next round.
    int _afterShow = 0;
};

}  // namespace kitchen
