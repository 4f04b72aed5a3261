/*
 * Asks the toolkit's internet manager afresh on each call, keeping no result.
 */
#include "frame/services/ConnectionStatus.h"

#include "toolkit/platform/InternetManager.h"

namespace frame {

bool ConnectionStatus::IsInternetAvailable() const { return toolkit::InternetManager::IsInternetWorking(); }

}  // namespace frame
