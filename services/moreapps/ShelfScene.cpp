#include "services/moreapps/ShelfScene.h"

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
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "frame/popups/EscapeButtonClickHandler.h"
#include "frame/scenes/SceneTransition.h"
#include "toolkit/platform/MyNativeBindings.h"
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

void ShelfScene::Start() {
    Object host = object();
    if (!host.GetComponent<engine::Canvas>()) {
        host.AddComponent<engine::Canvas>();
        auto scaler = host.AddComponent<engine::CanvasScaler>();
        scaler->SetScaleMode(engine::ScaleMode::ScaleWithScreenSize);
        scaler->SetMatchWidthOrHeight(1);
        host.AddComponent<engine::GraphicRaycaster>();
    }
    if (!closeBtn) {
        auto close = Element("Close", host.transform(), {-80, -80}, {110, 110});
        close->SetAnchors({1, 1}, {1, 1});
        close->object().AddComponent<engine::UiImage>()->SetColor({0.9f, 0.94f, 1, 1});
        Text(close->transform(), "Text", {0, 0}, {110, 110}, 64)->SetText("X");
        closeBtn = close->object().AddComponent<engine::Button>();
    }
    engine::Ref<ShelfScene> self = engine::RefTo(this);
    closeBtn->OnClick().AddListener([self] {
        if (auto* scene = self.Get()) scene->OnCloseButtonPresses();
    });
    frame::EscapeButtonClickHandler::Subscribe([self] {
        if (auto* scene = self.Get()) scene->OnCloseButtonPresses();
    }, this);
    _top = Element("Featured", host.transform(), {-560, 0}, {700, 760})->transform();
    _grid = Element("AllGames", host.transform(), {360, 0}, {1040, 900})->transform();
    shelfItems = ShelfData::apps;
    Fill();
}

void ShelfScene::OnDisable() { frame::EscapeButtonClickHandler::Unsubscribe(static_cast<const void*>(this)); }

void ShelfScene::OnDestroy() { frame::EscapeButtonClickHandler::Unsubscribe(static_cast<const void*>(this)); }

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
        auto tile = big ? MakeTile(_top, ShelfItem::ItemType::BigBanner, {700, 760})
                        : MakeTile(_grid, ShelfItem::ItemType::SmallBanner, {507, 210});
        tile->SetItemInfo(picture, *app);
        tiles.push_back(tile);
    }
}

Ref<ShelfItem> ShelfScene::MakeTile(engine::Transform parent, ShelfItem::ItemType type, Vector2 size) {
    const bool big = type == ShelfItem::ItemType::BigBanner;
    // Small tiles fill the grid two to a row, in list order.
    const int index = static_cast<int>(parent.Children().size());
    Vector2 position = big ? Vector2{0, 0}
                           : Vector2{-260.0f + 520.0f * static_cast<float>(index % 2), 345.0f - 223.0f * static_cast<float>(index / 2)};
    auto rect = Element("ShelfItem", parent, position, size);
    rect->object().AddComponent<engine::UiImage>()->SetColor(engine::Color::White());
    auto item = rect->object().AddComponent<ShelfItem>();
    item->SetItemType(type);
    auto icon = Element("Icon", rect->transform(), big ? Vector2{0, 120} : Vector2{-160, 0},
                        big ? Vector2{660, 420} : Vector2{170, 170});
    item->icon = icon->object().AddComponent<engine::UiImage>();
    item->icon->SetRaycastTarget(false);
    item->title = Text(rect->transform(), "Title", big ? Vector2{0, -140} : Vector2{90, 50}, {320, 60}, 36);
    if (big) {
        item->featuredText = Text(rect->transform(), "Featured", {0, 340}, {400, 60}, 36);
        item->description = Text(rect->transform(), "Description", {0, -210}, {660, 80}, 28);
    }
    auto button = Element("GetNow", rect->transform(), big ? Vector2{0, -310} : Vector2{90, -50},
                          big ? Vector2{320, 100} : Vector2{240, 80});
    button->object().AddComponent<engine::UiImage>()->SetColor({0.55f, 0.8f, 0.45f, 1});
    Text(button->transform(), "Text", {0, 0}, button->SizeDelta(), 36);
    item->getNowButton = button->object().AddComponent<engine::Button>();
    return item;
}

void ShelfScene::OnCloseButtonPresses() {
    if (_closing) return;
    _closing = true;
    if (!shelfItems.empty() && shelfItems.front()) ShelfData::OnCloseForParents(shelfItems.front()->bundleId);
    auto transition = frame::SceneTransition::_instance();
    std::string previous = transition ? transition->previouSceneName : std::string();
    if (previous.empty() || previous == "ShelfScene") previous = kMainMenu;
    if (transition) {
        transition->LoadSceneWithTransition(previous, false, 1.0f);
        return;
    }
    engine::SceneManager::LoadScene(previous);
}

ENGINE_REGISTER(ShelfScene, "Services.ShelfScene") {
    t.Field("closeBtn", &ShelfScene::closeBtn);
    t.Method("OnCloseButtonPresses", &ShelfScene::OnCloseButtonPresses);
}

}  // namespace services
