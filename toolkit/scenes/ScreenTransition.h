#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Routine.h"
#include "engine/ui/UiImage.h"

namespace toolkit {

// The toolkit's own kept full-screen fade canvas ("blinds"), drawn above everything, even the
// application's scene transition canvas. Scenes may wire it; the application does not drive it.
class ScreenTransition : public engine::Component {
    ENGINE_REFLECT(ScreenTransition);

public:
    enum class OriginColorToFade { Black = 0, White = 1, Custom = 2 };

    static constexpr const char* kTemplatePath = "ScreenTransitionCanvas";
    static constexpr const char* kObjectName = "[=ScreenTransition= Controller]";
    static constexpr int kSortingOrder = 30000;

    // The kept canvas; made from the template when there is none.
    static engine::Ref<ScreenTransition> Instance();

    // After a fade to opaque, fade back without being asked.
    static bool AutoMode();
    static void AutoMode(bool autoMode);
    void SetMode(bool autoMode) { AutoMode(autoMode); }

    // Raised when the screen has become opaque.
    static engine::Event<>& OnFadeOut();

    engine::Color originColor = engine::Color::Clear();
    OriginColorToFade originColorToFade = OriginColorToFade::Black;

    // The image of the child "Image"; none when missing.
    engine::Ref<engine::UiImage> ImageForTransition() const;

    // Start the blinds as step routines on this canvas. A new one replaces a running one, so an
    // old fade never lets touches through or hides the screen in the middle of a newer one.
    void StartShowBlinds(float duration = 1) { StartShowBlinds(duration, std::nullopt); }
    void StartShowBlinds(float duration, std::optional<engine::Color> transitionColor);
    void StartHideBlinds(float duration = 1);

    // To opaque over duration / 2, then OnFadeOut (and, in auto mode, the way back).
    engine::Routine ShowBlinds(float duration, std::optional<engine::Color> transitionColor);
    // To clear over duration / 2, then touches go through again.
    engine::Routine HideBlinds(float duration);

    // True makes the image catch every touch (and so block everything below).
    void SetEnabled(bool enabled);
    void ForceToHide();

    void Start() override;

private:
    void StartBlinds(engine::Routine routine);
    void FadeTo(float alpha, float duration);

    engine::RoutineHandle _blinds;
};

}  // namespace toolkit
