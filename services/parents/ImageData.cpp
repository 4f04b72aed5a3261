/*
 * Stores a picture's texture and announces it, naming it before the event because listeners may
 * look it up by name.
 */
#include "services/parents/ImageData.h"

#include "engine/core/Log.h"

namespace services {

void ImageData::SetTexture(std::shared_ptr<engine::Texture> texture) {
    Texture = std::move(texture);
    if (Texture) Texture->SetName(ImgPath);
    engine::Log::Message("=======set tex============= ------ " + Md5Hash + " texture.name: " + ImgPath);
    OnUpdate.Invoke(Texture);
}

}  // namespace services
