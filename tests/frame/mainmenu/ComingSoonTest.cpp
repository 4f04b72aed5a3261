#include "MenuFixture.h"
#include "frame/mainmenu/ComingSoonPopup.h"
#include "frame/mainmenu/Scroll.h"

using namespace engine;
using frame::ComingSoonPopup;

namespace {

class ComingSoonTest : public MenuTest {
protected:
    Ref<ComingSoonPopup> Popup() {
        Object popup = Object::Find("Popups Canvas").transform().Find("ComingSoonPopup").object();
        return popup ? popup.GetComponent<ComingSoonPopup>() : Ref<ComingSoonPopup>();
    }
    float PanoramaX() { return H().Find("Panorama").transform().Position().x; }
    // A slow drag held still before its release, so no glide follows.
    void DragBy(float pixels) {
        Drag({1170, 300}, {1170 + pixels, 300}, 6, 3);
        H().Step(5);
    }
};

// The soon sign opens the popup, which holds the panorama still until it has scaled away again.
TEST_F(ComingSoonTest, PopupOpensFromTheSignAndBlocksTheScrollWhileShown) {
    OpenMenu();
    auto popup = Popup();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->object().ActiveSelf()) << "hidden when the menu opens";

    // The sign stands at the right end of the house: bring it into view first.
    DragBy(-800);
    H().Tap(ScreenOf("Soon Sign"));
    EXPECT_TRUE(popup->object().ActiveSelf());
    EXPECT_TRUE(H().Logged("Soon isActive=True"));
    H().StepSeconds(0.4f);
    EXPECT_NEAR(popup->_window.LocalScale().x, 1.0f, 1e-4f);

    float x = PanoramaX();
    DragBy(300);
    EXPECT_FLOAT_EQ(PanoramaX(), x) << "the shade takes the drag and the panorama is held";

    popup->Hide();
    popup->Show();  // ignored while it scales away
    H().StepSeconds(0.4f);
    EXPECT_FALSE(popup->object().ActiveSelf());
    EXPECT_TRUE(H().Logged("Soon isActive=False"));
    DragBy(300);
    EXPECT_GT(PanoramaX(), x + 2) << "free again";
    EXPECT_EQ(H().WarningCount(), 0);
}

// Forced off in the middle of its opening, the popup stops at once and takes new requests.
TEST_F(ComingSoonTest, ForceHideStopsARunningAnimation) {
    OpenMenu();
    auto popup = Popup();
    ASSERT_TRUE(popup);
    popup->Show();
    H().Step(3);
    ASSERT_TRUE(popup->IsAnimating());
    popup->ForceHide();
    EXPECT_FALSE(popup->IsAnimating());
    EXPECT_FALSE(popup->object().ActiveSelf());
    H().StepSeconds(0.4f);
    EXPECT_LT(popup->_window.LocalScale().x, 1.0f) << "the killed opening did not finish";
    popup->Show();
    EXPECT_TRUE(popup->object().ActiveSelf());
}

}  // namespace
