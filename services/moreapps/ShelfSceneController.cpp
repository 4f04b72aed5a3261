/*
 * Switches between two ready-made designs when the scene starts. The choice is made once from the
 * device kind and the screen's proportions, so a later turn of the device does not change it.
 */
#include "services/moreapps/ShelfSceneController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflection.h"
#include "toolkit/screen/EngineScreenUtils.h"

namespace services {

namespace {
const char* Word(bool b) { return b ? "True" : "False"; }
bool IsLandscape() { return engine::Screen::Width() > engine::Screen::Height(); }
}  // namespace

// A phone at 2400 by 1080 gives true; a tablet at any size gives false, and so does a square
// screen, as width must exceed height.
bool ShelfSceneController::IsPhoneLandscape() { return !toolkit::EngineUtils::ScreenUtils::IsTablet() && IsLandscape(); }

void ShelfSceneController::Start() {
    const bool tablet = toolkit::EngineUtils::ScreenUtils::IsTablet();
    engine::Log::Message(std::string("is ipad: ") + Word(tablet) + " is landscape " + Word(IsLandscape()));
    const bool phoneLandscape = IsPhoneLandscape();
    if (phoneLandscape) engine::Log::Message("Iphone and landscape");
    // Either design may be unset. The two get opposite states, so at most one of them is left
    // showing.
    if (notIphoneLandscapeDesign) notIphoneLandscapeDesign.SetActive(!phoneLandscape);
    if (iphoneLandscapeDesign) iphoneLandscapeDesign.SetActive(phoneLandscape);
}

ENGINE_REGISTER(ShelfSceneController, "Services.ShelfSceneController") {
    t.Field("iphoneLandscapeDesign", &ShelfSceneController::iphoneLandscapeDesign);
    t.Field("notIphoneLandscapeDesign", &ShelfSceneController::notIphoneLandscapeDesign);
}

}  // namespace services
