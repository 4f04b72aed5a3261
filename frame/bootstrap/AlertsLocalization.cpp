/*
 * Registers the struct and its two strings with reflection, so a template can set them by field
 * name.
 */
#include "frame/bootstrap/AlertsLocalization.h"

#include "engine/scene/Reflection.h"

namespace frame {

ENGINE_REGISTER(AlertsLocalization, "WendaKolp.Structure.AlertsLocalization") {
    t.Field("titleNoInternet", &AlertsLocalization::titleNoInternet);
    t.Field("messageNoInternet", &AlertsLocalization::messageNoInternet);
}

}  // namespace frame
