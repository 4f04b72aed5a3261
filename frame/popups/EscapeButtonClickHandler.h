#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"

namespace frame {

// The one process-long reader of the back key. It raises OnBackButtonClicked at most once per
// FrameDelta seconds, and only while an interface event system is enabled.
class EscapeButtonClickHandler : public engine::Component {
    ENGINE_REFLECT(EscapeButtonClickHandler);

public:
    static constexpr float FrameDelta = 0.6f;

    // Handlers run in subscription order.
    static engine::Event<>& OnBackButtonClicked();
    // The owner key stands for "same target and method": Unsubscribe(owner) removes the latest
    // handler added for it.
    static engine::EventToken Subscribe(std::function<void()> action, const void* owner);
    static void Unsubscribe(const void* owner);
    static void Unsubscribe(engine::EventToken token);

    static engine::Ref<EscapeButtonClickHandler> _instance();
    static float _frameCounter();

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace frame
