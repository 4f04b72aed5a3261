/*
 * Fills paired image and text blocks from the promos and wires their buttons and picture events.
 * Init walks the slots; pictures that arrive later come in through OnUpdate, which finds an icon
 * object by texture name, and OnUpdateGallery, which counts arrivals down and fills the galleries
 * at the end. The maps _buttons and _buttons2 tie those callbacks and the clicks to scene objects.
 * Children are found by fixed index, so the blocks must keep their child order.
 */
#include "services/parents/HomeFiller.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/Links.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "services/parents/ProductsContent.h"
#include "toolkit/links/LinkOpener.h"
#include "toolkit/scenes/SwipeableGallery.h"

namespace services {

using engine::Log;
using engine::Transform;

ENGINE_REGISTER(HomeFiller, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.HomeFiller") {
    t.Base<PageFiller>();
    t.Field("_imageBlocks", &HomeFiller::_imageBlocks);
    t.Field("_textBlocks", &HomeFiller::_textBlocks);
}

namespace {

// The child at index of the child at index..., or none when the layout is not as authored.
Transform Descend(Transform from, std::initializer_list<int> path) {
    // With {1, 0} this takes the second child and then that child's first. An empty path gives
    // back the start itself.
    for (int index : path) {
        if (!from || index >= from.ChildCount()) return {};
        from = from.GetChild(index);
    }
    return from;
}

void SetLabel(Transform at, const std::string& text) {
    if (!at) return;
    if (auto label = at.object().GetComponent<engine::Label>()) label->SetText(text);
}

void SetActive(Transform at, bool active) {
    if (at) at.object().SetActive(active);
}

engine::Ref<toolkit::SwipeableGallery> GalleryOf(Transform imageBlock) {
    Transform holder = Descend(imageBlock, {0, 0});
    return holder ? holder.object().GetComponent<toolkit::SwipeableGallery>() : engine::Ref<toolkit::SwipeableGallery>();
}

}  // namespace

// Null when no content is set or it is of another type; Init and OnUpdateGallery then touch no
// block.
std::shared_ptr<ProductsContent> HomeFiller::Content() const {
    return std::dynamic_pointer_cast<ProductsContent>(_remoteContent);
}

void HomeFiller::Init() {
    Log::Message("HomeFiller Init");
    auto content = Content();
    if (!content) return;
    // Only whole pairs are used: 5 image blocks and 4 text blocks give 4 slots.
    const std::size_t slots = std::min(_imageBlocks.size(), _textBlocks.size());
    for (std::size_t i = 0; i < slots; ++i) {
        Transform image = _imageBlocks[i];
        Transform text = _textBlocks[i];
        if (i >= content->Promos.size()) {
            SetActive(image, false);
            SetActive(text, false);
            continue;
        }
        const PromoBlockContent& promo = content->Promos[i];
        SetActive(image, true);
        SetActive(text, true);
        SetLabel(Descend(text, {0, 0}), promo.Heading);
        SetLabel(Descend(text, {1, 0}), promo.Paragraph);
        AddExistingLinks(Descend(text, {1, 0}).object(), promo.Paragraph);

        Transform plain = Descend(text, {2});
        Transform withIcon = Descend(text, {3});
        Transform shown = plain;
        // The icon data chooses between the two buttons a text block carries, child 2 without an
        // icon and child 3 with one. Each branch sets both active states, so a slot comes out
        // right whichever button was visible before.
        if (promo.ButtonIconData) {
            SetActive(plain, false);
            SetActive(withIcon, true);
            SetLabel(Descend(withIcon, {1}), promo.ButtonName);
            if (Transform icon = Descend(withIcon, {0})) {
                // ImageData::SetTexture names a texture after its ImgPath, so using the same path
                // as the key lets OnUpdate get from the texture back to this icon.
                icon.object().SetName(promo.ButtonIconData->ImgPath);
                _buttons[promo.ButtonIconData->ImgPath] = icon.object();
            }
            promo.ButtonIconData->OnUpdate.Add(
                [this](const std::shared_ptr<engine::Texture>& texture) { OnUpdate(texture); }, this);
            shown = withIcon;
        } else {
            SetActive(withIcon, false);
            SetActive(plain, true);
            SetLabel(Descend(plain, {0}), promo.ButtonName);
        }
        SetUpButton(shown, promo.ButtonClickUrl);

        for (const auto& picture : promo.Gallery) {
            // A null entry can never report its arrival, so counting it would keep the galleries
            // waiting forever.
            if (!picture) continue;
            ++_galleryImageCount;
            picture->OnUpdate.Add([this](const std::shared_ptr<engine::Texture>& texture) { OnUpdateGallery(texture); },
                                  this);
        }
    }
}

// Can be called again for the same button: old links are cleared and the former click listener is
// removed before the new one is added, so one tap does not act twice.
void HomeFiller::SetUpButton(Transform button, const std::string& url) {
    if (!button) return;
    _buttons2[url] = button.object();
    if (auto opener = button.object().GetComponent<toolkit::LinkOpener>()) {
        opener->ClearLinks();
        // The address comes from the server: a button whose address may not be opened opens nothing.
        if (engine::Links::IsAllowedScheme(url)) opener->AddLink(url);
        else Log::Warning("A content button with an address that is not allowed opens nothing");
    }
    auto clickable = button.object().GetComponent<engine::Button>();
    if (!clickable) return;
    // The first visit creates an empty token. Holding a reference to the map entry lets the new
    // token be stored in the same place below.
    auto& token = clickTokens_[button.object().InstanceId()];
    if (token) clickable->OnClick().RemoveListener(token);
    engine::Ref<HomeFiller> self(this);
    // The address is captured by value because the parameter's reference may not last until the
    // click. The Ref to the filler is tested before it is used.
    token = clickable->OnClick().AddListener([self, url] {
        if (!self) return;
        Log::Message("--------------------------- " + url);
        // Tested again here because the listener is attached even when the address was refused
        // above.
        if (!engine::Links::IsAllowedScheme(url)) return;
        auto found = self->_buttons2.find(url);
        if (found == self->_buttons2.end() || !found->second) return;
        if (auto opener = found->second.GetComponent<toolkit::LinkOpener>()) opener->OnButtonClick(url);
    });
}

void HomeFiller::OnUpdate(const std::shared_ptr<engine::Texture>& texture) {
    // A null texture has no name to look up, so the icon stays as it is.
    if (!texture) return;
    Log::Message("HomeFiller button icon OnUpdate " + texture->Name());
    auto found = _buttons.find(texture->Name());
    if (found == _buttons.end() || !found->second) return;
    ShowPicture(found->second.GetComponent<engine::UiImage>(), texture);
}

void HomeFiller::OnUpdateGallery(const std::shared_ptr<engine::Texture>& texture) {
    // Counts a null texture too, so that one missing picture does not hold back the others. With 3
    // pictures expected, the first two calls leave 2 and 1 and return, and the third leaves 0 and
    // fills the galleries.
    --_galleryImageCount;
    Log::Message("HomeFiller gallery image OnUpdate " + (texture ? texture->Name() : std::string()));
    if (_galleryImageCount > 0) return;
    auto content = Content();
    if (!content) return;
    for (std::size_t i = 0; i < _imageBlocks.size() && i < content->Promos.size(); ++i) {
        Transform block = _imageBlocks[i];
        if (!block || !block.object().ActiveSelf()) continue;
        if (auto gallery = GalleryOf(block)) gallery->SetContent(content->Promos[i].GetGalleryContent());
    }
}

}  // namespace services
