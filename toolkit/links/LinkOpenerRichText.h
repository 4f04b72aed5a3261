#pragma once
#include <string>

#include "engine/scene/Reflect.h"
#include "engine/ui/EventHandlers.h"
#include "toolkit/links/LinkOpener.h"

namespace engine { class Label; }

namespace toolkit {

// A LinkOpener for the rich-text label on its own object: a tap on a link region opens that
// region's link id, and the pressed link is dimmed until the finger lifts or leaves.
class LinkOpenerRichText : public LinkOpener,
                           public engine::IPointerClickHandler,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerExitHandler {
    ENGINE_REFLECT(LinkOpenerRichText);

public:
    void Start() override;

    void OnPointerClick(const engine::PointerEvent& e) override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnPointerEnter(const engine::PointerEvent& e) override;
    void OnPointerExit(const engine::PointerEvent& e) override;

private:
    void RestoreLinks();

    // 187 of 255: the pressed link shows at about 73 % opacity.
    std::string _alphaTag = "<alpha=#BB>";
};

}  // namespace toolkit
