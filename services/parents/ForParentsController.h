#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "services/parents/ForParentsSettings.h"
#include "services/parents/MenuItemAdjuster.h"
#include "services/parents/PageData.h"

namespace engine {
class BoxLayoutGroup;
class LayoutElement;
class RectTransform;
}  // namespace engine
namespace toolkit { class Preloader; }

namespace services {

// The parents' area scene: makes a page and a menu entry for every page that is not hidden,
// shows one page at a time, arranges menu and pages for the way the screen is held, and
// leaves for the scene that opened the area.
class ForParentsController : public engine::Component {
    ENGINE_REFLECT(ForParentsController);

public:
    static constexpr float kBackFadeSeconds = 1.0f;
    static constexpr float kHorizontalRightPadding = 32;

    std::shared_ptr<ForParentsSettings> _settings;
    bool _useDefaultSettings = false;
    engine::Object _canvas;
    engine::Ref<engine::LayoutElement> _menu;
    engine::Transform _menuItemsContainer;
    engine::Transform _pagesContainer;
    engine::Ref<engine::RectTransform> _viewport;
    engine::Ref<toolkit::Preloader> _preloader;
    engine::TemplateRef _menuItemTemplate;
    std::vector<std::shared_ptr<PageData>> _pagesData;
    engine::Ref<MenuItemAdjuster> _activeItem;

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    void Init();
    void ShowPage(engine::Ref<MenuItemAdjuster> item);
    void OnBackButtonClick();
    void OnSystemBackButtonClick();
    void UpdateLayout();
    void SetVerticalCanvas();
    void SetHorizontalCanvas();
    void HidePreloader();

private:
    void ClearPlaceholders();
    void CreatePages();
    // The canvas's row-or-column layout, turned to the axis asked for (added when missing).
    engine::Ref<engine::BoxLayoutGroup> UseLayout(bool vertical);

    bool _leaving = false;
};

}  // namespace services
