/*
 * Builds the more-apps scene in code and leaves it again. Start chooses a layout, adds the canvas
 * and close key if they are absent, and then LayOut makes the two containers that Fill hangs its
 * tiles in. The layout is fixed from then on, and both LayOut and Fill take their sizes from it.
 * The close key and the back key end in the same method, which reports the first app and returns
 * to the previous scene or the main menu.
 */
#include "services/moreapps/ShelfScene.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/render/Screen.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "frame/popups/EscapeButtonClickHandler.h"
#include "frame/scenes/SceneTransition.h"
#include "toolkit/platform/MyNativeBindings.h"
#include "toolkit/screen/EngineScreenUtils.h"
#include "services/moreapps/ShelfTile.h"
#include "services/ui/CodeBuiltUi.h"

namespace services {

using engine::Object;
using engine::Ref;
using engine::RectTransform;
using engine::Vector2;

namespace {

constexpr const char* kMainMenu = "MainMenu";

Ref<engine::Label> Text(engine::Transform parent, const std::string& name, Vector2 position, Vector2 size, int fontSize) {
    auto rect = Element(name, parent, position, size);
    return PlainLabel(rect->object(), fontSize);
}

// A picture of the shelf folder, or none when the file is missing.
std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
    if (name.empty()) return nullptr;
    const auto path = ShelfData::ShelfFolder() / name;
    if (!engine::Files::Exists(path)) return nullptr;
    auto texture = engine::Texture::Load(path);
    return texture ? engine::Sprite::Create(texture, Vector2{0.5f, 0.5f}) : nullptr;
}

}  // namespace

// The parent's name is asked first, as it marks the sideways phone design; without a parent the
// object's own name is used. Any other landscape screen counts as Wide, even a phone's, and so
// does a tablet held upright. What remains is a phone held upright or a square screen.
ShelfScene::Layout ShelfScene::ChooseLayout() const {
    engine::Transform parent = object().transform().Parent();
    const std::string& name = parent ? parent.object().Name() : object().Name();
    if (name == "Canvas_landscape_iphone") return Layout::PhoneLandscape;
    if (toolkit::EngineUtils::ScreenUtils::IsTablet() || engine::Screen::Width() > engine::Screen::Height()) return Layout::Wide;
    return Layout::PhonePortrait;
}

void ShelfScene::Start() {
    Object host = object();
    _layout = ChooseLayout();
    const bool portrait = _layout == Layout::PhonePortrait;
    // A canvas already on the object is kept with its own scaler settings; the layout's match
    // value is only given to one made here.
    if (!host.GetComponent<engine::Canvas>()) {
        host.AddComponent<engine::Canvas>();
        auto scaler = host.AddComponent<engine::CanvasScaler>();
        scaler->SetScaleMode(engine::ScaleMode::ScaleWithScreenSize);
        scaler->SetMatchWidthOrHeight(portrait ? 0.0f : 1.0f);
        host.AddComponent<engine::GraphicRaycaster>();
    }
    if (!closeBtn) {
        auto close = Element("Close", host.transform(), {-80, -80}, {110, 110});
        // Anchoring to the {1, 1} corner makes the offset of -80, -80 count from that corner,
        // whatever the screen size.
        close->SetAnchors({1, 1}, {1, 1});
        close->object().AddComponent<engine::UiImage>()->SetColor({0.9f, 0.94f, 1, 1});
        Text(close->transform(), "Text", {0, 0}, {110, 110}, 64)->SetText("X");
        closeBtn = close->object().AddComponent<engine::Button>();
    }
    // On a phone held upright the close key is doubled, for a thumb.
    if (portrait) {
        closeBtn->transform().SetLocalScale({2, 2, 1});
        // The offset grows with the scale, or the enlarged key would crowd the corner: a key made
        // above moves from -80, -80 to -160, -160 while its 110 units show as 220.
        if (auto rect = closeBtn->object().GetComponent<RectTransform>()) rect->SetAnchoredPosition(rect->AnchoredPosition() * 2.0f);
    }
    engine::Ref<ShelfScene> self = engine::RefTo(this);
    closeBtn->OnClick().AddListener([self] {
        if (auto* scene = self.Get()) scene->OnCloseButtonPresses();
    });
    // The this passed as the last argument is the key by which OnDisable and OnDestroy take the
    // handler off again.
    frame::EscapeButtonClickHandler::Subscribe([self] {
        if (auto* scene = self.Get()) scene->OnCloseButtonPresses();
    }, this);
    // Has to come before Fill, which uses _top and _grid as the parents of its tiles.
    LayOut(host.transform());
    shelfItems = ShelfData::apps;
    Fill();
}

// The featured tile and the grid of the others, for the screen at hand.
void ShelfScene::LayOut(engine::Transform host) {
    struct Grid { Vector2 position, size, cell, spacing; float left; int columns; };
    Grid grid;
    switch (_layout) {
        case Layout::PhoneLandscape:
            _top = Element("Featured", host, {-560, 0}, kTallTile)->transform();
            // Two cells of 507 and a gap of 24 make 1038, just inside the area's 1040.
            grid = {{360, 0}, {1040, 900}, kRowTile, {24, 13}, 0, 2};
            break;
        case Layout::Wide:
            _top = Element("Featured", host, {0, 300}, kWideBanner)->transform();
            // Here the left padding counts too: 25 + 507 + 24 + 507 = 1063, the full width of the
            // area.
            grid = {{-12, -240}, {1063, 560}, kRowTile, {24, 13}, 25, 2};
            break;
        case Layout::PhonePortrait:
            _top = Element("Featured", host, {0, 1000}, kTallTile)->transform();
            // A single column: 80 of padding and the 920 of kWideTile make up the 1000. Changing a
            // tile size means redoing these sums.
            grid = {{-40, -520}, {1000, 1800}, kWideTile, {24, 40}, 80, 1};
            break;
    }
    auto area = Element("AllGames", host, grid.position, grid.size);
    auto layout = area->object().AddComponent<engine::GridLayoutGroup>();
    layout->SetCellSize(grid.cell);
    layout->SetSpacing(grid.spacing);
    layout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(grid.columns);
    engine::Padding padding;
    padding.left = grid.left;
    layout->SetPadding(padding);
    _grid = area->transform();
}

// Uses the same pointer as Subscribe did, so a disabled scene no longer answers the back key.
void ShelfScene::OnDisable() { frame::EscapeButtonClickHandler::Unsubscribe(static_cast<const void*>(this)); }

void ShelfScene::OnDestroy() { frame::EscapeButtonClickHandler::Unsubscribe(static_cast<const void*>(this)); }

// Entry 0 is the only one for the large place. If it is null or has no picture, that place stays
// empty and the others still go to the grid. With apps 0 and 1 installed and 2 not, tiles holds 0
// and 2, provided their pictures load.
void ShelfScene::Fill() {
    engine::Log::Message("shelfItems.count: " + std::to_string(shelfItems.size()));
    for (std::size_t i = 0; i < shelfItems.size(); ++i) {
        const ShelfData::Item& app = shelfItems[i];
        if (!app) continue;
        // The first app always leads; later ones are offered only while not installed.
        if (i > 0 && toolkit::MyNativeBindings::CanOpenApplication(app->bundleId)) continue;
        auto picture = Picture(i == 0 ? app->banner : app->icon);
        if (!picture) continue;
        const bool big = i == 0;
        // These sizes must agree with LayOut: the large tile with the size given to _top, the
        // small one with the grid's cell.
        Vector2 size = big ? (_layout == Layout::Wide ? kWideBanner : kTallTile)
                           : (_layout == Layout::PhonePortrait ? kWideTile : kRowTile);
        auto tile = MakeShelfTile(big ? _top : _grid, big ? ShelfItem::ItemType::BigBanner : ShelfItem::ItemType::SmallBanner, size);
        tile->SetItemInfo(picture, *app);
        tiles.push_back(tile);
    }
}

void ShelfScene::OnCloseButtonPresses() {
    // The close key and the back key can both fire before the scene is gone; the flag lets only
    // the first one report and load.
    if (_closing) return;
    _closing = true;
    if (!shelfItems.empty() && shelfItems.front()) ShelfData::OnCloseForParents(shelfItems.front()->bundleId);
    auto transition = frame::SceneTransition::_instance();
    std::string previous = transition ? transition->previouSceneName : std::string();
    // The shelf's own name is ruled out as well, since going back to it would just reopen this
    // scene.
    if (previous.empty() || previous == "ShelfScene") previous = kMainMenu;
    if (transition) {
        transition->LoadSceneWithTransition(previous, false, 1.0f);
        return;
    }
    // Reached only without a transition object; previous was then empty, so this loads the main
    // menu.
    engine::SceneManager::LoadScene(previous);
}

ENGINE_REGISTER(ShelfScene, "Services.ShelfScene") {
    t.Field("closeBtn", &ShelfScene::closeBtn);
    t.Method("OnCloseButtonPresses", &ShelfScene::OnCloseButtonPresses);
}

}  // namespace services
