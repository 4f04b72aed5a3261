#pragma once
#include <string>

#include "engine/anim/Skeleton.h"
#include "engine/bundle/AssetHandle.h"
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "frame/mainmenu/InRoomPositions.h"

namespace frame {

// A character slot of the menu: loads the character's template from the content catalogue,
// in its normal or themed variant, and holds what the spawner shows in the windows.
class MenuCharacter : public engine::Component {
    ENGINE_REFLECT(MenuCharacter);

public:
    static constexpr const char* kActionName = "action";
    static constexpr const char* kThematicActionName = "action-halloween";

    // Catalogue keys of the character's object templates.
    std::string _normalCharacter;
    std::string _thematicCharacter;

    engine::Ref<InRoomPositions> InRoomPosition;
    engine::Ref<engine::Renderer> CharacterRenderer;
    engine::Ref<engine::Skeleton> Animation;

    // Loads and places the character; a failed load leaves it without an animation.
    engine::Task<> InitAsync(engine::CancellationToken token);
    std::string GetActionName() const;
    bool IsLoaded() const { return static_cast<bool>(Animation); }
    bool IsThematicOn() const { return _isThematicOn; }
    void Release();

private:
    bool _isThematicOn = false;
    engine::AssetHandle<engine::TemplateRef> _activeHandle;
};

}  // namespace frame
