#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/io/Files.h"
#include "services/moreapps/ShelfData.h"
#include "ServicesFixture.h"

using namespace services;

namespace {

class ShelfDataTest : public ServicesTest {};

TEST_F(ShelfDataTest, WithoutACatalogueServerTheFirstInstanceIsKeptAndStaysEmpty) {
    ASSERT_TRUE(engine::AppInfo::Remote().moreAppsServer.empty());
    LoadScene("Intro");
    engine::LogCapture log;
    auto first = engine::Object::Create("[Shelf Data Controller]").AddComponent<ShelfData>();
    auto second = engine::Object::Create("[Shelf Data Controller]").AddComponent<ShelfData>();
    EXPECT_FALSE(ShelfData::_instance);  // not before it starts
    engine::Engine::Frame();
    EXPECT_EQ(ShelfData::_instance, first);
    EXPECT_TRUE(first->object().IsKept());
    EXPECT_FALSE(second->object().IsKept());
    EXPECT_EQ(first->GetCurrentAppStoreUrl(), "");
    EXPECT_FALSE(log.ContainsPart("ShelfData"));
    EXPECT_FALSE(engine::Files::Exists(engine::Files::PersistentDataPath() / "shelf"));

    LoadScene("MainMenu");
    engine::Engine::Frame();
    EXPECT_EQ(ShelfData::_instance, first);
    EXPECT_FALSE(second);
}

TEST_F(ShelfDataTest, ShelfHashTellsWhetherTheAppRanBefore) {
    EXPECT_FALSE(ShelfData::HasShelfHash());
    engine::Preferences::SetString("shelf-hash", "");
    EXPECT_TRUE(ShelfData::HasShelfHash());
}

}  // namespace
