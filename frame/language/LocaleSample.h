#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"

namespace frame {

// A test bench for Locale: a button stores a short code and shows that language's picture.
class LocaleSample : public engine::Component {
    ENGINE_REFLECT(LocaleSample);

public:
    static constexpr const char* kPictureName = "parental_gate_title";

    engine::Ref<engine::UiImage> tempImage;

    void OnButtonPressed(std::string code);
};

}  // namespace frame
