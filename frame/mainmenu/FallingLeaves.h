#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "frame/mainmenu/Leaf.h"
#include "frame/mainmenu/LeafType.h"

namespace frame {

// Leaves falling over the menu from a fixed pool made when it starts: one spawns every
// 1 / _spawnRate seconds just above the screen while a pooled leaf is free, and goes back to
// the pool once it has fallen below the screen.
class FallingLeaves : public engine::Component {
    ENGINE_REFLECT(FallingLeaves);

public:
    static constexpr int kLeafSortingOrder = 87;

    std::vector<LeafType> _leafTypes;
    int _maxLeaves = 100;
    float _spawnRate = 1;
    float _minFallSpeed = 1;
    float _maxFallSpeed = 3;
    float _minSwayAmount = 0.1f;
    float _maxSwayAmount = 0.5f;
    float _swayFrequency = 1;

    void InitializeLeafPool();
    void SpawnLeaf();
    void AnimateLeaves();
    engine::Ref<Leaf> CreateLeaf();
    engine::Ref<Leaf> GetPooledLeaf() const;
    void SetupLeaf(Leaf& leaf);
    engine::Vector3 GetSpawnPosition() const;

    const std::vector<engine::Ref<Leaf>>& Pool() const { return _leafPool; }
    int FallingCount() const;

    void OnCreate() override;
    void Start() override;
    void Update() override;

private:
    std::vector<engine::Ref<Leaf>> _leafPool;
    float _spawnTimer = 0;
    engine::Ref<engine::Camera> _mainCamera;
    bool _warnedIdle = false;
};

}  // namespace frame
