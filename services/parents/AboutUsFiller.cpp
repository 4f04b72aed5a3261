/*
 * Copies the home content's texts to the labels at once and lets the picture follow by event. Init
 * reads the remote content and subscribes to its image data; OnUpdate then receives the texture
 * and hands it to the base class to show.
 */
#include "services/parents/AboutUsFiller.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "services/parents/HomeContent.h"

namespace services {

ENGINE_REGISTER(AboutUsFiller, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.AboutUsFiller") {
    t.Base<PageFiller>();
    t.Field("_heading", &AboutUsFiller::_heading);
    t.Field("_paragraph", &AboutUsFiller::_paragraph);
    t.Field("_image", &AboutUsFiller::_image);
}

void AboutUsFiller::Init() {
    engine::Log::Message("AboutUsFiller Init");
    auto content = std::dynamic_pointer_cast<HomeContent>(_remoteContent);
    if (!content) return;
    if (_heading) _heading->SetText(content->Heading);
    if (_paragraph) {
        _paragraph->SetText(content->Paragraph);
        AddExistingLinks(_paragraph->object(), content->Paragraph);
    }
    // picture_ remembers the source already listened to, so a repeated Init with the same image
    // data does not subscribe twice.
    if (content->ImgData && content->ImgData != picture_) {
        picture_ = content->ImgData;
        picture_->OnUpdate.Add([this](const std::shared_ptr<engine::Texture>& texture) { OnUpdate(texture); }, this);
    }
}

void AboutUsFiller::OnUpdate(const std::shared_ptr<engine::Texture>& texture) {
    engine::Log::Message("AboutUsFiller OnUpdate");
    ShowPicture(_image, texture);
}

}  // namespace services
