/*
 * Opens the menu with no saved answer, so the themed offer shows, then checks its texts and fonts
 * for several device languages and the life of its animation and music. The helpers find the panel
 * under the popups canvas and count clip starts in the audio play log.
 */
#include <string>

#include "MenuFixture.h"
#include "engine/anim/UiSkeleton.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Sounds.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "frame/language/LocalizedLabel.h"
#include "frame/popups/ThematicPopUp.h"

using namespace engine;

namespace {

class ThematicOfferTest : public MenuTest {
protected:
    // Looks the panel up anew on each call, because the language test rebuilds the engine between
    // cases and a kept Transform would belong to the previous one.
    static Transform Offer() { return Object::Find("Popups Canvas").transform().Find("ThematicPopUp"); }
    static Ref<Label> OfferLabel(const std::string& name) {
        return Offer().Find(name).object().GetComponent<Label>();
    }
    // Counts how often the clip was started since the log was last cleared, not whether it is
    // sounding now.
    static int Plays(const std::string& clip) {
        int n = 0;
        for (const auto& play : Audio::PlayLog()) n += play.clip == clip;
        return n;
    }
};

// A device in each language opens the menu; the offer reads in that language, English where
// the language has no texts of its own.
TEST_F(ThematicOfferTest, TheOfferReadsInTheDevicesLanguage) {
    struct Case {
        const char* device;
        const char* header;
        const char* bottom;
    };
    const Case cases[] = {
        {"en-US", "Spooky mode!", "Dress the house up for the holiday?"},
        {"ru-RU", "Праздничный режим!", "Украсить дом к празднику?"},
        {"de-DE", "Spooky mode!", "Dress the house up for the holiday?"},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        if (!std::exchange(first, false)) {
            TearDown();
            SetUp();
        }
        // Set after the fresh SetUp and before the menu loads, since the labels are checked just
        // as the opened menu left them.
        Localization::SetSystemLocale(c.device);
        OpenMenu(std::nullopt);
        ASSERT_TRUE(frame::ThematicPopUp::Instance()->IsPopupShowed);
        EXPECT_EQ(OfferLabel("Header")->Text(), c.header);
        EXPECT_EQ(OfferLabel("Bottom")->Text(), c.bottom);
        EXPECT_EQ(OfferLabel("Header")->Font(), "DejaVuSans");
        EXPECT_EQ(OfferLabel("Bottom")->Font(), "DejaVuSansCondensed");
        auto localize = Offer().Find("Header").object().GetComponent<frame::LocalizedLabel>();
        EXPECT_FALSE(localize->localizeOnEnable);
        EXPECT_FALSE(localize->forceLocalize);
        EXPECT_EQ(H().WarningCount(), 0);
    }
}

// While shown the panel loops its animation and starts its music again with every cycle;
// closing it stops the music and clicks.
TEST_F(ThematicOfferTest, ThePanelLoopsItsAnimationAndMusicUntilItCloses) {
    // Cleared before the menu opens, because the first start of the music falls within OpenMenu
    // and has to be counted.
    Audio::ClearPlayLog();
    OpenMenu(std::nullopt);
    auto offer = frame::ThematicPopUp::Instance();
    ASSERT_TRUE(offer->IsPopupShowed);
    auto animation = Offer().Find("Animation").object().GetComponent<UiSkeleton>();
    ASSERT_TRUE(animation);
    TrackEntry entry = animation->Current(0);
    EXPECT_EQ(entry.AnimationName(), "animation");
    EXPECT_TRUE(entry.Loop());
    EXPECT_EQ(Plays("thematic_popup_music"), 1);
    // OpenMenu has already stepped 2 s, so this reaches about 3.5 s: one restart at 3 s, with the
    // next not due until 6 s.
    H().StepSeconds(1.5f);  // past the end of the animation's first 3 s cycle
    EXPECT_EQ(Plays("thematic_popup_music"), 2);
    // The id is copied after the restart and before closing, so the later check asks about the
    // very sound that was playing.
    const int music = offer->_popUpSound;
    EXPECT_TRUE(Sounds::IsPlaying(music));

    Offer().Find("Close").object().GetComponent<Button>()->Press();
    H().StepSeconds(1.0f);
    EXPECT_FALSE(offer->IsPopupShowed);
    EXPECT_FALSE(Sounds::IsPlaying(music));
    EXPECT_EQ(Plays("click"), 1);
    // Six seconds cover two whole cycles, so a loop still running would have raised the count
    // above 2.
    H().StepSeconds(6.0f);
    EXPECT_EQ(Plays("thematic_popup_music"), 2) << "no longer restarted";
    EXPECT_EQ(H().WarningCount(), 0);
}

}  // namespace
