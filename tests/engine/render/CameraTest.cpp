/*
 * Checks the camera's conversions between screen, viewport and world, which bounds it sees and
 * which camera counts as main, then the screen's size parsing, density, resize event and safe
 * area. Engine and screen state is static and shared, so the fixture resets it around each test,
 * and ScreenTest, which has no fixture, does so itself. The geometry tests set the screen size
 * before they make a camera and derive their expected values from an orthographic view 10.8 units
 * high.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "RenderFixture.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace engine::test {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    // The tilt is in degrees about z. The object is tagged before the component is added, so the
    // camera has its tag from the moment it is created; with main false it stays untagged and
    // Camera::Main() passes over it.
    static Ref<Camera> MakeCamera(Vector3 position, float tilt, bool main = true) {
        auto o = Object::Create("cam");
        if (main) o.SetTag(Camera::kMainTag);
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles({0, 0, tilt});
        return o.AddComponent<Camera>();
    }
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

struct Size {
    const char* name;
    int width, height;
};
const Size kSizes[] = {
    {"phone", 2340, 1080},       {"long phone", 2400, 1080}, {"tablet", 1440, 1080},
    {"tablet 2048", 2048, 1536}, {"portrait", 1080, 2340},
};

TEST_F(CameraTest, ScreenAndWorldRoundTripOnPhonesAndTablets) {
    for (const auto& s : kSizes) {
        SCOPED_TRACE(s.name);
        Screen::SetSize(s.width, s.height);
        auto centred = MakeCamera({0, 0, -10}, 0);
        // The top-right corner is half the visible world; it is 10.8 units high.
        Vector3 corner = centred->ScreenToWorldPoint({static_cast<float>(s.width), static_cast<float>(s.height), 10});
        // The z of 10 is a distance in front of the camera, so from z -10 it lands on z 0. On the
        // 2340 x 1080 phone the expected x is 5.4 * 2340 / 1080 = 11.7.
        ExpectNear(corner, {5.4f * s.width / s.height, 5.4f, 0}, 1e-4f);
        // Only the height sets the scale: 1080 pixels give 100 per unit at any width, and the
        // portrait screen's 2340 give about 216.7.
        EXPECT_NEAR(centred->PixelsPerUnit(), s.height / 10.8f, 1e-3f);
        ExpectNear(centred->WorldToScreenPoint({0, 0, 0}), {s.width / 2.0f, s.height / 2.0f, 10}, 1e-3f);

        auto tilted = MakeCamera({3, -1, -10}, 7.5f);
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{-4.2f, 2.5f, 0}, Vector3{9, -5, 3}}) {
            ExpectNear(tilted->ScreenToWorldPoint(tilted->WorldToScreenPoint(p)), p, 1e-3f);
            ExpectNear(tilted->ViewportToWorldPoint(tilted->WorldToViewportPoint(p)), p, 1e-4f);
            // The matrix takes x and y alone, yet must agree with the full conversion even for the
            // point at z 3, since depth shifts nothing sideways in an orthographic view.
            Vector2 viaMatrix = tilted->WorldToScreen().Apply({p.x, p.y});
            Vector3 viaPoint = tilted->WorldToScreenPoint(p);
            EXPECT_NEAR(viaMatrix.x, viaPoint.x, 1e-2f);
            EXPECT_NEAR(viaMatrix.y, viaPoint.y, 1e-2f);
        }
        for (Vector3 screen : {Vector3{0, 0, 0}, Vector3{s.width * 0.3f, s.height * 0.9f, 10}}) {
            ExpectNear(tilted->WorldToScreenPoint(tilted->ScreenToWorldPoint(screen)), screen, 2e-2f);
        }
        // Tilting turns the view: the screen's right is no longer world +x.
        Vector3 right = tilted->ScreenToWorldPoint({static_cast<float>(s.width), s.height / 2.0f, 10});
        float halfWidth = 5.4f * s.width / s.height;
        // At 2340 x 1080 the half width of 11.7 turned by 7.5 degrees is about (11.6, 1.53), which
        // puts the middle of the right edge near (14.6, 0.53).
        ExpectNear(right, {3 + std::cos(7.5f * kDeg2Rad) * halfWidth, -1 + std::sin(7.5f * kDeg2Rad) * halfWidth, 0},
                   1e-3f);
        // Both cameras go before the next size is set, and the frame lets their destruction take
        // effect.
        Object::Destroy(centred->object());
        Object::Destroy(tilted->object());
        Engine::RunFrames(1);
    }
}

TEST_F(CameraTest, FrustumTakesBoundsThatTouchTheView) {
    Screen::SetSize(2340, 1080);
    auto cam = MakeCamera({0, 0, -10}, 0);
    struct Case {
        const char* name;
        Bounds bounds;
        bool seen;
    };
    // Bounds are a centre and half sizes. The view reaches x 11.7 and y 5.4, so a box at 12 starts
    // at 11.5 and is seen, one at 12.3 starts at 11.8 and is not, and the one at y -6 ends at
    // -5.5, just too low.
    const Case cases[] = {
        {"centre", {{0, 0, 0}, {0.5f, 0.5f, 0}}, true},
        {"straddles the right edge", {{12, 0, 0}, {0.5f, 0.5f, 0}}, true},
        {"just right of it", {{12.3f, 0, 0}, {0.5f, 0.5f, 0}}, false},
        {"below", {{0, -6, 0}, {1, 0.5f, 0}}, false},
        {"behind the camera", {{0, 0, -20}, {1, 1, 0}}, false},
        {"beyond the far plane", {{0, 0, 1200}, {1, 1, 0}}, false},
        {"huge", {{100, 100, 0}, {200, 200, 0}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cam->Sees(c.bounds), c.seen);
    }
    // Untilted, the view ends at y 5.4 and would miss a box from 5.7 to 5.9. Turned by 45 degrees,
    // its edge crosses x 0 at 5.4 / cos 45, about 7.6.
    cam->transform().SetEulerAngles({0, 0, 45});
    EXPECT_TRUE(cam->Sees({{0, 5.8f, 0}, {0.1f, 0.1f, 0}}));  // the turned view reaches higher
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
    EXPECT_FALSE(Camera::Main());
    MakeCamera({0, 0, -10}, 0, false);
    EXPECT_FALSE(Camera::Main());
    auto main = MakeCamera({0, 0, -10}, 0, true);
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_FALSE(Camera::Main());
    main->SetEnabled(true);
    Object::Destroy(main->object());
    Engine::RunFrames(1);
    EXPECT_FALSE(Camera::Main());
    // The one left is the untagged camera made at the start.
    EXPECT_EQ(Camera::All().size(), 1u);
}

TEST(ScreenTest, SizesParseAndProfilesPickADensity) {
    Engine::Reset();
    struct Case {
        const char* text;
        std::optional<ScreenSize> size;
    };
    // A size is two positive numbers joined by x or X with nothing after them; a zero, a missing
    // half, a minus sign or a trailing unit gives nullopt.
    const Case cases[] = {
        {"2340x1080", ScreenSize{2340, 1080}},
        {"1440X1080", ScreenSize{1440, 1080}},
        {"0x10", std::nullopt},
        {"2340", std::nullopt},
        {"12x", std::nullopt},
        {"-5x10", std::nullopt},
        {"10x10px", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Screen::ParseSize(c.text), c.size) << c.text;

    int resized = 0;
    auto token = Screen::Resized().Add([&](int, int) { ++resized; });
    Screen::SetProfile(1440, 1080);
    EXPECT_EQ(Screen::Dpi(), Screen::kTabletDpi);
    // Setting the same size again raises no event, so the count stays at 1.
    Screen::SetProfile(1440, 1080);
    EXPECT_EQ(resized, 1);
    Screen::SetProfile(2340, 1080);
    EXPECT_EQ(Screen::Dpi(), Screen::kPhoneDpi);
    EXPECT_EQ(resized, 2);
    Screen::SetSafeAreaInsets(80, 40, 0, 20);
    // The insets come off both dimensions: 2340 - 80 - 40 = 2220 wide and 1080 - 0 - 20 = 1060
    // high, with the origin moved to (80, 20).
    EXPECT_EQ(Screen::SafeArea(), (Rect{80, 20, 2220, 1060}));
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeLeft);
    // The handler refers to the local count, so it is removed before that goes out of scope.
    Screen::Resized().Remove(token);
    Engine::Reset();
    EXPECT_EQ(Screen::Size(), (ScreenSize{Screen::kDefaultWidth, Screen::kDefaultHeight}));
}

// Reads the main camera when it is created, as a controller on the camera's object does.
struct MainCameraReader : Component {
    bool found = false;
    void OnCreate() override { found = static_cast<bool>(Camera::Main()); }
};

TEST_F(CameraTest, IsTheMainCameraFromItsCreationInALoad) {
    World::BeginBatch();
    auto o = Object::Create("cam");
    o.SetTag(Camera::kMainTag);
    auto camera = o.AddComponent<Camera>();
    // Made in the same batch as the camera, and no frame runs before the check, so the reader's
    // OnCreate has to find the camera without one.
    auto early = Object::Create("reader").AddComponent<MainCameraReader>();
    World::EndBatch();
    EXPECT_TRUE(early->found);
    EXPECT_EQ(Camera::Main(), camera);
    Object::Destroy(o);
    Engine::Frame();
    EXPECT_FALSE(Camera::Main());
}

}  // namespace
}  // namespace engine::test
