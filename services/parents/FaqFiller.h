#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "services/parents/PageFiller.h"

namespace services {

class FaqContent;

// The questions page: first the built-in questions of the build's store, so the page is
// never empty offline, then the remote ones once they arrive.
class FaqFiller : public PageFiller {
    ENGINE_REFLECT(FaqFiller);

public:
    std::shared_ptr<FaqContent> _offlineAmazon;
    std::shared_ptr<FaqContent> _offlineAndroid;
    std::shared_ptr<FaqContent> _offlineIOS;
    engine::Transform _firstDropDown;

    void OnCreate() override;
    void Init() override;

private:
    void Fill(const FaqContent& content);
};

}  // namespace services
