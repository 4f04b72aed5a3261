/*
 * Declares the room controller and the state shared by its build, look-up and scroll code. A drag
 * runs from StartScroling, which records the finger and the grab offset, through FixedUpdate,
 * which moves the room, to StopScrolling, which turns recorded movement into a tweened glide.
 * Drag, glide and edge scroll all keep the room's x between -_maxX and _maxX. The play timer is a
 * separate path: StartTimer arms it and Update ends it.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "engine/tween/Tween.h"
#include "frame/services/IThemeService.h"
#include "objects/ItemGenerateParams.h"
#include "world/TypeScrollStatus.h"

namespace objects {
class Item;
class Character;
class CharacterDrag;
class CharactersStack;
class ItemGenerator;
}  // namespace objects

namespace world {

class BaseInteractable;
class Cell;
class FloorCollider;
class MiniGame;
class ShelfContentItems;
class ShelfContentCharacters;

// The friction and bounce of the room's side borders.
struct BorderMaterial {
    ENGINE_REFLECT(BorderMaterial);
    float friction = 0.4f;
    float bounciness = 0.0f;
};

// The controller of one room scene. When the room starts it builds the room in one fixed order,
// ahead of every prop of the scene; afterwards it answers look-ups by save identifier, keeps the
// objects in motion, counts puzzles and grabs, and scrolls the room sideways under the fixed
// camera.
class Level : public engine::Component {
    ENGINE_REFLECT(Level);

public:
    // Ahead of every prop's start.
    static constexpr int kExecutionOrder = -1000;
    static constexpr const char* s_musicExposedParameter = "MusicVolume";
    static constexpr const char* s_soundExposedParameter = "SoundVolume";
    // World units per second at the very edge of the screen; the speed falls in a straight line to
    // 0 at the inner end of the edge band.
    static constexpr float kEdgeScrollSpeed = 30.0f;
    static constexpr float kGlideDuration = 2.0f;
    // Turns the release movement, together with the fixed step, into a glide distance: 0.1 units
    // at a 0.02 s step gives 0.1 * 0.02 * 500 = 1 unit. Changing the fixed step therefore changes
    // how far the room glides.
    static constexpr float kGlideFactor = 500.0f;
    static constexpr float kPlayTimeForScore = 300.0f;
    static constexpr int kGrabsForScore = 30;
    static constexpr int kIdsPerRoom = 1000;

    static engine::Ref<Level> Instance() { return s_instance; }

    // Editor values.
    BorderMaterial _physicsMaterial;
    float _length = 0;
    // World units, not pixels: a scroll that ends with the room less than this from where it
    // started counts as a tap and can close the opened shelf.
    float _clickAproximate = 0.1f;
    std::vector<engine::Ref<engine::AudioSource>> _bgMusics;
    engine::Transform _itemParent;
    engine::Ref<FloorCollider> _floor;
    std::vector<engine::Ref<objects::Item>> _items;
    std::vector<engine::Ref<objects::Character>> _characters;
    std::vector<engine::Ref<Cell>> _cells;
    std::vector<engine::Ref<objects::ItemGenerator>> _generators;
    std::vector<engine::Ref<FloorCollider>> _floorColliders;
    engine::Ref<objects::CharactersStack> _charactersStack;
    int _idScense = 0;
    std::shared_ptr<ShelfContentCharacters> _charactersConfig;
    std::shared_ptr<ShelfContentItems> _itemsConfig;
    engine::AssetRef<engine::AudioMixer> _mixer;

    // Returns the parent in use, a separate field from the editor value that GetItemParent
    // returns, so the two getters are not interchangeable.
    engine::Transform ItemParent() const { return _itemParentInUse; }
    engine::Ref<FloorCollider> Floor() const { return _floorInUse; }
    engine::Transform LevelTransform() const { return _levelTransform; }
    engine::Transform StaticItemParent() const { return _staticItemParent; }
    void SetStaticItemParent(engine::Transform parent) { _staticItemParent = parent; }
    engine::Transform GetItemParent() const { return _itemParent; }
    TypeScrollStatus ScrollStatus() const { return _scrollStatus; }
    void SetScrollStatus(TypeScrollStatus status) { _scrollStatus = status; }
    // Gives half the room's width, the value the borders are built from, and not the authored
    // _length.
    float Length() const { return _halfLength; }
    float MaxX() const { return _maxX; }
    // This getter and the two below return the live lists. Adding or removing an entry during a
    // loop can invalidate its iterators, so loop over a copy if the body changes the list.
    const std::vector<engine::Ref<objects::Character>>& Characters() const { return _characters; }
    const std::vector<engine::Ref<objects::Item>>& Items() const { return _items; }
    const std::vector<engine::Ref<Cell>>& Cells() const { return _cells; }
    engine::Event<>& OnInitialized() { return _onInitialized; }
    bool IsBuilt() const { return _built; }

    // Each scene number opens its own block of identifiers: _idScense 3 gives 3000, and the next
    // scene begins at 4000.
    int GetSceneId() const { return _idScense * kIdsPerRoom; }
    // Look-ups by save identifier; an identifier outside the list is logged and gives none.
    engine::Ref<objects::Item> GetItem(int id) const;
    engine::Ref<objects::Character> GetCharacter(int id) const;
    engine::Ref<Cell> GetCell(int id) const;
    engine::Ref<FloorCollider> GetSeat(int id) const;

    void AddItem(engine::Ref<objects::Item> item);
    void AddGeneratedItem(engine::Ref<objects::Item> item, const objects::ItemGenerateParams& generateParams, int idGenerator);
    void RemoweGeneratedItem(engine::Ref<objects::Item> item);
    void RemoveCharacterFromCellsExcept(engine::Ref<objects::CharacterDrag> character);
    void AddMiniGame(engine::Ref<MiniGame> miniGame);
    bool CheckGamesIsComplited();
    static void OnTapItem();
    static int TapedItemsCount() { return _tapedItemsCount; }
    void AddActiveItem(engine::Ref<BaseInteractable> item);
    void RemoveActiveItem(engine::Ref<BaseInteractable> item);
    int GetActiveItemsCount() const { return static_cast<int>(_activeItems.size()); }
    engine::Ref<BaseInteractable> GetActiveItem(int index) const;

    // Scroll and play timer.
    void StartScroling(int fingerId);
    void StopScrolling(int fingerId);
    void StopAnim();
    engine::Vector2 GetTouchPosition() const;
    void StartTimer();
    // Leaves the recorded times alone. StartTimer takes a fresh start time, so a stopped run is
    // not resumed.
    void StopTimer() { _isTimerRunning = false; }
    bool IsScroling() const { return _isScroling; }
    bool IsTimerRunning() const { return _isTimerRunning; }
    void CreateBorders();
    void CreateSideBorder(const std::string& name, float height, int position);
    void CreateDownBorder();

    // Steps of the build.
    std::vector<engine::Ref<objects::Character>> GetCharacters();
    std::vector<engine::Ref<objects::Item>> InstantiateShelfItems(const std::vector<engine::TemplateRef>& shelfItems,
                                                                  std::vector<engine::Ref<Cell>>& cells);
    std::vector<engine::Ref<objects::Item>> InstantiateThemedItems();
    void AppendPropCells();
    std::vector<engine::Ref<objects::Item>> InstantiateCharacterHats(const std::vector<engine::Ref<objects::Character>>& characters);
    void Startup();

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void Build();
    void EdgeScroll();
    void SetMixerLevels();
    void SubscribeTouchUp();
    void UnsubscribeTouchUp();
    template <typename T>
    engine::Ref<T> At(const std::vector<engine::Ref<T>>& list, int id, const char* what) const;

    static inline engine::Ref<Level> s_instance;
    static inline int _tapedItemsCount = 0;

    engine::Transform _itemParentInUse;
    engine::Ref<FloorCollider> _floorInUse;
    engine::Transform _levelTransform;
    engine::Transform _staticItemParent;
    TypeScrollStatus _scrollStatus = TypeScrollStatus::Active;
    float _halfLength = 0;
    engine::Ref<engine::Camera> _camera;
    std::vector<engine::Ref<MiniGame>> _miniGames;
    std::vector<engine::Ref<BaseInteractable>> _activeItems;
    std::shared_ptr<frame::IThemeService> _themeService;
    engine::Event<> _onInitialized;
    // FixedUpdate returns at once while this is false, so neither a drag nor the edge scroll moves
    // a half-built room.
    bool _built = false;

    float _startTime = 0;
    float _elapsedTime = 0;
    bool _isTimerRunning = false;
    engine::Sequence _seq;
    engine::Vector3 _newPosition;
    // The finger's world x minus the room's x when the scroll began. Subtracting it later keeps
    // the room from jumping to the finger.
    float _clickPosition = 0;
    float _inertionPosition = 0;
    // With _nextPosition, the room's x as read at the start of the two latest scrolled steps, this
    // one being the older. StopScrolling uses their difference as inertia.
    float _lastPosition = 0;
    float _nextPosition = 0;
    float _maxX = 0;
    // Width in screen pixels of the band at each side that triggers the edge scroll; zero or less
    // turns it off.
    float _offsetFromEdge = 0;
    int _fingerId = 0;
    bool _isScroling = false;
    float _startScrollPositionX = 0;
    // 0 stands for not subscribed.
    engine::EventToken _touchUpToken = 0;
};

}  // namespace world
