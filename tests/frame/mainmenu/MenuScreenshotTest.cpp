/*
 * Captures the authored menu as an image and compares single pixels to tell whether the room
 * windows are visible. Object positions become screen pixels through the main camera, and PixelAt
 * maps those to bytes in the image.
 */
#include <array>
#include <string>

#include "MenuFixture.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

class MenuScreenshotTest : public MenuTest {
protected:
    // Screen y grows upwards while image rows run down, so the row is flipped: with a height of
    // 1080, y 0 reads row 1079. A point off the image gives -1s, which no colour byte can equal.
    static std::array<int, 3> PixelAt(const Image& image, Vector2 screen) {
        int x = static_cast<int>(screen.x);
        int row = image.height - 1 - static_cast<int>(screen.y);
        if (x < 0 || row < 0 || x >= image.width || row >= image.height) return {-1, -1, -1};
        const auto* p = &image.pixels[(static_cast<size_t>(row) * image.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

// At phone size every room window is drawn over the house front: a point inside each window
// differs from the house just beside it.
TEST_F(MenuScreenshotTest, WindowsAreDrawnOverTheHouseAtPhoneSize) {
    OpenMenu();
    auto shot = Graphics::Capture();
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(shot->width, 2340);
    ASSERT_EQ(shot->height, 1080);
    float unit = Camera::Main()->PixelsPerUnit();
    for (const char* room : {"Kitchen", "Lobby", "Playroom", "Bedroom", "Classroom"}) {
        SCOPED_TRACE(room);
        Object window = H().Find(std::string("Window ") + room);
        Vector2 size = window.GetComponent<SpriteRenderer>()->Size() * unit;
        Vector2 middle = ScreenOf(window);
        // With the middle as origin, 0.35 of the size lies 15% in from the left and top edges: 45
        // pixels for a window 300 wide.
        Vector2 inside{middle.x - 0.35f * size.x, middle.y + 0.35f * size.y};
        Vector2 beside{middle.x - 0.5f * size.x - 25, middle.y + 0.35f * size.y};
        auto pane = PixelAt(*shot, inside);
        auto house = PixelAt(*shot, beside);
        ASSERT_NE(pane[0], -1) << "on screen";
        EXPECT_NE(pane, house);
    }
}

}  // namespace
