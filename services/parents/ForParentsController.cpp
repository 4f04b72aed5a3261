/*
 * Runs the parents' area: it builds the pages and their menu entries, switches between them,
 * arranges the canvas for the screen's shape and leads back to the previous scene. OnCreate
 * settles the settings first, because Init applies their orientation and passes them to the pages.
 * Menu taps arrive in ShowPage, which keeps _activeItem as the one open entry. Both back buttons
 * end in OnBackButtonClick, where _leaving blocks a second exit.
 */
#include "services/parents/ForParentsController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Routine.h"
#include "engine/ui/BoxLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "frame/popups/EscapeButtonClickHandler.h"
#include "frame/scenes/SceneTransition.h"
#include "services/parents/MenuAdjuster.h"
#include "services/parents/PageSetup.h"
#include "toolkit/animated/Preloader.h"
#include "toolkit/ui/SoundPlayer.h"

namespace services {

using engine::Object;
using engine::Ref;

ENGINE_REGISTER(ForParentsController, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.ForParentsController") {
    t.Field("_settings", &ForParentsController::_settings);
    t.Field("_useDefaultSettings", &ForParentsController::_useDefaultSettings);
    t.Field("_canvas", &ForParentsController::_canvas);
    t.Field("_menu", &ForParentsController::_menu);
    t.Field("_menuItemsContainer", &ForParentsController::_menuItemsContainer);
    t.Field("_pagesContainer", &ForParentsController::_pagesContainer);
    t.Field("_viewport", &ForParentsController::_viewport);
    t.Field("_preloader", &ForParentsController::_preloader);
    t.Field("_menuItemTemplate", &ForParentsController::_menuItemTemplate);
    t.Field("_pagesData", &ForParentsController::_pagesData);
    t.Method("OnBackButtonClick", &ForParentsController::OnBackButtonClick);
    t.Method("OnSystemBackButtonClick", &ForParentsController::OnSystemBackButtonClick);
    t.Method("UpdateLayout", &ForParentsController::UpdateLayout);
    t.Method("SetVerticalCanvas", &ForParentsController::SetVerticalCanvas);
    t.Method("SetHorizontalCanvas", &ForParentsController::SetHorizontalCanvas);
    t.Method("HidePreloader", &ForParentsController::HidePreloader);
}

void ForParentsController::OnCreate() {
    if (!_useDefaultSettings) {
        // A failed load keeps the settings assigned to the field, which may be null; later uses
        // test for that.
        if (auto loaded = engine::Assets::Load<ForParentsSettings>(ForParentsSettings::kResourceName)) _settings = loaded;
    }
    Init();
}

// Arranged once for the screen it opens on; later size changes come through the scene's
// size watcher, which lets the first report pass unheard.
void ForParentsController::Start() { UpdateLayout(); }

// The pointer is the key given to Subscribe in Init, so it must be the same one here for the
// handler to be found.
void ForParentsController::OnDestroy() { frame::EscapeButtonClickHandler::Unsubscribe(static_cast<const void*>(this)); }

void ForParentsController::Init() {
    Ref<ForParentsController> self = engine::RefTo(this);
    frame::EscapeButtonClickHandler::Subscribe([self] {
        if (self) self->OnSystemBackButtonClick();
    }, this);
    if (_settings) _settings->ApplyOrientation();
    else engine::Log::Warning("ForParentsController: no settings; the pages get none");
    // Init does not take the preloader down again; that is left to a call of HidePreloader.
    if (_preloader) _preloader->Show();
    ClearPlaceholders();
    CreatePages();
}

void ForParentsController::ClearPlaceholders() {
    // An empty pages container counts as nothing to clear, and the menu container is then left
    // alone too.
    if (!_pagesContainer || _pagesContainer.ChildCount() == 0) return;
    for (auto* container : {&_pagesContainer, &_menuItemsContainer}) {
        if (!*container) continue;
        auto children = container->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            // Off the parent at once, so the pages made next count from the first place.
            it->SetParent({}, false);
            Object::Destroy(it->object());
        }
    }
}

void ForParentsController::CreatePages() {
    Ref<MenuItemAdjuster> activeEntry;
    for (const auto& data : _pagesData) {
        // Without settings no page counts as hidden, so all entries that are not null are tried.
        if (!data || (_settings && _settings->IsHidden(data))) continue;
        Object page = data->Content.Instantiate(_pagesContainer, false);
        if (!page) {
            engine::Log::Error("ForParentsController: the page " + data->Name + " has no template at '" + data->Content.path + "'");
            continue;
        }
        // The page receives its settings before it is switched off and before its menu entry
        // exists.
        if (auto setup = page.GetComponent<PageSetup>()) setup->SetUpPage(_settings);
        else engine::Log::Warning("ForParentsController: the page " + data->Name + " has no page setup");
        page.SetActive(false);
        Object entryObject = _menuItemTemplate.Instantiate(_menuItemsContainer, false);
        // A page whose entry cannot be made stays in the container, inactive and without a way to
        // it from the menu.
        if (!entryObject) continue;
        entryObject.SetName(data->Name);
        auto entry = entryObject.GetComponent<MenuItemAdjuster>();
        if (!entry) continue;
        Ref<ForParentsController> self = engine::RefTo(this);
        // The entry holds its page and calls back with itself, so ShowPage needs no lookup from
        // entry to page.
        entry->Init(page, data->MenuIcon.Get(), [self](Ref<MenuItemAdjuster> item) {
            if (self) self->ShowPage(item);
        }, data->Name);
        // Just noted here and opened after the loop, when the whole menu has been built. Without
        // settings there is no first page, and the warning below is logged.
        if (_settings && data == _settings->ActivePage) activeEntry = entry;
    }
    if (activeEntry) ShowPage(activeEntry);
    else engine::Log::Warning("ForParentsController: the first page is not among the pages shown");
}

void ForParentsController::ShowPage(Ref<MenuItemAdjuster> item) {
    // Choosing the open page again does nothing, so its entry is neither reset nor activated
    // twice.
    if (!item || item == _activeItem) return;
    // The old entry is reset before the new one is activated; at the first call there is none to
    // reset.
    if (_activeItem) _activeItem->ResetItem();
    _activeItem = item;
    if (_menu) {
        if (auto menu = _menu->GetComponent<MenuAdjuster>()) menu->SwitchMenu();
    }
    item->Activate();
    // All pages share one scroll view, so it has to be pointed at the page now shown, or it would
    // go on scrolling the former one.
    if (_pagesContainer && item->Page) {
        if (auto scroll = _pagesContainer.object().GetComponent<engine::ScrollView>()) {
            scroll->SetContent(engine::RectTransform::Of(item->Page));
        }
    }
}

void ForParentsController::OnSystemBackButtonClick() {
    if (auto player = GetComponent<toolkit::SoundPlayer>()) player->PlayClickSound();
    OnBackButtonClick();
}

void ForParentsController::OnBackButtonClick() {
    // One way out: a second press while the fade runs would start a second load.
    if (_leaving) return;
    if (_settings) _settings->ResetOrientation();
    auto transition = frame::SceneTransition::_instance();
    // A missing transition and an unknown previous scene both give an empty name. Past the check
    // below, transition is therefore not null.
    const std::string previous = transition ? transition->previouSceneName : std::string();
    if (previous.empty()) {
        engine::Log::Message("ForParentsController: there is no previous scene to go back to");
        return;
    }
    // Set after the check for a previous scene, so a press that led nowhere does not block later
    // ones.
    _leaving = true;
    engine::Routines::Start(this, transition->LoadSceneAsyncWithTransition(previous, kBackFadeSeconds));
}

Ref<engine::BoxLayoutGroup> ForParentsController::UseLayout(bool vertical) {
    if (!_canvas) return {};
    auto layout = _canvas.GetComponent<engine::BoxLayoutGroup>();
    // A group is added just when the canvas has none; afterwards the same one is turned. Opened
    // upright, the canvas gets a vertical group, and a later sideways layout finds it and sets it
    // to horizontal.
    if (!layout) {
        if (vertical) layout = _canvas.AddComponent<engine::VerticalLayoutGroup>();
        else layout = _canvas.AddComponent<engine::HorizontalLayoutGroup>();
    }
    if (layout) layout->SetVertical(vertical);
    return layout;
}

void ForParentsController::UpdateLayout() {
    // A square screen, such as 1000 by 1000, counts as horizontal.
    if (engine::Screen::Width() < engine::Screen::Height()) SetVerticalCanvas();
    else SetHorizontalCanvas();
}

void ForParentsController::SetVerticalCanvas() {
    auto layout = UseLayout(true);
    if (layout) {
        layout->SetChildControl(true, true);
        layout->SetChildForceExpand(true, false);
        auto padding = layout->GetPadding();
        // Undoes the right padding of the horizontal layout; the other sides are read and written
        // back unchanged.
        padding.right = 0;
        layout->SetPadding(padding);
    }
    float top = 0;
    if (_menu) {
        if (auto menu = _menu->GetComponent<MenuAdjuster>()) top = menu->MenuTopHeight();
    }
    // Lowers the viewport's top edge by the menu's height to make room for it: a height of 120
    // gives an upper offset of -120. Without a menu the offset is 0.
    if (_viewport) _viewport->SetOffsetMax({_viewport->OffsetMax().x, -top});
}

void ForParentsController::SetHorizontalCanvas() {
    // Switched on whatever its state was, since this layout gives the menu a place beside the
    // pages.
    if (_menu) _menu->object().SetActive(true);
    auto layout = UseLayout(false);
    if (layout) {
        layout->SetChildControl(true, true);
        layout->SetChildForceExpand(false, true);
        auto padding = layout->GetPadding();
        padding.right = kHorizontalRightPadding;
        layout->SetPadding(padding);
    }
    // Takes back the top offset set by the vertical layout, or the viewport would keep a gap after
    // the screen turns.
    if (_viewport) _viewport->SetOffsetMax({_viewport->OffsetMax().x, 0});
}

void ForParentsController::HidePreloader() {
    if (_preloader) _preloader->Hide();
}

}  // namespace services
