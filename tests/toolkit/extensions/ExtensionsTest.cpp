/*
 * Tests helper functions that act on scene objects: scale, colour, sorting layer, size, world
 * position, default animation duration and a transform tween. The fixture builds a three-level
 * chain of objects, so a recursive call can be told from one that stops at the object itself.
 * Tests that depend on screen measures set up the wide screen and its camera first. Except for the
 * tween, which needs time to pass, results are read straight after the call with no frame between.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "toolkit/extensions/AnimationDuration.h"
#include "toolkit/extensions/SceneObjectExtension.h"
#include "toolkit/extensions/TweenExtension.h"

using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vector3;
namespace scene = toolkit::SceneObjectExtension;

namespace {

class ExtensionsTest : public ::testing::Test {
protected:
    ExtensionsTest() {
        Engine::Reset();
        obj = Object::Create("Parent");
        child = Object::Create("Child", obj.transform());
        // A grandchild is needed to show that recursion goes deeper than direct children.
        grandchild = Object::Create("Grandchild", child.transform());
    }
    ~ExtensionsTest() override { Engine::Reset(); }

    // A 1920 x 1080 screen under an orthographic camera of half-height 5.4: 19.2 x 10.8 world units.
    static void WideScreenCamera() {
        // The width follows from the aspect ratio: 10.8 * 1920 / 1080 = 19.2. With the camera at
        // the origin the lower left corner is at (-9.6, -5.4). The half-height is the camera's
        // default, as nothing here sets it.
        engine::Screen::SetSize(1920, 1080);
        Object camera = Object::Create("Main Camera");
        camera.AddComponent<engine::Camera>();
        camera.SetTag(engine::Camera::kMainTag);
    }

    Object obj, child, grandchild;
};

TEST_F(ExtensionsTest, ScaleSettersKeepTheOtherAxisAndZeroZ) {
    struct Case {
        const char* name;
        std::function<void(Object)> set;
        Vector3 scale;
    };
    const Case cases[] = {
        {"SetScaleX2D", [](Object o) { scene::SetScaleX2D(o, 3); }, {3, 2, 0}},
        {"SetScaleY2D", [](Object o) { scene::SetScaleY2D(o, 3); }, {1, 3, 0}},
        {"SetScale2D(x, y)", [](Object o) { scene::SetScale2D(o, 4, 5); }, {4, 5, 0}},
        {"SetScale2D(s)", [](Object o) { scene::SetScale2D(o, 6); }, {6, 6, 0}},
    };
    for (const auto& c : cases) {
        // Set again for each case, since the setters change the same object. Three different
        // values expose a mixed-up axis, and the 7 has to turn into 0.
        obj.transform().SetLocalScale({1, 2, 7});
        c.set(obj);
        EXPECT_EQ(obj.transform().LocalScale(), c.scale) << c.name;
    }
}

TEST_F(ExtensionsTest, ColourAndOpacityReachDescendantsOnlyWhenRecursive) {
    for (Object o : {obj, child, grandchild}) o.AddComponent<engine::UiImage>();
    // The child now carries both an image and a sprite, and one recursive call must colour both.
    auto sprite = child.AddComponent<engine::SpriteRenderer>();
    const Color red{1, 0, 0, 1};
    auto colourOf = [](Object o) { return o.GetComponent<engine::UiImage>()->GetColor(); };

    scene::SetColor(obj, red, false);
    EXPECT_EQ(colourOf(obj), red);
    EXPECT_EQ(colourOf(child), Color::White());
    EXPECT_EQ(sprite->GetColor(), Color::White());

    scene::SetColor(obj, red, true);
    EXPECT_EQ(colourOf(child), red);
    EXPECT_EQ(colourOf(grandchild), red);
    EXPECT_EQ(sprite->GetColor(), red);

    // Builds on the red set just above: opacity replaces alpha alone, so (1, 0, 0, 1) becomes (1,
    // 0, 0, 0.25).
    scene::SetOpacity(obj, 0.25f, true);
    EXPECT_EQ(colourOf(grandchild), (Color{1, 0, 0, 0.25f}));
    EXPECT_EQ(sprite->GetColor(), (Color{1, 0, 0, 0.25f}));
}

TEST_F(ExtensionsTest, AnUnknownSortingLayerChangesNothing) {
    engine::SortingLayers::Add("Items");
    auto own = obj.AddComponent<engine::SpriteRenderer>();
    auto below = grandchild.AddComponent<engine::SpriteRenderer>();
    // Differs from the layer added above by case alone. The recursive flag is on, so the
    // descendant is checked for staying unchanged too.
    scene::SetSortingLayer(obj, "items", true);  // names match exactly
    EXPECT_EQ(own->SortingLayerName(), "Default");
    EXPECT_EQ(below->SortingLayerName(), "Default");

    scene::SetSortingLayerAndOrderInLayer(obj, "Items", 12, false);
    EXPECT_EQ(own->SortingLayerName(), "Items");
    EXPECT_EQ(own->SortingOrder(), 12);
    EXPECT_EQ(below->SortingLayerName(), "Default");
    // A new order, 14 instead of 12, shows that the recursive call passes on the number as well as
    // the layer.
    scene::SetSortingLayerAndOrderInLayer(obj, "Items", 14, true);
    EXPECT_EQ(below->SortingLayerName(), "Items");
    EXPECT_EQ(below->SortingOrder(), 14);
}

TEST_F(ExtensionsTest, SizesNeedARectangle) {
    // The parent has no RectTransform yet: reading gives zero and writing does nothing, without an
    // error.
    EXPECT_EQ(scene::GetWidth2D(obj), 0);
    scene::SetSize2D(obj, 10, 20);  // nothing to size
    EXPECT_EQ(scene::GetSize2D(obj), (engine::Vector2{0, 0}));

    auto rect = child.AddComponent<engine::RectTransform>();
    scene::SetSize2D(child, 300, 200);
    // Setting the width must leave the height of 200 from the previous call alone.
    scene::SetWidth2D(child, 120);
    EXPECT_EQ(scene::GetSize2D(child), (engine::Vector2{120, 200}));
    EXPECT_EQ(rect->Size(), (engine::Vector2{120, 200}));
}

TEST_F(ExtensionsTest, WorldPositionsCountFromTheScreensLowerLeftCorner) {
    WideScreenCamera();
    scene::SetToWorldPosition(obj, Vector3{0, 0, 5});
    EXPECT_EQ(obj.transform().Position(), (Vector3{-9.6f, -5.4f, 5}));
    // The corner is added to the given point: -9.6 + 9.6 = 0 and -5.4 + 5.4 = 0, the middle of the
    // screen. This overload takes no z, so the 5 set by the call above must survive.
    scene::SetToWorldPosition(obj, 9.6f, 5.4f);
    EXPECT_NEAR(obj.transform().Position().x, 0, 1e-5);
    EXPECT_NEAR(obj.transform().Position().y, 0, 1e-5);
    EXPECT_EQ(obj.transform().Position().z, 5);  // kept
}

TEST_F(ExtensionsTest, DefaultDurationsGrowWithDistanceWithinBounds) {
    WideScreenCamera();  // shorter side 10.8, 8.64 after the factor 0.8
    struct Case {
        Vector3 from, to;
        float seconds;
    };
    // Seconds are the flat distance divided by 8.64, held between 0.3 and 1.8. A distance of 1
    // gives 0.12 and is raised to 0.3; 4.32 gives 0.5; (1, 1) to (4, 5) is 5 units, about 0.58; 20
    // gives 2.31 and is cut to 1.8.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 0.3f},
        {{0, 0, 0}, {0, 0, 50}, 0.3f},  // z is not a distance
        {{1, 1, 0}, {1, 1, 0}, 0.3f},
        {{0, 0, 0}, {8.64f, 0, 0}, 1},
        {{0, 0, 0}, {4.32f, 0, 0}, 0.5f},
        {{1, 1, 0}, {4, 5, 0}, 5 / 8.64f},
        {{0, 0, 0}, {20, 0, 0}, 1.8f},
    };
    for (const auto& c : cases) EXPECT_NEAR(toolkit::AnimationDuration::GetDefault(c.from, c.to), c.seconds, 1e-5);
}

TEST_F(ExtensionsTest, ATransformTweenTakesTheTargetsScaleTurnAndPlace) {
    Object goal = Object::Create("Goal");
    // The goal's z of 9 and its uneven scale are there to be dropped: the object keeps its own z
    // of 0 and takes the goal's x scale, 2, on all three axes.
    goal.transform().SetPosition({3, -1, 9});
    goal.transform().SetEulerAngles({0, 0, 90});
    goal.transform().SetLocalScale({2, 5, 1});
    auto move = toolkit::TweenExtension::DoTransform2D(obj, goal.transform(), 0.5f, false, false, engine::Ease::Linear);
    EXPECT_TRUE(move.IsActive());
    // Runs 0.1 s past the tween's 0.5 s, so the end values are in place when they are read.
    Engine::RunSeconds(0.6f);
    EXPECT_EQ(obj.transform().Position(), (Vector3{3, -1, 0}));
    EXPECT_NEAR(obj.transform().EulerAngles().z, 90, 1e-3);
    EXPECT_EQ(obj.transform().LocalScale(), (Vector3{2, 2, 2}));
}

}  // namespace
