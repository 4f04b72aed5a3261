/*
 * Taps links inside a label's rich text and follows them through to the opened address. A
 * simulated touch passes through the event system and the canvas to the label, where the opener
 * finds the link under the finger and treats its id like a button's id. The current opener also
 * rewrites the label: it dims a pressed link and changes the maker's site on Amazon builds. The
 * older opener is mostly called directly and shares the one-second guard, but knows fewer ids.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LinkFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Screen.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchInputModule.h"
#include "frame/audio/CommonAudioClips.h"
#include "toolkit/links/LinkOpenerOld.h"
#include "toolkit/links/LinkOpenerRichText.h"

using engine::Vector2;

namespace {

// A phone screen with an event system and one wide label on an overlay canvas.
class RichTextLinksTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        engine::Screen::SetSize(2340, 1080);
        // Touches reach the label through this object's input module and the raycaster on the
        // canvas; without either one, a tap in these tests would hit nothing.
        engine::Object events = engine::Object::Create("EventSystem");
        events.AddComponent<engine::EventSystem>();
        events.AddComponent<engine::TouchInputModule>();
        engine::Object canvas = engine::Object::Create("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::GraphicRaycaster>();
        engine::Object text = engine::Object::Create("Text", canvas.transform());
        text.AddComponent<engine::RectTransform>()->SetSizeDelta({1600, 120});
        label = text.AddComponent<engine::Label>();
        label->SetFontSize(40);
    }

    // The screen point in the middle of the label's link with that id.
    Vector2 LinkPoint(const std::string& id) const {
        // A link's rectangles are relative to the label, so the label's screen corner is added.
        // With the label at x 370 and a rectangle at x 100 that is 60 wide, the point lies at 370
        // + 100 + 30 = 500. A link without a rectangle is passed over, and an id that is not found
        // fails the test instead of tapping a random spot.
        engine::Rect screen = label->GetComponent<engine::RectTransform>()->ScreenRect();
        for (const auto& link : label->Layout().Links()) {
            if (link.id != id || link.rects.empty()) continue;
            const engine::Rect& r = link.rects[0];
            return {screen.x + r.x + r.width / 2, screen.y + r.y + r.height / 2};
        }
        ADD_FAILURE() << "no link " << id;
        return {};
    }
    Vector2 OffLinks() const {
        engine::Rect screen = label->GetComponent<engine::RectTransform>()->ScreenRect();
        // Two units in from the corner is still inside the label, so the press arrives but meets
        // no link.
        return {screen.x + 2, screen.y + 2};
    }

    static void Down(Vector2 p) {
        engine::Input::TouchDown(0, p);
        // Touches are handled when a frame runs, so the label changes after this call and not at
        // the touch itself.
        engine::Engine::Frame();
    }
    static void Up(Vector2 p) {
        engine::Input::TouchUp(0, p);
        engine::Engine::Frame();
    }
    static void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }

    engine::Ref<engine::Label> label;
};

// Both ids are ones the openers know by themselves, so no table entry is needed.
const char* kPrivacyText = "Read our <link=\"privacy\">privacy policy</link> and <link=\"terms\">terms</link>.";

TEST_F(RichTextLinksTest, APressedLinkIsDimmedUntilTheFingerLiftsAndATapOpensIt) {
    label->SetText(kPrivacyText);
    label->object().AddComponent<toolkit::LinkOpenerRichText>();
    engine::Engine::Frame();
    Vector2 privacy = LinkPoint("privacy");

    Down(privacy);
    // The dimming tag goes right behind the opening link tag, so the link before its closing tag
    // is faded while its id stays intact. Pressing alone opens nothing.
    EXPECT_EQ(label->Text(),
              "Read our <link=\"privacy\"><alpha=#BB>privacy policy</link> and <link=\"terms\">terms</link>.");
    EXPECT_TRUE(Opened().empty());
    Up(privacy);
    EXPECT_EQ(label->Text(), kPrivacyText);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://maker.net/privacy-policy/"}));

    Seconds(1.1f);
    Tap(LinkPoint("terms"));
    EXPECT_EQ(Opened().back(), "https://maker.net/terms-of-use");
}

TEST_F(RichTextLinksTest, LeavingTheLabelRestoresTheTextAndAPressOffTheLinksChangesNothing) {
    label->SetText(kPrivacyText);
    label->object().AddComponent<toolkit::LinkOpenerRichText>();
    engine::Engine::Frame();

    Down(LinkPoint("terms"));
    EXPECT_NE(label->Text(), kPrivacyText);
    engine::Input::TouchMove(0, {20, 1000});  // off the label
    engine::Engine::Frame();
    EXPECT_EQ(label->Text(), kPrivacyText);
    // Lifting the finger outside the label is no tap, even though the press began on a link.
    Up({20, 1000});
    EXPECT_TRUE(Opened().empty());

    Down(OffLinks());
    EXPECT_EQ(label->Text(), kPrivacyText);
    Up(OffLinks());
    EXPECT_EQ(label->Text(), kPrivacyText);
    EXPECT_TRUE(Opened().empty());
}

TEST_F(RichTextLinksTest, AddressesInRemoteTextOpenOnlyWithAnAllowedScheme) {
    label->SetText("<link=\"https://maker.net/faq\">FAQ</link> or <link=\"javascript:alert(1)\">this</link>");
    auto opener = label->object().AddComponent<toolkit::LinkOpenerRichText>();
    // Both addresses get a table entry, so the second one is refused for its scheme and not for
    // being unknown.
    opener->AddLink("https://maker.net/faq");
    opener->AddLink("javascript:alert(1)");
    engine::Engine::Frame();

    engine::LogCapture log;
    Tap(LinkPoint("javascript:alert(1)"));
    // The refused link may have taken the guard, so the test waits before tapping the allowed one.
    Seconds(1.1f);
    Tap(LinkPoint("https://maker.net/faq"));
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://maker.net/faq"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(RichTextLinksTest, AnAmazonBuildShowsTheMakersComSite) {
    const std::string text = "Visit <link=\"https://maker.net/faq\">maker.net/faq</link>";
    for (engine::Store store : {engine::Store::Google, engine::Store::Amazon}) {
        Device(store);
        label->SetText(text);
        auto opener = label->object().AddComponent<toolkit::LinkOpenerRichText>();
        engine::Engine::Frame();
        // On Amazon the ending changes from .net to .com in both the link's id and the visible
        // text; on Google the text stays as it was.
        EXPECT_EQ(label->Text(), store == engine::Store::Amazon
                                     ? "Visit <link=\"https://maker.com/faq\">maker.com/faq</link>"
                                     : text);
        // The label is reused, so this pass's opener has to go before the next is added. The frame
        // after the call completes the removal.
        engine::Object::Destroy(opener.Get());
        engine::Engine::Frame();
    }
}

TEST_F(RichTextLinksTest, TheOldOpenerKnowsThreeIdsAndClicksOnEveryRequest) {
    label->SetText(kPrivacyText);
    auto opener = label->object().AddComponent<toolkit::LinkOpenerOld>();
    opener->_commonAudioClips = engine::Assets::Load<frame::CommonAudioClips>(frame::CommonAudioClips::kAssetPath);
    engine::Engine::Frame();
    engine::Audio::ClearPlayLog();
    engine::LogCapture log;

    opener->OnLinkPressed("privacy");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://maker.net/privacy-policy/"}));
    EXPECT_EQ(engine::Audio::PlayLog().size(), 2u);  // the press and the routine both click
    Seconds(0.3f);
    opener->OnLinkPressed("terms");  // held: clicks, opens nothing
    EXPECT_EQ(Opened().size(), 1u);
    EXPECT_EQ(engine::Audio::PlayLog().size(), 4u);
    // This makes 1.05 s since the first press, so the guard has been released. The held press at
    // 0.3 s did not extend it.
    Seconds(0.75f);
    EXPECT_TRUE(log.Contains("CAN OPEN URL"));

    Tap(LinkPoint("terms"));
    EXPECT_EQ(Opened().back(), "https://maker.net/terms-of-use");
    Seconds(1.1f);
    opener->OnLinkPressed("contact_us");
    EXPECT_EQ(Opened().back(), "mailto:hello@maker.net?subject=Fun%20puzzle%20game%20build%20512%20Feedback");

    // An id it does not know opens nothing and still holds the guard.
    Seconds(1.1f);
    opener->OnLinkPressed("wendakolp");
    opener->OnLinkPressed("privacy");
    // The three are privacy, terms and contact_us. The unknown id opened nothing but took the
    // guard, so the privacy request right after it was dropped.
    EXPECT_EQ(Opened().size(), 3u);
    EXPECT_FALSE(opener->canOpenUrl);
}

}  // namespace
