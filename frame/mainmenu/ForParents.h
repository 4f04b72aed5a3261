/*
 * Declares the button component and the constants its click path uses. The public click handler
 * and the private gate handler are two halves of one path, with the gate's answer between them.
 */
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/device/Analytics.h"
#include "engine/scene/Reflect.h"

namespace frame {

// The parents' button: behind the math gate it opens the parents' area.
class ForParents : public engine::Component {
    ENGINE_REFLECT(ForParents);

public:
    static constexpr const char* kButtonId = "btn_for_parents";
    static constexpr const char* kSceneName = "ForParents";
    static constexpr float kTransitionSeconds = 1.0f;

    void OnClick();
    void SendEventButtonCliced();

    void Start() override;
    void OnDestroy() override;

private:
    static std::vector<engine::AnalyticsParameter> GateParameters();
    void OnGatePassed();

    // Stays 0 until Start finds a button to listen to.
    engine::EventToken _clickToken = 0;
};

}  // namespace frame
