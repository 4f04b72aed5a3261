/*
 * Finds a language's reminder texts by a scan through the table, and registers the table and its
 * records for reflection under field names that partly differ from the members'.
 */
#include "services/notifications/NotificationLocalizedTexts.h"

#include "engine/scene/Reflection.h"

namespace services {

const NotificationLocalizedTexts::Record* NotificationLocalizedTexts::Find(const std::string& language) const {
    // The match is exact, case included, and the first of duplicate records wins. The pointer
    // returned leads into textsByLanguage, so changing that vector can invalidate it.
    for (const Record& record : textsByLanguage)
        if (record.language == language) return &record;
    return nullptr;
}

ENGINE_REGISTER(NotificationLocalizedTexts::Record, "Services.NotificationLocalizedTexts.Record") {
    t.Field("language", &NotificationLocalizedTexts::Record::language);
    t.Field("instant-message", &NotificationLocalizedTexts::Record::instantMessage);
    t.Field("later-message", &NotificationLocalizedTexts::Record::laterMessage);
}

ENGINE_REGISTER(NotificationLocalizedTexts, "Services.NotificationLocalizedTexts") {
    t.Field("textsByLanguage", &NotificationLocalizedTexts::textsByLanguage);
}

}  // namespace services
