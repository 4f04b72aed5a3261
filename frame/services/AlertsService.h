#pragma once
#include <string>

#include "frame/bootstrap/AlertsLocalization.h"
#include "frame/services/IAlertsService.h"

namespace frame {

class AlertsService : public IAlertsService {
public:
    explicit AlertsService(const AlertsLocalization& texts);

    void ShowNoInternetAlert() override;
    // A native dialog with the two texts and one "OK" button that only closes it.
    static void ShowOkAlert(const std::string& title, const std::string& message);

private:
    std::string _titleNoInternet;
    std::string _messageNoInternet;
};

}  // namespace frame
