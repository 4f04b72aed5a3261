#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/scene/Assets.h"
#include "engine/scene/TemplateRef.h"
#include "engine/task/Routine.h"
#include "objects/IGenerator.h"

namespace kitchen {

// The ingredient bowl of the soup game: offers one ingredient at a time and a new one a second
// after the offered one was taken away.
class KitchenBowl : public engine::Component, public objects::IGenerator {
    ENGINE_REFLECT(KitchenBowl);

public:
    static constexpr float kRefillDelay = 1.0f;

    engine::Ref<engine::AudioSource> _audioSource;
    engine::RoutineHandle _refillRoutine;
    engine::Ref<objects::Item> _currentItem;
    engine::Transform _spawnTransform;
    engine::AssetRef<engine::AudioClip> _soundAction;
    int _layer = 0;
    std::vector<engine::TemplateRef> _templates;
    bool _spawnIsStart = false;
    std::vector<std::string> excludedNames;

    void SpawnObject(bool playSound);
    void SpawnConkreteObject(const std::string& leftName, const std::string& rightName);
    engine::Ref<objects::Item> ForcedGenerate(const objects::ItemGenerateParams& params) override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Offer(const engine::TemplateRef& templateRef);
    void LetGo();
    void OnRespawn(engine::Ref<objects::Item> item);
    void RestartRefill();
    engine::Routine Refill();

    engine::EventToken _downToken{}, _upToken{};
};

}  // namespace kitchen
