#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace services {

// The more-apps button: slides in with the top app's icon and the badge once the shelf data is
// ready; a press opens the parental gate and, past it, the more-apps scene.
class ShelfCanvasController : public engine::Component {
    ENGINE_REFLECT(ShelfCanvasController);

public:
    static constexpr const char* kShelfScene = "ShelfScene";
    static constexpr float kCheckSeconds = 3.0f;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr const char* kBadgeClip = "badge";

    static inline engine::Ref<ShelfCanvasController> instance;
    // Raised in this order by a press, the gate's opening and its success.
    static engine::Event<>& OnShelfButtonClicked();
    static engine::Event<>& OnShelfParentalGateOpened();
    static engine::Event<>& OnShelfParentalGatePassed();

    engine::Ref<engine::RectTransform> shelfButtonRectTransform;
    engine::Ref<engine::UiImage> image;
    engine::Ref<engine::UiImage> badge;
    bool badgeShown = false;
    bool isHidden = false;
    // The slide-in waiting to start, if any.
    engine::CancellationTokenSource showShelf;

    void Start() override;
    void Update() override;

    virtual void CheckForShelf();
    virtual void ChangeSceneWithTransition(const std::string& sceneName);
    void OnShelfButtonPressed();
    void TryShowShelf() { CheckForShelf(); }
    void ShowShelfSilently();
    void HideShelf();

private:
    void SlideTo(float y, float delay);
    engine::Task<> SlideIn(engine::CancellationToken token);

    float _timer = kCheckSeconds;
};

}  // namespace services
