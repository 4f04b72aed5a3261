/*
 * Instantiates one object from a JSON template and checks the authored size, radius and trigger
 * flags of its two colliders through their getters, and the offsets through point queries.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/Templates.h"

using namespace engine;

namespace {

// Colliders placed by a template carry their authored shape, and queries find them there.
TEST(ColliderAuthoringTest, AuthoredCollidersTakeTheirFields) {
    Engine::Reset();
    SceneData::SetStrict(true);
    Templates::Add("Test/Shapes", R"({"root": {"name": "Shapes", "position": [10, 0, 0], "components": [
        {"type": "Engine.BoxCollider", "fields": {"size": [2, 4], "offset": [1, 0], "isTrigger": true}},
        {"type": "Engine.CircleCollider", "fields": {"radius": 0.25, "offset": [-3, 0]}}]}})");
    LogCapture log;
    Object shapes = Templates::Instantiate("Test/Shapes");
    ASSERT_TRUE(shapes);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    auto box = shapes.GetComponent<BoxCollider>();
    auto circle = shapes.GetComponent<CircleCollider>();
    ASSERT_TRUE(box && circle);
    EXPECT_EQ(box->Size(), (Vector2{2, 4}));
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_FLOAT_EQ(circle->Radius(), 0.25f);
    EXPECT_FALSE(circle->IsTrigger());

    Physics::SyncTransforms();
    // With the object at x = 10 and an offset of 1, the box spans x 10 to 12 and y -2 to 2. The
    // first point lies just inside its corner; 9.9 is just outside, yet would hit if the offset
    // were dropped. The circle is centred on x = 7.
    EXPECT_EQ(Physics::ColliderAt({11.9f, 1.9f}), box);
    EXPECT_FALSE(Physics::ColliderAt({9.9f, 0}));
    EXPECT_EQ(Physics::ColliderAt({7.1f, 0}), circle);
    Engine::Reset();
}

}  // namespace
