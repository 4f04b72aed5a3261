/*
 * A shared bool whose storage and change notices come from ValueVariable.
 */
#pragma once

#include "toolkit/variables/Variable.h"

namespace toolkit {

class BoolVariable : public ValueVariable<bool, BoolVariable> {
    ENGINE_REFLECT(BoolVariable);
};

}  // namespace toolkit
