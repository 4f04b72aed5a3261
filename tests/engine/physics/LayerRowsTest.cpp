#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class LayerRowsTest : public PhysicsTest {
protected:
    void TearDown() override {
        // The project's own rows hold again for every other test in the process.
        Physics::LoadLayerRows(Physics::DefaultLayerFile());
        PhysicsTest::TearDown();
    }

    std::filesystem::path Write(const std::string& text) {
        auto file = std::filesystem::path(::testing::TempDir()) / "layer_rows_test.json";
        std::ofstream(file) << text;
        return file;
    }
};

// A falling character's box meets the floors and borders of layer 0 and nothing else, also
// after an engine reset, while other layers keep meeting each other.
TEST_F(LayerRowsTest, TheProjectRowLetsLayerNineMeetOnlyLayerZero) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(Physics::GetLayerCollision(9, 0));
        EXPECT_TRUE(Physics::GetLayerCollision(0, 9));
        EXPECT_FALSE(Physics::GetLayerCollision(9, 9));
        EXPECT_FALSE(Physics::GetLayerCollision(4, 9));
        EXPECT_TRUE(Physics::GetLayerCollision(3, 4));
        Engine::Reset();
    }

    Box("Floor", {0, -2}, {10, 1}, BodyType::Static);
    Object solid = Box("Solid", {0, 0}, {4, 0.5f}, BodyType::Static);
    solid.SetLayer(4);
    Object falling = Box("ExtraCollider", {0, 2}, {1, 1}, BodyType::Dynamic);
    falling.SetLayer(9);
    Step(80);
    EXPECT_EQ(Log(falling), std::vector<std::string>{"hit Floor"});
    EXPECT_NEAR(falling.transform().Position().y, -1.0f, 0.05f);
}

// A file that cannot be used is named once and leaves every layer meeting every layer; a good
// file loaded later takes effect on the running world.
TEST_F(LayerRowsTest, ABrokenFileLeavesEveryLayerMeetingAndAGoodOneTakesEffectAtOnce) {
    const char* broken[] = {
        "not json",
        "[1, 2]",
        R"({"layerCollisions": {"layer": 9}})",
        R"({"layerCollisions": [{"layer": 9}]})",
        R"({"layerCollisions": [{"layer": 32, "collidesWith": [0]}]})",
        R"({"layerCollisions": [{"layer": -1, "collidesWith": [0]}]})",
        R"({"layerCollisions": [{"layer": 9, "collidesWith": [0, 1.5]}]})",
        R"({"layerCollisions": [{"layer": 9, "collidesWith": "0"}]})",
        R"({"layerCollisions": [{"layer": 9, "collidesWith": [0]}, {"layer": 99, "collidesWith": []}]})",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Physics::LoadLayerRows(Write(text)));
        EXPECT_TRUE(Physics::GetLayerCollision(9, 9));
        EXPECT_TRUE(Physics::GetLayerCollision(9, 4));
    }
    EXPECT_FALSE(Physics::LoadLayerRows(std::filesystem::path(::testing::TempDir()) / "no_such_rows.json"));

    Object a = Box("A", {0, 0}, {1, 1}, BodyType::Dynamic);
    Object b = Box("B", {0, -1.2f}, {4, 0.5f}, BodyType::Static);
    a.SetLayer(5);
    b.SetLayer(6);
    ASSERT_TRUE(Physics::LoadLayerRows(Write(R"({"layerCollisions": [{"layer": 5, "collidesWith": [5]}]})")));
    EXPECT_FALSE(Physics::GetLayerCollision(6, 5));
    Step(40);
    EXPECT_EQ(Log(a), std::vector<std::string>{});
    EXPECT_LT(a.transform().Position().y, -2.0f);
}

}  // namespace
}  // namespace physics_test
