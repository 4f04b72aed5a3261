/*
 * Keeps the enabled event systems in one shared list, and a PreUpdate hook ticks the newest one
 * that is active. Tick picks an input module on the same object, brings the canvases up to date,
 * then lets the module process its pointers. RaycastAll and RaycastFirst fill the same results_
 * buffer, so a call to either overwrites what an earlier RaycastAll returned by reference.
 * Selection is separate state, guarded against changes made from inside its own handlers.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/EventDispatch.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/TouchInputModule.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER(EventSystem, "Engine.UI.EventSystem") { t.Field("dragThreshold", &EventSystem::dragThreshold_); }

namespace {

// Enabled event systems in the order they were enabled; the last one is current.
std::vector<EventSystem*>& Systems() {
    // Built on first use, so code that runs during static initialisation can reach it in whatever
    // order the source files start.
    static std::vector<EventSystem*> systems;
    return systems;
}

// The constant exists for the side effect of its initialiser, which registers the hooks before the
// frame loop runs.
const bool g_hooks = [] {
    Engine::AddHook(Phase::PreUpdate, [] {
        if (auto current = EventSystem::Current()) current->Tick();
    }, EventSystem::kHookOrder);
    // The list holds raw pointers, so a reset empties it rather than carry entries over.
    Engine::AddResetHook([] { Systems().clear(); });
    return true;
}();

}  // namespace

Ref<EventSystem> EventSystem::Current() {
    auto& systems = Systems();
    // Walks from the newest entry back and passes over inactive ones, so an older system takes
    // over while the newest is inactive.
    for (auto it = systems.rbegin(); it != systems.rend(); ++it)
        if ((*it)->IsActiveAndEnabled()) return Ref<EventSystem>(*it);
    return {};
}

void EventSystem::OnEnable() {
    auto& systems = Systems();
    // Erasing first keeps one entry per system and moves a system that is enabled again to the
    // end, where it becomes current.
    std::erase(systems, this);
    systems.push_back(this);
}

void EventSystem::OnDisable() { std::erase(Systems(), this); }
// Erasing a pointer that is not in the list does nothing, so this can follow OnDisable; it makes
// sure no destroyed system stays listed.
void EventSystem::OnDestroy() { std::erase(Systems(), this); }

void EventSystem::SetSelected(Object object) {
    // A handler below may call back into this method; a nested change would interleave the two
    // notifications.
    if (selecting_) {
        Log::Warning("EventSystem.SetSelected called while a selection change runs; ignored");
        return;
    }
    if (object == selected_) return;
    selecting_ = true;
    // During OnDeselect, Selected() still gives the old object; during OnSelect it gives the new
    // one.
    EventDispatch::Execute<IDeselectHandler>(selected_, [](IDeselectHandler& h) { h.OnDeselect(); });
    selected_ = object;
    EventDispatch::Execute<ISelectHandler>(selected_, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

float EventSystem::PixelDragThreshold() const {
    // With the default of 10, a 320 dpi screen gives 10 x 2 = 20 pixels, while 120 dpi gives a
    // ratio of 0.75 that is raised to 1, so 10 pixels.
    return dragThreshold_ * std::max(1.0f, Screen::Dpi() / 160.0f);
}

const std::vector<RaycastResult>& EventSystem::RaycastAll(Vector2 screenPoint) {
    results_.clear();
    for (BaseRaycaster* r : detail::UiSystem::Get().Raycasters())
        if (r->IsActiveAndEnabled()) r->Raycast(screenPoint, results_);
    // One canvas's hits arrive in order; only a mix of raycasters needs the sort.
    if (!std::is_sorted(results_.begin(), results_.end(), RaycastResult::InFront))
        std::sort(results_.begin(), results_.end(), RaycastResult::InFront);
    return results_;
}

RaycastResult EventSystem::RaycastFirst(Vector2 screenPoint) {
    results_.clear();
    for (BaseRaycaster* r : detail::UiSystem::Get().Raycasters())
        if (r->IsActiveAndEnabled()) r->Raycast(screenPoint, results_);
    // Only the front one is needed: one pass, no sort.
    const RaycastResult* best = nullptr;
    // Two hits that rank equally leave the earlier one in place. The result is returned as a copy,
    // so later raycasts do not change it.
    for (const auto& r : results_)
        if (!best || RaycastResult::InFront(r, *best)) best = &r;
    return best ? *best : RaycastResult{};
}

bool EventSystem::IsPointerOverObject(int pointerId) const {
    auto module = CurrentModule();
    if (!module) return false;
    // A negative id matches any pointer; otherwise the ids must be equal. Either way the pointer
    // needs an entered object.
    for (const auto& p : module->Pointers())
        if ((pointerId < 0 || p->pointerId == pointerId) && p->pointerEnter) return true;
    return false;
}

Ref<PointerInputModule> EventSystem::CurrentModule() const {
    // The cached module serves while it stays active. Otherwise the cache is emptied before the
    // search, so a failed search returns an empty reference and not the old module.
    if (module_ && module_->IsActiveAndEnabled()) return module_;
    module_ = {};
    for (ComponentId id : object().ComponentIds()) {
        auto* m = dynamic_cast<PointerInputModule*>(detail::ComponentPtr(id));
        if (m && m->IsActiveAndEnabled()) {
            module_ = Ref<PointerInputModule>(m);
            break;
        }
    }
    return module_;
}

void EventSystem::Tick() {
    if (!focused_) return;
    auto module = CurrentModule();
    if (!module) {
        bool any = false;
        for (ComponentId id : object().ComponentIds())
            if (dynamic_cast<PointerInputModule*>(detail::ComponentPtr(id))) any = true;
        if (any) return;  // a module exists but is switched off
        module_ = object().AddComponent<TouchInputModule>();
        // Asked for again rather than used directly, so that a module that is not active after
        // being added ends the tick here.
        module = CurrentModule();
        if (!module) return;
    }
    // Pointers still on record keep the module running after the last touch is gone, so it can
    // finish them.
    if (Input::TouchCount() == 0 && module->Pointers().empty()) return;
    detail::UiSystem::Get().Update(true);
    // A throw ends this frame's processing but not the frame loop, and the module is called again
    // on the next tick.
    try {
        module->Process();
    } catch (const std::exception& e) {
        Log::Exception(std::string(module->TypeName()) + ".Process: " + e.what());
    } catch (...) {
        Log::Exception(std::string(module->TypeName()) + ".Process: unknown failure");
    }
}

}  // namespace engine
