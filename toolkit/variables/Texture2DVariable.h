#pragma once
#include <memory>

#include "engine/render/Texture.h"
#include "toolkit/variables/Variable.h"

namespace toolkit {

// Set from code only: pictures have no authored form in data assets here.
class Texture2DVariable : public ValueVariable<std::shared_ptr<engine::Texture>, Texture2DVariable> {
    ENGINE_REFLECT(Texture2DVariable);
};

}  // namespace toolkit
