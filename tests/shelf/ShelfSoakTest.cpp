#include <random>
#include <string>

#include "ShelfFixture.h"
#include "engine/core/Input.h"
#include "shelf/ButtonClean.h"
#include "shelf/ShelfParent.h"

using namespace engine;

namespace {

// Seeded random play on the shelf's controls: after every action and a pause, each shelf object is
// in exactly one place, its slot in the tray or the room.
TEST_F(ShelfTest, RandomPlayKeepsEveryObjectInExactlyOnePlace) {
    EnterSeen();
    std::mt19937 random(20);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Vector2 clean = ScreenOf(RectTransform::Of(H().Find("CleanButton")));
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        OpenItemsTab();
        auto items = ShelfItems();
        auto item = items[static_cast<size_t>(pick(static_cast<int>(items.size())))];
        Vector2 at = ScreenOf(item->object());
        switch (pick(6)) {
            case 0:  // a tap
                H().Tap(at);
                break;
            case 1: {  // a drag up into the room, or from the room down onto the band
                Vector2 to = item->IsInShelf() ? WorldToScreen(static_cast<float>(pick(16) - 8), static_cast<float>(pick(4)) - 2)
                                               : WorldToScreen(static_cast<float>(pick(16) - 8), -6.5f);
                H().TouchDown(0, at);
                H().Step();
                Slide(0, at, item->IsInShelf() ? Vector2{at.x, WorldToScreen(0, 0).y} : to, 20);
                Slide(0, item->IsInShelf() ? Vector2{at.x, WorldToScreen(0, 0).y} : to, to, 20);
                H().TouchUp(0, to);
                break;
            }
            case 2:  // the clean button, tapped
                H().TouchDown(1, clean);
                H().Step(3);
                H().TouchUp(1, clean);
                break;
            case 3:  // the clean button, held
                H().TouchDown(1, clean);
                H().StepSeconds(1.4f);
                H().TouchUp(1, clean);
                break;
            case 4:
                Input::KeyPress(Key::A);
                break;
            default:  // a short touch on the room closes the tray
                H().Tap(WorldToScreen(static_cast<float>(pick(10) - 5), 2));
                break;
        }
        H().StepSeconds(2.5f);
        for (const auto& object : ShelfItems()) {
            SCOPED_TRACE(object->object().Name());
            engine::Transform parent = object->transform().Parent();
            bool inSlot = parent && parent.object().GetComponent<shelf::ShelfParent>();
            EXPECT_EQ(object->IsInShelf(), inSlot);
            if (inSlot) {
                EXPECT_LE(object->transform().Position().y, shelf::GameplayExtensions::BottomYPosition);
            } else {
                EXPECT_TRUE(object->object().ActiveSelf());
                EXPECT_GT(object->transform().Position().y, shelf::GameplayExtensions::BottomYPosition);
            }
        }
    }
}

}  // namespace
