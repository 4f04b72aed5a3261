#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Routine.h"
#include "engine/ui/UiImage.h"

namespace frame {

// The one kept full-screen fade canvas over every scene: transition sound, touch block, fades
// of a plain-coloured image, and scene loads behind the fade. It remembers the scene that was
// active when the last load through it began.
class SceneTransition : public engine::Component {
    ENGINE_REFLECT(SceneTransition);

public:
    enum class OriginColorToFade { Black = 0, White = 1, Custom = 2 };

    static constexpr const char* kTemplatePath = "SceneTransitionCanvas";
    static constexpr const char* kObjectName = "[Scene Transition Controller]";
    static constexpr const char* kSoundName = "scene_transition";
    static constexpr int kSortingOrder = 9999;

    // The current instance; made from the template on first use and after it was destroyed.
    static engine::Ref<SceneTransition> _instance();

    // Both carry the target alpha of the fade.
    engine::Event<float> FadeStarted;
    engine::Event<float> FadeEnded;

    engine::Color originColor = engine::Color::Clear();
    OriginColorToFade originColorToFade = OriginColorToFade::Black;
    std::string previouSceneName;

    // The image of the child "Image", looked up on every use; none when missing.
    engine::Ref<engine::UiImage> imageForTransition() const;

    void PlayTransitionSound();
    // True makes the fade image catch every touch on the screen.
    void SetRaycastTarget(bool state);
    // The colour (white when none) with alpha 0; a given colour's alpha is ignored.
    void SetTransitionImageColor(std::optional<engine::Color> color = std::nullopt);
    void SetPreviousSceneName();
    // Single-mode load at the end of this frame.
    void LoadScene(const std::string& nameOfScene);

    // Step routines for Routines::Start: the alpha tweens to `to` over duration x 0.5 s; the
    // step ends one frame and duration x 0.5 s after it began.
    engine::Routine Fade(float to, float duration);
    engine::Routine FadeIn(float duration) { return Fade(1, duration); }
    engine::Routine FadeOut(float duration) { return Fade(0, duration); }

    // Ready-made loads with fades, started by their callers.
    void LoadSceneWithTransition(const std::string& name, bool transparent, float duration,
                                 std::optional<engine::Color> color = std::nullopt);
    engine::Routine LoadSceneAsyncWithTransition(std::string name, float duration,
                                                 std::optional<engine::Color> color = std::nullopt);
    engine::Routine LoadSceneAsync(std::string name, float duration);
    // The same around an additive load or the unload of a loaded scene; the action runs once
    // the screen is given back.
    engine::Routine LoadAdditiveSceneAsyncWithTransition(std::string name, float duration,
                                                         std::optional<engine::Color> color = std::nullopt,
                                                         std::function<void()> action = nullptr);
    engine::Routine UnloadAdditiveSceneAsyncWithTransition(std::string name, float duration,
                                                           std::optional<engine::Color> color = std::nullopt,
                                                           std::function<void()> action = nullptr);
    engine::Routine LoadAdditiveSceneAsync(std::string name, float duration);
    // A scene that is not loaded is logged and nothing is unloaded; the fade still comes back.
    engine::Routine UnloadSceneAsync(std::string name, float duration);
    // Blocks touches, fades to opaque in 0.5 s, holds, fades back in 0.5 s, then unblocks.
    engine::Routine TransitionFadeInOut();

    void OnCreate() override;
    void Start() override;

private:
    // The first steps of every ready-made load: sound, block, the image's colour.
    void BeginTransition(std::optional<engine::Color> color);
    // Fades in over half the duration, then runs second on this kept canvas.
    engine::Routine BehindFade(engine::Routine second, float duration, std::optional<engine::Color> color,
                               std::function<void()> action);

    std::shared_ptr<engine::AudioClip> _soundTransition;
};

}  // namespace frame
