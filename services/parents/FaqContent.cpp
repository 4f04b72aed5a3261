/*
 * Turns the questions of the remote data into the page's list of headings and paragraphs, reusing
 * the entries it already has, and then announces the change through OnUpdate.
 */
#include "services/parents/FaqContent.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "services/parents/ForParentsData.h"

namespace services {

ENGINE_REGISTER(DropDownContent, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.DropDownContent") {
    t.Field("Heading", &DropDownContent::Heading);
    t.Field("Paragraph", &DropDownContent::Paragraph);
}

ENGINE_REGISTER(FaqContent, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.FaqContent") {
    t.Field("DropDowns", &FaqContent::DropDowns);
}

void DropDownContent::SetContent(const std::string& heading, const std::string& paragraph) {
    Heading = heading;
    Paragraph = paragraph;
}

void FaqContent::SetPageContent(const ForParentsData& data) {
    // The list ends up as long as the data: five entries with three questions are cut to three,
    // while two entries with four questions grow by one at indexes 2 and 3.
    if (DropDowns.size() > data.FaqData.size()) DropDowns.resize(data.FaqData.size());
    for (std::size_t i = 0; i < data.FaqData.size(); ++i) {
        if (DropDowns.size() == i) DropDowns.emplace_back();
        DropDowns[i].SetContent(data.FaqData[i].Question, data.FaqData[i].Answer);
        if (DropDowns[i].Heading.empty()) engine::Log::Error("DropDown[" + std::to_string(i) + "] has came empty!");
    }
    // Sent after the loop, so listeners read a complete list.
    OnUpdate.Invoke();
}

}  // namespace services
