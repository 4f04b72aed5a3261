/*
 * Keeps the tray's tabs, tuning values and open state, and offers the calls by which the room
 * moves objects in and out. A ShelfContent links an item type to a button and to the controller
 * that takes its objects, and the item type is what routes an object to its tab. Public fields are
 * filled by reflection, while the private ones track the running tray. Calls that need the level
 * or the tabs' contents belong after the level's initialisation.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Task.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "shelf/ShelfItemType.h"

namespace world {
class BaseInteractable;
class Level;
}  // namespace world
namespace objects {
class Item;
}

namespace shelf {

class ShadowToggler;
class ShelfContentController;

// One tab of the tray.
struct ShelfContent {
    // Reflected on its own, so that the list in BottomShelf can hold it as an element.
    ENGINE_REFLECT(ShelfContent);
    ShelfItemType _itemType = ShelfItemType::Character;
    engine::AssetRef<engine::Sprite> _closeButtonSprite;
    engine::Ref<engine::Button> _selectButton;
    engine::Ref<ShelfContentController> _contentController;

    ShelfItemType ItemType() const { return _itemType; }
    std::shared_ptr<engine::Sprite> CloseButtonSprite() const { return _closeButtonSprite.Get(); }
    engine::Ref<engine::Button> SelectButton() const { return _selectButton; }
    engine::Ref<ShelfContentController> ContentController() const { return _contentController; }
};

// The room's object shelf: sorts the room's objects into its tabs once the room is built,
// opens and closes with a nudge of the camera, hides by itself after a while without a touch,
// opens by itself on a room's first visit and brings room objects back into the tray.
class BottomShelf : public engine::Component {
    ENGINE_REFLECT(BottomShelf);

public:
    static constexpr float kHideDelay = 5.0f;
    // In seconds, taken off the content's slide when opening and added when closing.
    // _contentMoveDuration should stay above it, or the opening time would drop to zero or less.
    static constexpr float kSlideSkew = 0.07f;
    static constexpr const char* kFirstOpenSuffix = "_shelfFirstOpen";

    // The newest tray; reads as none once it is gone.
    static engine::Ref<BottomShelf> Instance() { return s_instance; }

    engine::Ref<engine::RectTransform> _content;
    engine::Ref<world::Level> _currentLevel;
    engine::Ref<engine::UiImage> _closeButtonImage;
    engine::Ref<ShadowToggler> _shadowToggler;
    // Times the content both ways and also the camera when opening.
    float _contentMoveDuration = 0.3f;
    // Times the camera when closing; when opening, it is the delay before the close button rises.
    float _cameraMoveDuration = 0.3f;
    float _cameraMoveDelta = 0.017f;
    // Seconds that scale the pauses between returned objects; a larger span spreads them further
    // apart.
    float _resetSpan = 0.4f;
    std::vector<ShelfContent> _shelfContents;
    engine::Ease _buttonEaseType = engine::Ease::OutBack;
    engine::Ref<engine::AudioSource> _player;
    engine::AssetRef<engine::AudioClip> _shelfOpenSound, _shelfCloseSound, _shelfCleanSound, _shelfSelectSound;

    bool IsOpened() const { return _isOpened; }
    engine::Event<>& Opened() { return _opened; }
    engine::Event<>& Closed() { return _closed; }
    ShelfItemType CurrentType() const { return _currentType; }
    bool MoveInProgress() const { return _moveInProgress; }
    // Counts down while the tray is open and keeps its last value once it is closed, so read it
    // together with IsOpened.
    float TimeLeft() const { return _timer; }

    void AddItem(engine::Ref<world::BaseInteractable> item);
    void GetFromShelf(engine::Ref<world::BaseInteractable> item);
    void InitItemInScene(engine::Ref<objects::Item> item);
    void ResetTimer() { _timer = kHideDelay; }
    // Returns at once when the tray is already closed, as ShowShelf does when it is open.
    engine::Task<> HideShelf();
    engine::Task<> ShowShelf();
    // Opens without waiting for the slide.
    void Open() { engine::Forget(ShowShelf()); }
    void OpenContentByType(ShelfItemType type);
    void SelectContent(const ShelfContent& tab);
    // With true, it stops after the first object a controller accepts; with false, it goes through
    // all of them with shrinking pauses.
    engine::Task<> ResetItems(bool resetOneItem);
    bool HasAnyObjectsInScene() const;
    // Takes no type: there is one toggler for all tabs.
    engine::Ref<ShadowToggler> GetShadowByType() const { return _shadowToggler; }
    static std::string FirstOpenKey(int sceneId);

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Lists {
        // Indexed by the enum's number without a range check, so the values of ShelfItemType must
        // stay within 0 to 3. A further type needs a larger array.
        std::vector<engine::Ref<world::BaseInteractable>> byType[4];
        std::vector<engine::Ref<world::BaseInteractable>>& operator[](ShelfItemType type) { return byType[static_cast<int>(type)]; }
    };
    void InitButtons();
    void InitializeItems();
    void Play(const engine::AssetRef<engine::AudioClip>& clip);
    engine::Ref<world::Level> CurrentLevel() const;
    const ShelfContent* FirstTab(ShelfItemType type) const;

    static inline engine::Ref<BottomShelf> s_instance;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<world::Level> _subscribedLevel;
    ShelfItemType _currentType = ShelfItemType::Character;
    float _timer = 0;
    bool _isOpened = false;
    bool _firstOpen = true;
    bool _moveInProgress = false;
    // Zero stands for no subscription; OnDestroy tests it before removing the handler.
    engine::EventToken _levelToken = 0;
    engine::Event<> _opened, _closed;
};

}  // namespace shelf
