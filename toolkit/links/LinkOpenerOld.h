#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Routine.h"
#include "engine/ui/EventHandlers.h"
#include "frame/audio/CommonAudioClips.h"

namespace toolkit {

// The older opener of a rich-text label: knows the maker's privacy and terms pages and the
// feedback mail, plays the shared click on every request and holds a 1 s guard.
class LinkOpenerOld : public engine::Component, public engine::IPointerClickHandler {
    ENGINE_REFLECT(LinkOpenerOld);

public:
    bool canOpenUrl = true;
    std::shared_ptr<frame::CommonAudioClips> _commonAudioClips;

    // A guard whose routine died with a deactivation is freed, so the links work again.
    void OnEnable() override;
    void OnPointerClick(const engine::PointerEvent& e) override;
    void OnLinkPressed(const std::string& urlID);

private:
    engine::Routine OpenUrl(std::string urlID);
    void StartOpen(const std::string& urlID);
    void PlayClick() const;

    engine::RoutineHandle guard_;
};

}  // namespace toolkit
