/*
 * Hands the pressed button's address unchanged to the engine's link opener; the component keeps no
 * state.
 */
#include "toolkit/device/OpenUrl.h"

#include "engine/net/Links.h"
#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(OpenUrl, "EngineUtils.OpenUrl") { t.Method("OnUrlButtonPressed", &OpenUrl::OnUrlButtonPressed); }

void OpenUrl::OnUrlButtonPressed(std::string url) { engine::Links::Open(url); }

}  // namespace toolkit
