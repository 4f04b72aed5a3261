#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace services {

class ForParentsSettings;

// On the root of every page template of the parents' area: the page is handed the area's
// settings once, when the page is made.
class PageSetup : public engine::Component {
    ENGINE_REFLECT(PageSetup);

public:
    virtual void SetUpPage(std::shared_ptr<ForParentsSettings> settings);

protected:
    std::shared_ptr<ForParentsSettings> _settings;
};

}  // namespace services
