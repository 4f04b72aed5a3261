#pragma once
#include <string>
#include <vector>

#include "engine/scene/Reflect.h"
#include "services/parents/IParentalContent.h"

namespace services {

// One question and its answer.
class DropDownContent {
    ENGINE_REFLECT(DropDownContent);

public:
    std::string Heading;
    std::string Paragraph;

    void SetContent(const std::string& heading, const std::string& paragraph);
};

// The questions page; authored assets hold the built-in questions per store.
class FaqContent : public IParentalContent {
    ENGINE_REFLECT(FaqContent);

public:
    std::vector<DropDownContent> DropDowns;

    void SetPageContent(const ForParentsData& data) override;
};

}  // namespace services
