#pragma once
#include "engine/core/Event.h"
#include "engine/scene/DataAsset.h"

namespace services {

struct ForParentsData;

// A page's share of the parents' content, kept for the run and shared by every visit.
class IParentalContent : public engine::DataAsset {
public:
    virtual void SetPageContent(const ForParentsData& data) = 0;

    // Raised once the page's content changed; the page's filler shows it then.
    engine::Event<> OnUpdate;
};

}  // namespace services
