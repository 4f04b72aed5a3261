#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "objects/IGenerator.h"

namespace kitchen {

// A cell that refills itself from its templates once what it made has come back into the room.
class SpawnCell : public engine::Component, public objects::IGenerator {
    ENGINE_REFLECT(SpawnCell);

public:
    bool _itemDestroyed = false;
    engine::Ref<objects::Item> _item;
    std::vector<engine::TemplateRef> _spwanTemplates;
    bool isSpawnStart = false;

    bool SpawnItem();
    engine::Ref<objects::Item> ForcedGenerate(const objects::ItemGenerateParams& params) override;

    void Start() override;
    void OnDestroy() override;

private:
    void EnsureStarted();
    void Follow(engine::Ref<objects::Item> item);
    void Unfollow();

    engine::EventToken _upToken{}, _respawnToken{};
    bool _started = false;
};

}  // namespace kitchen
