/*
 * Fills a page with app tiles from the rotation list. Start hides the loading layer, makes
 * whichever containers the page lacks, takes the list and hands over to Fill, which gives entry 0
 * the large tile and later entries with a readable icon a small one. The list stays in shelfItems
 * because closing reports its first entry before the main menu loads.
 */
#include "services/moreapps/ShelfForParents.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "services/moreapps/ShelfTile.h"
#include "services/ui/CodeBuiltUi.h"

namespace services {

namespace {

constexpr const char* kMainMenu = "MainMenu";

// An empty name is turned away first, since joined to the folder it would only name the folder
// itself.
std::shared_ptr<engine::Sprite> ReadPicture(const std::string& name) {
    if (name.empty()) return nullptr;
    const auto path = ShelfData::ShelfFolder() / name;
    if (!engine::Files::Exists(path)) return nullptr;
    auto texture = engine::Texture::Load(path);
    return texture ? engine::Sprite::Create(texture, engine::Vector2{0.5f, 0.5f}) : nullptr;
}

}  // namespace

void ShelfForParents::Start() {
    if (loadingLayer) loadingLayer.SetActive(false);
    engine::Transform page = object().transform();
    if (!bigBanner) bigBanner = MakeShelfTile(Element("Featured", page, {0, 330}, {1038, 380})->transform(),
                                              ShelfItem::ItemType::BigBanner, {1038, 380});
    if (!allGames) {
        auto grid = Element("AllGames", page, {-12, -250}, {1063, 560});
        auto layout = grid->object().AddComponent<engine::GridLayoutGroup>();
        layout->SetCellSize(kSmallTile);
        layout->SetSpacing({24, 13});
        layout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
        layout->SetConstraintCount(2);
        engine::Padding padding;
        // The row fills the area exactly: 25 on the left, two cells of 507 and a gap of 24 make
        // 1063.
        padding.left = 25;
        layout->SetPadding(padding);
        allGames = grid->transform();
    }
    if (closeButton) {
        // The listener holds a reference it can test, not a bare this, so a press after the page
        // is gone does nothing.
        engine::Ref<ShelfForParents> self = engine::RefTo(this);
        closeButton->OnClick().AddListener([self] {
            if (auto* shelf = self.Get()) shelf->OnCloseButtonPresses();
        });
    }
    shelfItems = ShelfData::ShelfRotationLogic();
    Fill();
}

void ShelfForParents::Fill() {
    for (std::size_t i = 0; i < shelfItems.size(); ++i) {
        const ShelfData::Item& app = shelfItems[i];
        // Index 0 belongs to the large tile even when its entry is null; no later app moves up
        // into its place.
        if (!app) continue;
        if (i == 0) {
            // The large tile keeps its own look when its picture cannot be read.
            auto picture = ReadPicture(app->banner);
            if (!picture) engine::Log::Error("ShelfForParents: cannot read the banner " + app->banner);
            if (bigBanner) bigBanner->SetItemInfo(picture, *app);
            continue;
        }
        auto picture = ReadPicture(app->icon);
        // An app skipped here leaves no gap in tiles, so an index into tiles does not match one
        // into shelfItems.
        if (!picture) {
            engine::Log::Message("TEXTURE NOT FOUND");
            continue;
        }
        engine::Log::Message("TEXTURE LOADED");
        auto tile = MakeShelfTile(allGames, ShelfItem::ItemType::SmallBanner, kSmallTile);
        tile->SetItemInfo(picture, *app);
        tiles.push_back(tile);
        ++counter;
    }
}

void ShelfForParents::OnCloseButtonPresses() {
    // The list may be empty and its first entry null, so both are tested before the id is read;
    // the menu loads either way.
    if (!shelfItems.empty() && shelfItems.front()) ShelfData::OnCloseForParents(shelfItems.front()->bundleId);
    engine::SceneManager::LoadScene(kMainMenu);
}

ENGINE_REGISTER(ShelfForParents, "Services.ShelfForParents") {
    t.Field("bigBanner", &ShelfForParents::bigBanner);
    t.Field("allGames", &ShelfForParents::allGames);
    t.Field("loadingLayer", &ShelfForParents::loadingLayer);
    t.Field("closeButton", &ShelfForParents::closeButton);
    t.Method("OnCloseButtonPresses", &ShelfForParents::OnCloseButtonPresses);
}

}  // namespace services
