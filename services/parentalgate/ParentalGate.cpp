#include "services/parentalgate/ParentalGate.h"

#include "engine/scene/Reflection.h"

namespace services {

ENGINE_REGISTER(ParentalGate, "Services.ParentalGate") {}

}  // namespace services
