#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "world/EventObject.h"
#include "world/IObjectLayer.h"

namespace objects {

class Character;

// The base of every vehicle: a prop whose seat (cell 0) carries a character drawn at the
// vehicle's depth. Concrete vehicles add their driving by overriding SetupCharacter.
class Transport : public world::EventObject {
    ENGINE_REFLECT(Transport);

public:
    engine::AssetRef<engine::AudioClip> _setUpSound;
    bool _disabledTile = false;

    void Initialize() override {}
    void EnterObject(engine::Ref<world::Cell>) override {}
    void ExitObject(engine::Ref<world::Cell>) override {}
    void SetObjectInCell(engine::Ref<world::Cell> cell, bool isTrueItem, bool isStart) override;
    void ClearCell(engine::Ref<world::Cell> cell) override;
    void EventComlete() override {}
    virtual void SetupCharacter();

    // Empties the seat before the vehicle goes back into the shelf or is pulled out.
    void ThrowCharacter();

    // The vehicle's draw-order source, looked up once.
    engine::Ref<world::IObjectLayer> ObjectLayer();
    engine::Ref<objects::Character> GetCharacter() const { return _character; }
    void SetCharacter(engine::Ref<objects::Character> character) { _character = character; }

private:
    engine::Ref<world::IObjectLayer> _objectLayer;
    engine::Ref<objects::Character> _character;
};

}  // namespace objects
