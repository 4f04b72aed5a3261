/*
 * Registers the texture asset with its base alone, leaving _value out of reflection.
 */
#include "toolkit/variables/Texture2DVariable.h"

#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(Texture2DVariable, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Variables.Texture2DVariable") {
    t.Base<Variable>();
}

}  // namespace toolkit
