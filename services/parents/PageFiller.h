#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "services/parents/IParentalContent.h"

namespace engine { class UiImage; }

namespace services {

// Base of the parents' page fillers: fills its page whenever its content announces new
// content.
class PageFiller : public engine::Component {
    ENGINE_REFLECT(PageFiller);

public:
    std::shared_ptr<IParentalContent> _remoteContent;

    void OnCreate() override;
    void OnDestroy() override;

    virtual void Init();

    // The addresses of the rich-text link tags (<link="http(s)://...">), in order. The text
    // comes from a server, so it is read by a plain scan, once, left to right.
    static std::vector<std::string> ExtractUrls(std::string_view text);
    // Makes the link tags of the text clickable on the text object; only links of an allowed
    // scheme are registered.
    static void AddExistingLinks(engine::Object textObject, std::string_view text);

protected:
    // The whole picture, pivot lower-left, 100 pixels a unit.
    static void ShowPicture(const engine::Ref<engine::UiImage>& image, const std::shared_ptr<engine::Texture>& texture);
    void Subscribe();

private:
    engine::EventToken updateToken_ = 0;
    std::shared_ptr<IParentalContent> subscribed_;
};

}  // namespace services
