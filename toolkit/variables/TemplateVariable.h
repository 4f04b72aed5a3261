/*
 * A shared template reference whose storage and change notices come from ValueVariable.
 */
#pragma once
#include "engine/scene/TemplateRef.h"
#include "toolkit/variables/Variable.h"

namespace toolkit {

class TemplateVariable : public ValueVariable<engine::TemplateRef, TemplateVariable> {
    ENGINE_REFLECT(TemplateVariable);
};

}  // namespace toolkit
