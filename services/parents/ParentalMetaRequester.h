#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace services {

// Asks, once the scene starts, for the document naming the current parents' content, through
// the web requester on its own object. Without an authored address the app's parents' content
// server is used.
class ParentalMetaRequester : public engine::Component {
    ENGINE_REFLECT(ParentalMetaRequester);

public:
    std::string _url;
    std::string _fileName;

    void Start() override;

    std::string MetaUrl() const;
};

}  // namespace services
