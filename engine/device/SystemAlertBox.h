#pragma once
#include "engine/device/AlertDialog.h"

namespace engine::detail {

// With a real window on screen, the desktop's own message box shows an alert that has no
// presenter and hands back the person's choice. False when there is no such window (headless
// runs, the dummy and offscreen video drivers): the alert then stays recorded and pending.
bool ShowSystemAlertBox(const Alert& alert);

}  // namespace engine::detail
