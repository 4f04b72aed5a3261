#pragma once
#include <string>
#include <vector>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

namespace services {

// The reminders' texts per lower-case language name (assets/data/NotificationLocalizedTexts.json).
class NotificationLocalizedTexts : public engine::DataAsset {
    ENGINE_REFLECT(NotificationLocalizedTexts);

public:
    static constexpr const char* kAssetPath = "NotificationLocalizedTexts";

    struct Record {
        ENGINE_REFLECT(Record);

        std::string language;
        std::string instantMessage;  // the first reminder
        std::string laterMessage;    // the second
    };

    std::vector<Record> textsByLanguage;

    // The record of that language, or none.
    const Record* Find(const std::string& language) const;
};

}  // namespace services
