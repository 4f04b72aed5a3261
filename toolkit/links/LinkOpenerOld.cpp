/*
 * Opens the page or mail behind a link id, taken from the tapped region of a label or passed to
 * OnLinkPressed. Both ways in meet at StartOpen, which runs OpenUrl as a routine. That routine
 * closes canOpenUrl, opens the address, waits and reopens it; OnEnable reopens it when the routine
 * in guard_ no longer runs.
 */
#include "toolkit/links/LinkOpenerOld.h"

#include "engine/audio/Sounds.h"
#include "engine/core/Log.h"
#include "engine/net/Links.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/ui/Label.h"
#include "toolkit/links/LinkOpener.h"

namespace toolkit {

ENGINE_REGISTER(LinkOpenerOld, "LinkOpenerOld") {
    t.Field("canOpenUrl", &LinkOpenerOld::canOpenUrl);
    t.Field("_commonAudioClips", &LinkOpenerOld::_commonAudioClips);
    t.Method("OnLinkPressed", &LinkOpenerOld::OnLinkPressed);
}

void LinkOpenerOld::OnEnable() {
    if (!canOpenUrl && !engine::Routines::IsRunning(guard_)) canOpenUrl = true;
}

void LinkOpenerOld::OnPointerClick(const engine::PointerEvent& e) {
    auto label = GetComponent<engine::Label>();
    if (!label) return;
    if (auto link = label->LinkAt(e.position)) StartOpen(link->id);
}

void LinkOpenerOld::OnLinkPressed(const std::string& urlID) {
    PlayClick();
    StartOpen(urlID);
}

void LinkOpenerOld::StartOpen(const std::string& urlID) {
    engine::RoutineHandle routine = engine::Routines::Start(this, OpenUrl(urlID));
    // A refused request returns without waiting and is no longer running here. Its handle must not
    // replace the one that holds the guard, or OnEnable would reopen the guard early.
    if (engine::Routines::IsRunning(routine)) guard_ = routine;
}

engine::Routine LinkOpenerOld::OpenUrl(std::string urlID) {
    PlayClick();
    if (!canOpenUrl) co_return;
    canOpenUrl = false;
    std::string url;
    if (urlID == "privacy") {
        url = LinkOpener::MakerPageUrl("/privacy-policy/");
    } else if (urlID == "terms") {
        url = LinkOpener::MakerPageUrl("/terms-of-use");
    } else if (urlID == "contact_us") {
        LinkOpener::SetContactUsUrl(url);
    }
    // An id that matches no branch leaves url empty: nothing opens, yet the guard still holds for
    // the full delay.
    if (!url.empty()) engine::Links::Open(url);
    co_await engine::Delay(LinkOpener::kGuardSeconds);
    engine::Log::Message("CAN OPEN URL");
    canOpenUrl = true;
}

void LinkOpenerOld::PlayClick() const {
    auto clip = _commonAudioClips ? _commonAudioClips->clickClip.Get() : nullptr;
    if (clip) engine::Sounds::PlayInterfaceSound(clip);
}

}  // namespace toolkit
