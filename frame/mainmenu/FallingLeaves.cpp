/*
 * Drops leaves over the menu by recycling a fixed set of leaf objects. Start builds the pool with
 * each leaf inactive, and a leaf's active flag is the only record of whether it is in use. Update
 * first tries to spawn, then moves the active leaves, so a leaf spawned this frame also takes its
 * first step in it. Random values are drawn at spawn time and handed to the leaf, which then moves
 * itself until AnimateLeaves switches it off.
 */
#include "frame/mainmenu/FallingLeaves.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"
#include "frame/mainmenu/FloatText.h"

namespace frame {

ENGINE_REGISTER(FallingLeaves, "WendaKolp.Structure.MainMenu.FallingLeaves") {
    t.Field("_leafTypes", &FallingLeaves::_leafTypes);
    t.Field("_maxLeaves", &FallingLeaves::_maxLeaves);
    t.Field("_spawnRate", &FallingLeaves::_spawnRate);
    t.Field("_minFallSpeed", &FallingLeaves::_minFallSpeed);
    t.Field("_maxFallSpeed", &FallingLeaves::_maxFallSpeed);
    t.Field("_minSwayAmount", &FallingLeaves::_minSwayAmount);
    t.Field("_maxSwayAmount", &FallingLeaves::_maxSwayAmount);
    t.Field("_swayFrequency", &FallingLeaves::_swayFrequency);
}

void FallingLeaves::OnCreate() { _mainCamera = engine::Camera::Main(); }

void FallingLeaves::Start() {
    // Cameras come on after every object of a scene is created, so the one of this scene may
    // only be found now.
    if (!_mainCamera) _mainCamera = engine::Camera::Main();
    InitializeLeafPool();
}

void FallingLeaves::Update() {
    _spawnTimer += engine::Time::DeltaTime();
    // At most one leaf spawns a frame, and the timer restarts from 0 even when the pool is
    // exhausted. A rate of 2 gives 0.5 seconds between leaves; a rate of 0 gives an infinite
    // interval, so nothing spawns.
    if (_spawnTimer >= 1 / _spawnRate) {
        SpawnLeaf();
        _spawnTimer = 0;
    }
    AnimateLeaves();
}

void FallingLeaves::InitializeLeafPool() {
    _leafPool.clear();
    // Zero or a negative _maxLeaves leaves the pool empty, and SpawnLeaf then finds nothing to
    // drop.
    for (int i = 0; i < _maxLeaves; ++i) {
        engine::Ref<Leaf> leaf = CreateLeaf();
        leaf->object().SetActive(false);
        _leafPool.push_back(leaf);
    }
}

engine::Ref<Leaf> FallingLeaves::CreateLeaf() {
    engine::Object leafObject = engine::Object::Create("Leaf", transform());
    engine::Ref<Leaf> leaf = leafObject.AddComponent<Leaf>();
    leaf->Initialize();
    return leaf;
}

// Returns the first inactive leaf in pool order, or an empty reference when all are falling.
engine::Ref<Leaf> FallingLeaves::GetPooledLeaf() const {
    for (const auto& leaf : _leafPool)
        if (leaf && !leaf->object().ActiveSelf()) return leaf;
    return {};
}

void FallingLeaves::SpawnLeaf() {
    // Without leaf kinds or a camera there is nothing to drop and nowhere to drop it from.
    if (_leafTypes.empty() || !_mainCamera) {
        // SpawnLeaf comes back here at every interval, so the flag keeps the warning to one for
        // this component.
        if (!_warnedIdle) {
            _warnedIdle = true;
            engine::Log::Warning("FallingLeaves on '" + object().Name() + "': no leaf types or no camera, no leaves fall");
        }
        return;
    }
    engine::Ref<Leaf> leaf = GetPooledLeaf();
    if (!leaf) return;
    // Set up while still inactive, so a reused leaf does not come on with its old sprite or place.
    SetupLeaf(*leaf);
    leaf->object().SetActive(true);
}

void FallingLeaves::SetupLeaf(Leaf& leaf) {
    // The index relies on the integer Range leaving out its upper end, and on the caller having
    // checked that _leafTypes is not empty.
    const LeafType& type = _leafTypes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_leafTypes.size())))];
    leaf.SetSprite(type.sprite.Get());
    float size = engine::Random::Range(type.minSize, type.maxSize);
    engine::Transform t = leaf.transform();
    t.SetLocalScale({size, size, 1});
    engine::Vector3 position = GetSpawnPosition();
    engine::Log::Message("Leaf spawn position: " + FloatText(position.x) + ", " + FloatText(position.y));
    t.SetPosition(position);
    // The position was set in world space, but Leaf::Animate works in local space, so the centre
    // of the sway is read back as local x.
    leaf.SetParameters(engine::Random::Range(_minFallSpeed, _maxFallSpeed),
                       engine::Random::Range(_minSwayAmount, _maxSwayAmount), _swayFrequency, t.LocalPosition().x,
                       kLeafSortingOrder);
}

engine::Vector3 FallingLeaves::GetSpawnPosition() const {
    if (!_mainCamera) return {};
    // Full view width in world units: size 5 and aspect 1.6 give 16. Then r lies between -8 and 8,
    // and r = 4 becomes viewport x 0.75. Viewport y 1.1 is a tenth of the screen above the top
    // edge.
    float w = _mainCamera->OrthographicSize() * _mainCamera->Aspect() * 2;
    float r = engine::Random::Range(-w / 2, w / 2);
    return _mainCamera->ViewportToWorldPoint({r / w + 0.5f, 1.1f, 10});
}

void FallingLeaves::AnimateLeaves() {
    if (!_mainCamera) return;
    // A tenth of the screen below the bottom edge, worked out once a frame for all leaves. It is a
    // world y, so it is compared with Position and not LocalPosition.
    float bottom = _mainCamera->ViewportToWorldPoint({0, -0.1f, 10}).y;
    for (const auto& ref : _leafPool) {
        Leaf* leaf = ref.Get();
        if (!leaf || !leaf->object().ActiveSelf()) continue;
        leaf->Animate();
        if (leaf->transform().Position().y < bottom) leaf->object().SetActive(false);
    }
}

int FallingLeaves::FallingCount() const {
    int count = 0;
    for (const auto& leaf : _leafPool)
        if (leaf && leaf->object().ActiveSelf()) ++count;
    return count;
}

}  // namespace frame
