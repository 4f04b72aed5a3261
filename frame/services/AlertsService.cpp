/*
 * Shows the no-internet dialog from two localization keys copied at construction.
 */
#include "frame/services/AlertsService.h"

#include "engine/device/AlertDialog.h"
#include "engine/locale/Localization.h"

namespace frame {

AlertsService::AlertsService(const AlertsLocalization& texts)
    : _titleNoInternet(texts.titleNoInternet), _messageNoInternet(texts.messageNoInternet) {}

void AlertsService::ShowNoInternetAlert() {
    // The keys are turned into text on each call, so the alert follows the language in use when it
    // appears.
    ShowOkAlert(engine::Localization::Get(_titleNoInternet), engine::Localization::Get(_messageNoInternet));
}

void AlertsService::ShowOkAlert(const std::string& title, const std::string& message) {
    engine::AlertDialog::Show(title, message, {"OK"});
}

}  // namespace frame
