/*
 * Lets a label open its own links and dims the pressed one by editing the label's text. Pressing
 * inserts _alphaTag before the link's text, and lifting or leaving strips it again; a click passes
 * the link id to the base class, whose guard applies.
 */
#include "toolkit/links/LinkOpenerRichText.h"

#include "engine/device/DeviceProfile.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Label.h"

namespace toolkit {

ENGINE_REGISTER(LinkOpenerRichText, "WKToolkitUtilities.WKToolkitUtilities.AppUtils.Engine.LinkOpenerRichText") {
    t.Base<LinkOpener>();
    t.Field("_alphaTag", &LinkOpenerRichText::_alphaTag);
}

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // An empty search text matches at every position, so with an empty replacement the loop would
    // never end.
    if (from.empty()) return text;
    // The search resumes behind the inserted text. Dimming turns ">Terms" into
    // "><alpha=#BB>Terms", which contains ">Terms" again, so resuming at the same place would loop
    // for ever.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

void LinkOpenerRichText::Start() {
    // The maker's pages of an Amazon build live under the other top-level domain.
    if (engine::DeviceProfile::Get().store != engine::Store::Amazon) return;
    if (auto label = GetComponent<engine::Label>()) label->SetText(ReplaceAll(label->Text(), ".net", ".com"));
}

void LinkOpenerRichText::OnPointerClick(const engine::PointerEvent& e) {
    auto label = GetComponent<engine::Label>();
    if (!label) return;
    if (auto link = label->LinkAt(e.position)) StartOpenUrl(link->id);
}

void LinkOpenerRichText::OnPointerDown(const engine::PointerEvent& e) {
    auto label = GetComponent<engine::Label>();
    if (!label) return;
    auto link = label->LinkAt(e.position);
    if (!link || link->text.empty()) return;
    label->SetText(ReplaceAll(label->Text(), ">" + link->text, ">" + _alphaTag + link->text));
}

void LinkOpenerRichText::OnPointerUp(const engine::PointerEvent&) { RestoreLinks(); }

void LinkOpenerRichText::OnPointerEnter(const engine::PointerEvent&) {}

void LinkOpenerRichText::OnPointerExit(const engine::PointerEvent&) { RestoreLinks(); }

void LinkOpenerRichText::RestoreLinks() {
    auto label = GetComponent<engine::Label>();
    // Strips every copy of the tag without knowing which link was pressed, so the label's own text
    // must not use the same tag.
    if (label) label->SetText(ReplaceAll(label->Text(), _alphaTag, ""));
}

}  // namespace toolkit
