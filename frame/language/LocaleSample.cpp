#include "frame/language/LocaleSample.h"

#include "engine/core/Log.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Reflection.h"
#include "frame/language/Locale.h"

namespace frame {

ENGINE_REGISTER(LocaleSample, "LocaleSample") {
    t.Field("tempImage", &LocaleSample::tempImage);
    t.Method("OnButtonPressed", &LocaleSample::OnButtonPressed);
}

void LocaleSample::OnButtonPressed(std::string code) {
    Locale::SetShortCode(code);
    std::string path = Locale::LocalizedPathForResources(kPictureName);
    engine::Log::Message(path);
    // An absent picture is a labelled stand-in, so the sample shows which path it tried.
    if (auto* image = tempImage.Get()) image->SetSprite(engine::Sprites::Load(path));
}

}  // namespace frame
