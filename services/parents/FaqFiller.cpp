/*
 * Writes questions and answers into the drop-downs already placed under the page, creating none.
 * OnCreate fills them from the content chosen for the platform, and Init fills the same places
 * again from the remote content.
 */
#include "services/parents/FaqFiller.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Label.h"
#include "services/parents/FaqContent.h"
#include "toolkit/platform/Utils.h"

namespace services {

using engine::Transform;

ENGINE_REGISTER(FaqFiller, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.FaqFiller") {
    t.Base<PageFiller>();
    t.Field("_offlineAmazon", &FaqFiller::_offlineAmazon);
    t.Field("_offlineAndroid", &FaqFiller::_offlineAndroid);
    t.Field("_offlineIOS", &FaqFiller::_offlineIOS);
    t.Field("_firstDropDown", &FaqFiller::_firstDropDown);
}

namespace {

// Follows child indexes downwards, so {1, 0} means the first child of the second child. A missing
// step gives an empty reference, and the caller then skips that text.
engine::Ref<engine::Label> LabelAt(Transform from, std::initializer_list<int> path) {
    for (int index : path) {
        if (!from || index >= from.ChildCount()) return {};
        from = from.GetChild(index);
    }
    return from ? from.object().GetComponent<engine::Label>() : engine::Ref<engine::Label>();
}

}  // namespace

void FaqFiller::OnCreate() {
    std::shared_ptr<FaqContent> builtIn;
    switch (toolkit::Utils::GetPlatform()) {
        case toolkit::AppPlatform::IOS: builtIn = _offlineIOS; break;
        case toolkit::AppPlatform::Android: builtIn = _offlineAndroid; break;
        case toolkit::AppPlatform::Amazon: builtIn = _offlineAmazon; break;
        default: builtIn = std::dynamic_pointer_cast<FaqContent>(_remoteContent); break;
    }
    // Filled before the base class runs its own creation step, so these texts cannot overwrite any
    // that step puts in.
    if (builtIn) Fill(*builtIn);
    PageFiller::OnCreate();
}

void FaqFiller::Init() {
    if (auto content = std::dynamic_pointer_cast<FaqContent>(_remoteContent)) Fill(*content);
}

void FaqFiller::Fill(const FaqContent& content) {
    engine::Log::Message("FaqFiller Init");
    const int count = transform().ChildCount();
    std::size_t q = 0;
    // The last child is left out of the loop and keeps its state. With children title, A, B, C,
    // footer, A as the first drop-down and two questions, the title is passed over, A and B are
    // filled, C is hidden and the footer stays untouched.
    for (int i = 0; i + 1 < count; ++i) {
        Transform child = transform().GetChild(i);
        if (q >= content.DropDowns.size()) {
            child.object().SetActive(false);
            continue;
        }
        if (q == 0 && child != _firstDropDown) continue;
        if (auto question = LabelAt(child, {0, 0, 0, 0})) question->SetText(content.DropDowns[q].Heading);
        if (auto answer = LabelAt(child, {1, 0})) {
            answer->SetText(content.DropDowns[q].Paragraph);
            AddExistingLinks(answer->object(), content.DropDowns[q].Paragraph);
        }
        // Advances per filled drop-down, not per child, which keeps questions aligned when other
        // children come first.
        ++q;
    }
}

}  // namespace services
