#include <algorithm>

#include "MenuFixture.h"
#include "frame/mainmenu/Cloud.h"
#include "frame/mainmenu/FallingLeaves.h"

using namespace engine;
using frame::Cloud;
using frame::FallingLeaves;

namespace {

class DecorationsTest : public MenuTest {
protected:
    Ref<FallingLeaves> Leaves(const std::string& fields) {
        EXPECT_TRUE(H().LoadSceneFromString(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Engine.Camera"}]},
            {"name": "Leaves", "components": [{"type": "WendaKolp.Structure.MainMenu.FallingLeaves", "fields": )" +
                                           fields + "}]}]}"));
        H().Step();
        return H().Find("Leaves").GetComponent<FallingLeaves>();
    }
};

// The pool is made once: however fast leaves are asked for, at most _maxLeaves fall, no leaf
// object is made or destroyed, and each falls from just above the screen to below it.
TEST_F(DecorationsTest, LeafPoolNeverGrowsPastItsLimit) {
    auto leaves = Leaves(R"({"_maxLeaves": 100, "_spawnRate": 600, "_minFallSpeed": 0.5, "_maxFallSpeed": 0.5,
        "_leafTypes": [{"sprite": "sprites/mainmenu/leaf_red#40x40", "minSize": 0.5, "maxSize": 0.8}]})");
    ASSERT_TRUE(leaves);
    EXPECT_EQ(leaves->Pool().size(), 100u);
    float top = Camera::Main()->ViewportToWorldPoint({0, 1, 10}).y;
    float bottom = Camera::Main()->ViewportToWorldPoint({0, -0.1f, 10}).y;
    H().Step(150);
    EXPECT_EQ(leaves->FallingCount(), 100);
    EXPECT_EQ(leaves->transform().ChildCount(), 100);
    for (const auto& leaf : leaves->Pool()) {
        EXPECT_GT(leaf->transform().Position().y, top - 1.3f);
        float scale = leaf->transform().LocalScale().x;
        EXPECT_TRUE(scale >= 0.5f && scale <= 0.8f) << scale;
        EXPECT_EQ(leaf->Renderer()->SortingOrder(), 87);
    }
    // Long enough for every leaf to fall through; those below the screen went back to the pool
    // and fell again.
    H().StepSeconds(30.0f);
    EXPECT_EQ(leaves->transform().ChildCount(), 100);
    for (const auto& leaf : leaves->Pool()) {
        if (leaf->object().ActiveSelf()) {
            EXPECT_GE(leaf->transform().Position().y, bottom);
        }
    }
}

TEST_F(DecorationsTest, OneLeafASecondAtSpawnRateOne) {
    auto leaves = Leaves(R"({"_minFallSpeed": 0.1, "_maxFallSpeed": 0.1,
        "_leafTypes": [{"sprite": "sprites/mainmenu/leaf_red#40x40"}]})");
    ASSERT_TRUE(leaves);
    H().StepSeconds(10.05f);
    EXPECT_GE(leaves->FallingCount(), 9);
    EXPECT_LE(leaves->FallingCount(), 10);
}

TEST_F(DecorationsTest, NoLeafTypesLeavesTheSkyEmpty) {
    auto leaves = Leaves(R"({"_leafTypes": []})");
    ASSERT_TRUE(leaves);
    H().StepSeconds(5.0f);
    EXPECT_EQ(leaves->FallingCount(), 0);
    EXPECT_EQ(H().WarningCount(), 1);
}

// Past x 33 a cloud comes back at x -21, at a height between 7 and 10, from the next frame on.
TEST_F(DecorationsTest, CloudPastTheRightEdgeComesBackFromTheLeft) {
    ASSERT_TRUE(H().LoadSceneFromString(R"({"objects": [{"name": "Sky", "position": [0, -5.4, 0], "children": [
        {"name": "Cloud", "position": [32.99, 8, 0], "components": [{"type": "WendaKolp.Structure.MainMenu.Cloud"}]}]}]})"));
    H().Step();
    auto cloud = H().Find("Cloud").GetComponent<Cloud>();
    ASSERT_TRUE(cloud);
    EXPECT_TRUE(cloud->Speed() >= 0.1f && cloud->Speed() <= 0.5f);
    int frames = 0;
    while (cloud->transform().LocalPosition().x <= 33 && frames++ < 60) H().Step();
    ASSERT_GT(cloud->transform().LocalPosition().x, 33.0f);
    H().Step();
    Vector3 p = cloud->transform().LocalPosition();
    EXPECT_NEAR(p.x, -21.0f + cloud->Speed() / 60, 1e-4f);
    EXPECT_TRUE(p.y >= 7 && p.y <= 10) << p.y;
}

}  // namespace
