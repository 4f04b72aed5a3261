/*
 * A shared string whose storage and change notices come from ValueVariable.
 */
#pragma once
#include <string>
#include "toolkit/variables/Variable.h"

namespace toolkit {

class StringVariable : public ValueVariable<std::string, StringVariable> {
    ENGINE_REFLECT(StringVariable);
};

}  // namespace toolkit
