/*
 * Subscribes a page to its content's update event and offers helpers that put links and pictures
 * on the page. Each update calls the virtual Init, which a derived filler overrides to do the
 * filling. The link helpers work in two steps: ExtractUrls scans the text for well-formed tags,
 * then AddExistingLinks registers the addresses whose scheme is allowed.
 */
#include "services/parents/PageFiller.h"

#include "engine/core/Log.h"
#include "engine/net/Links.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/UiImage.h"
#include "toolkit/links/LinkOpenerRichText.h"

namespace services {

ENGINE_REGISTER(PageFiller, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.PageFiller") {
    t.Field("_remoteContent", &PageFiller::_remoteContent);
}

void PageFiller::OnCreate() { Subscribe(); }

void PageFiller::Subscribe() {
    if (!_remoteContent || subscribed_) return;
    // The content subscribed to is kept apart from the public field, so OnDestroy removes the
    // token from the same object even if the field was changed since.
    subscribed_ = _remoteContent;
    updateToken_ = subscribed_->OnUpdate.Add([this] { Init(); }, this);
}

void PageFiller::OnDestroy() {
    if (subscribed_) subscribed_->OnUpdate.Remove(updateToken_);
    subscribed_.reset();
}

void PageFiller::Init() { engine::Log::Error(object().Name() + ": PageFiller.Init is not implemented"); }

std::vector<std::string> PageFiller::ExtractUrls(std::string_view text) {
    constexpr std::string_view kOpen = "<link=\"";
    std::vector<std::string> urls;
    std::size_t at = 0;
    while ((at = text.find(kOpen, at)) != std::string_view::npos) {
        const std::size_t start = at + kOpen.size();
        const std::size_t quote = text.find('"', start);
        // The opening mark itself ends in a quote, so with no quote left there can be no further
        // tag either.
        if (quote == std::string_view::npos) break;
        at = start;
        std::string_view url = text.substr(start, quote - start);
        if (quote + 1 >= text.size() || text[quote + 1] != '>') continue;
        std::string_view rest;
        if (url.starts_with("https://")) rest = url.substr(8);
        else if (url.starts_with("http://")) rest = url.substr(7);
        else continue;
        if (rest.empty()) continue;
        urls.emplace_back(url);
        at = quote + 2;
    }
    return urls;
}

void PageFiller::AddExistingLinks(engine::Object textObject, std::string_view text) {
    if (!textObject) return;
    std::vector<std::string> urls;
    for (auto& url : ExtractUrls(text)) {
        if (engine::Links::IsAllowedScheme(url)) urls.push_back(std::move(url));
        else engine::Log::Warning("A content link with a scheme that is not allowed is left out");
    }
    // Text without a usable link returns here, so no opener component is added to it.
    if (urls.empty()) return;
    auto opener = textObject.GetComponent<toolkit::LinkOpenerRichText>();
    if (!opener) opener = textObject.AddComponent<toolkit::LinkOpenerRichText>();
    for (const auto& url : urls) opener->AddLink(url);
}

void PageFiller::ShowPicture(const engine::Ref<engine::UiImage>& image, const std::shared_ptr<engine::Texture>& texture) {
    if (!image || !texture) return;
    engine::Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    image->SetSprite(engine::Sprite::Create(texture, whole, {0, 0}, 100));
}

}  // namespace services
