/*
 * Offers one ingredient at the spawn point and refills after it leaves. SpawnObject picks a
 * template not yet used in this round, and Offer instantiates it, makes it _currentItem and
 * subscribes to its press, release and respawn. A release or a move away from the spawn point
 * leads to LetGo, which forgets the item and starts the refill delay, after which SpawnObject runs
 * again. Object names tie the parts together: they mark used templates and let ForcedGenerate find
 * the template of an item.
 */
#include "rooms/kitchen/KitchenBowl.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "objects/Item.h"
#include "objects/ItemGenerator.h"
#include "objects/props/Generator.h"
#include "rooms/kitchen/Shuffle.h"
#include "rooms/kitchen/TemplateName.h"

namespace kitchen {

ENGINE_REGISTER(KitchenBowl, "Sandbox.Gameplay.Kichen.KitchenBowl") {
    t.Field("_audioSource", &KitchenBowl::_audioSource);
    t.Field("_spawnTransform", &KitchenBowl::_spawnTransform);
    t.Field("_soundAction", &KitchenBowl::_soundAction);
    t.Field("_layer", &KitchenBowl::_layer);
    t.Field("_templates", &KitchenBowl::_templates);
    t.Field("_spawnIsStart", &KitchenBowl::_spawnIsStart);
}

void KitchenBowl::Start() {
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
    if (_audioSource) _audioSource->SetClip(_soundAction.Get());
    if (_spawnIsStart) SpawnObject(false);
}

void KitchenBowl::SpawnObject(bool playSound) {
    // A filled bowl is left alone, so a late refill cannot put a second ingredient on top of the
    // first.
    if (_currentItem || _templates.empty()) return;
    // Starts a new round once as many names are recorded as there are templates: with three
    // templates, the fourth pick may be any of them again.
    if (excludedNames.size() >= _templates.size()) excludedNames.clear();
    if (playSound && _audioSource) _audioSource->Play();
    ShuffleArray(_templates);
    // These point into _templates, so the shuffle has to come first and nothing may reorder the
    // list until Offer is done.
    std::vector<const engine::TemplateRef*> open;
    for (auto& templateRef : _templates)
        if (std::find(excludedNames.begin(), excludedNames.end(), TemplateName(templateRef)) == excludedNames.end())
            open.push_back(&templateRef);
    // With distinct template names something is always left here, since fewer names than templates
    // are excluded by now.
    if (open.empty()) return;
    const engine::TemplateRef& chosen = *open[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(open.size())))];
    excludedNames.push_back(TemplateName(chosen));
    Offer(chosen);
}

void KitchenBowl::SpawnConkreteObject(const std::string& leftName, const std::string& rightName) {
    auto find = [this](const std::string& name) -> const engine::TemplateRef* {
        for (auto& templateRef : _templates)
            if (TemplateName(templateRef) == name) return &templateRef;
        return nullptr;
    };
    bool left = engine::Random::Range(0, 100) <= 50;
    const std::string& first = left ? leftName : rightName;
    const std::string& second = left ? rightName : leftName;
    // The random draw only decides which name is tried first; the other is the fallback, and if
    // neither has a template nothing is offered.
    const std::string& name = find(first) ? first : second;
    const engine::TemplateRef* chosen = find(name);
    if (!chosen) return;
    excludedNames.push_back(name);
    Offer(*chosen);
}

void KitchenBowl::Offer(const engine::TemplateRef& templateRef) {
    if (!_spawnTransform) return;
    engine::Object o = templateRef.Instantiate(_spawnTransform);
    if (!o) return;
    // The press handler below sends this name on as params.Name, and ForcedGenerate compares it
    // with TemplateName, so the two must stay equal.
    o.SetName(TemplateName(templateRef));
    o.transform().SetLocalPosition({0, 0, 0});
    // Starts at zero size so that the tween makes the ingredient grow into the bowl.
    o.transform().SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(o.transform(), 1.0f, 0.7f).SetTarget(o);
    auto item = o.GetComponent<objects::Item>();
    if (!item) return;
    _currentItem = item;
    item->Initialize(true);
    item->ChangeLayer(_layer);
    _downToken = item->OnDownItem().Add(
        [this](objects::Item& down) {
            // Dropped on the first press, so one offered item is handed to the generator only
            // once.
            down.OnDownItem().Remove(_downToken);
            objects::ItemGenerateParams params;
            params.Name = down.object().Name();
            objects::props::HandToGenerator(object(), engine::Ref<objects::Item>(&down), params);
        },
        this);
    _upToken = item->OnUpItem().Add([this](objects::Item&) { LetGo(); }, this);
    // LetGo leaves this subscription in place, so an item that has already left the bowl still
    // reports its respawn.
    item->OnRespawnItem().Add([this, item] { OnRespawn(item); }, this);
}

void KitchenBowl::Update() {
    if (!_currentItem || !_spawnTransform) return;
    engine::Vector3 at = _currentItem->transform().Position(), spawn = _spawnTransform.Position();
    engine::Vector2 d{at.x - spawn.x, at.y - spawn.y};
    // Compares the squared distance in x and y, so the limit is one unit and depth does not count.
    // An offset of (0.6, 0.7) gives 0.85 and stays; (0.8, 0.7) gives 1.13 and lets go.
    if (d.SqrLength() > 1.0f) LetGo();
}

void KitchenBowl::LetGo() {
    if (!_currentItem) return;
    // Unsubscribing needs the reference, so it must happen before _currentItem is cleared.
    _currentItem->OnDownItem().Remove(_downToken);
    _currentItem->OnUpItem().Remove(_upToken);
    _currentItem = {};
    RestartRefill();
}

void KitchenBowl::OnRespawn(engine::Ref<objects::Item> item) {
    if (auto generator = object().GetComponentInParent<objects::ItemGenerator>(true)) generator->RemoweGeneratedItem(item);
    if (item) item->OnRespawnItem().RemoveAllOf(this);
    // If another ingredient is already on offer, the respawn of an earlier one must not disturb it
    // or start a refill.
    if (!_currentItem || _currentItem == item) {
        if (_currentItem == item) LetGo();
        else RestartRefill();
    }
}

void KitchenBowl::RestartRefill() {
    // Stopping the earlier wait keeps a single refill pending, and the delay counts from the
    // latest call.
    engine::Routines::Stop(_refillRoutine);
    _refillRoutine = engine::Routines::Start(this, Refill());
}

engine::Routine KitchenBowl::Refill() {
    co_await engine::Delay(kRefillDelay);
    SpawnObject(true);
}

engine::Ref<objects::Item> KitchenBowl::ForcedGenerate(const objects::ItemGenerateParams& params) {
    for (auto& templateRef : _templates)
        if (TemplateName(templateRef) == params.Name) {
            // Created without a parent and without Offer, so _currentItem and its subscriptions
            // are untouched and the caller takes charge of the item.
            engine::Object o = templateRef.Instantiate();
            if (!o) return {};
            o.SetName(params.Name);
            return o.GetComponent<objects::Item>();
        }
    return {};
}

void KitchenBowl::OnDestroy() {
    if (_currentItem) {
        _currentItem->OnDownItem().Remove(_downToken);
        _currentItem->OnUpItem().Remove(_upToken);
    }
}

}  // namespace kitchen
