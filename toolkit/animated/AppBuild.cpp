/*
 * On start, fills the label on its object with text such as "ver 1.4 (27)", the app's version
 * followed by the build number from MyNativeBindings; without a label it only logs a warning.
 */
#include "toolkit/animated/AppBuild.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/io/AppInfo.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Label.h"
#include "toolkit/platform/MyNativeBindings.h"

namespace toolkit {

ENGINE_REGISTER(AppBuild, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.AppBuild") {}

void AppBuild::Start() {
    auto label = GetComponent<engine::Label>();
    if (!label) {
        engine::Log::Warning("AppBuild on " + object().Name() + " has no label");
        return;
    }
    label->SetText("ver " + engine::AppInfo::Version() + " (" + MyNativeBindings::GetBuildNumber() + ")");
}

}  // namespace toolkit
