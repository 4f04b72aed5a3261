#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace frame {

// The quit popup's question, in the current language, on the Label of its object.
class QuitGameTitle : public engine::Component {
    ENGINE_REFLECT(QuitGameTitle);

public:
    std::string fontGeneral;
    std::string fontThai;

    // Language code to question. The right-to-left texts are kept in display order as stored.
    static const std::vector<std::pair<std::string, std::string>>& quitGameLocalization();
    // The entry for the current language's code, or the "en" entry.
    static std::string GetDefaultLanguageQuitTitle();

    void Start() override;
};

}  // namespace frame
