/*
 * Taps a link opener by id and compares the addresses that reach the engine's list of opened
 * links. Fixed ids build their address from the maker's settings and the store, rate_us takes it
 * from the more-apps catalogue, and other ids are looked up in the opener's own table. An accepted
 * tap holds a guard for about a second, so a test waits past it, takes a new opener or expects the
 * next tap to be dropped. The list of opened links grows until it is cleared, which is why loops
 * that compare the whole list clear it per case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LinkFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/device/AlertDialog.h"
#include "engine/scene/Templates.h"
#include "services/moreapps/ShelfData.h"
#include "toolkit/links/LinkOpener.h"
#include "toolkit/ui/SoundPlayer.h"
#include "toolkit/ui/UIKitSounds.h"

using toolkit::LinkOpener;
using Store = engine::Store;
using Platform = engine::Platform;

namespace {

class LinkOpenerTest : public LinkTest {
protected:
    static engine::Ref<LinkOpener> MakeOpener() { return engine::Object::Create("Links").AddComponent<LinkOpener>(); }

    // An opener whose table has one entry, "shop", with an address per store.
    static engine::Ref<LinkOpener> OpenerWithShop() {
        // The scene data finds the component by its type string and fills its fields by name, so
        // these spellings must agree with what the opener registers rather than with the C++ class
        // name.
        engine::Templates::Add("ShopLinks", R"({"root": {"name": "ShopLinks", "components": [
            {"type": "WKToolkitUtilities.WKToolkitUtilities.AppUtils.Engine.LinkOpener", "fields": {
                "_linkDictionaries": [{"_name": "shop", "LinkId": "shop", "AppleLink": "https://apps.apple.com/app/id1",
                                       "GoogleLink": "market://details?id=com.example.shop",
                                       "AmazonLink": "amzn://apps/android?p=com.example.shop"}]}}]}})");
        return engine::Templates::Instantiate<LinkOpener>("ShopLinks");
    }

    // This app as the more-apps catalogue lists it.
    static void Catalogue(const std::string& storeUrl) {
        auto shelf = engine::Object::Create("[Shelf Data Controller]").AddComponent<services::ShelfData>();
        // Another app comes first in the list, so the lookup has to go by application identifier;
        // taking the first entry would open the wrong store page.
        shelf->SetShelfItems({{"com.example.other", "market://details?id=com.example.other"}, {kAppId, storeUrl}});
        // The shelf is published by hand as the shared instance, after its items are set, because
        // the opener under test is given no reference to it.
        services::ShelfData::_instance = shelf;
    }
};

TEST_F(LinkOpenerTest, FixedIdsOpenTheMakersPagesAndTheFeedbackMail) {
    // The subject comes from the application identifier, not from the product name.
    // com.example.fun.puzzle.game loses its first two segments, the rest is joined with spaces and
    // gets a capital, giving "Fun puzzle game"; the spaces are then written as %20 and the build
    // number 512 follows.
    const std::string mail = "mailto:hello@maker.net?subject=Fun%20puzzle%20game%20build%20512%20Feedback";
    struct Case {
        const char* id;
        Store store;
        std::string opened;
    };
    // The settings hold the host without its ending: maker becomes maker.com on an Amazon build
    // and maker.net on the Google and Apple builds. The mailbox hello@maker is completed the same
    // way.
    const Case cases[] = {
        {"privacy", Store::Google, "https://maker.net/privacy-policy/"},
        {"privacy", Store::Amazon, "https://maker.com/privacy-policy/"},
        {"terms", Store::Google, "https://maker.net/terms-of-use"},
        {"terms", Store::Amazon, "https://maker.com/terms-of-use"},
        {"wendakolp", Store::Apple, "https://maker.net"},
        {"contact_us", Store::Google, mail},
        {"contact_us", Store::Amazon, "mailto:hello@maker.com?subject=Fun%20puzzle%20game%20build%20512%20Feedback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + engine::ToString(c.store));
        Device(c.store);
        engine::Links::ClearOpened();
        // A new opener per case starts with a free guard. With a shared one, the second case would
        // fall within the first tap's second and open nothing.
        MakeOpener()->OnButtonClick(c.id);
        EXPECT_EQ(Opened(), (std::vector<std::string>{c.opened}));
    }
    // Ids are compared exactly.
    engine::Links::ClearOpened();
    MakeOpener()->OnButtonClick("Privacy");
    EXPECT_TRUE(Opened().empty());
}

TEST_F(LinkOpenerTest, FeedbackMailOfAShortIdentifierHasAnEmptyName) {
    // The name is built from the third segment onwards. The first identifier has two segments, the
    // second has an empty third one and the last has none, so the name is empty in each case and
    // the subject starts with the space before "build".
    for (const char* id : {"com.x", "com.example.", ""}) {
        SCOPED_TRACE(id);
        Identity(id, "maker", "hello@maker");
        // The address is handed back through the argument, and the old text shows that it is
        // replaced rather than appended to.
        std::string url = "stale";
        LinkOpener::SetContactUsUrl(url);
        EXPECT_EQ(url, "mailto:hello@maker.net?subject=%20build%20512%20Feedback");
    }
}

TEST_F(LinkOpenerTest, WithoutTheMakersSettingsItsLinksStayUnavailable) {
    Identity(kAppId, "", "");
    engine::LogCapture log;
    for (const char* id : {"privacy", "terms", "wendakolp", "contact_us"}) MakeOpener()->OnButtonClick(id);
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(log.ContainsPart("The maker's web host is not set"));
    EXPECT_TRUE(log.ContainsPart("The maker's mailbox is not set"));
    // Missing settings are reported below error level, since the app can run without these links.
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 0);
}

TEST_F(LinkOpenerTest, RateUsOpensThisAppsStorePageForEachStore) {
    struct Case {
        Store store;
        Platform platform;
        std::string storeUrl;
        std::string opened;
    };
    // The Google and Amazon addresses are opened as the catalogue gives them, while the Apple one
    // gains a query that leads to the review form.
    const Case cases[] = {
        {Store::Google, Platform::Android, std::string("market://details?id=") + kAppId,
         std::string("market://details?id=") + kAppId},
        {Store::Amazon, Platform::Amazon, std::string("amzn://apps/android?p=") + kAppId,
         std::string("amzn://apps/android?p=") + kAppId},
        {Store::Apple, Platform::Ios, "https://apps.apple.com/app/id42", "https://apps.apple.com/app/id42?action=write-review"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storeUrl);
        // The reset has to come before Catalogue, because the shelf is an object of the engine
        // that is being cleared.
        engine::Engine::Reset();
        engine::Links::ClearOpened();
        Device(c.store, c.platform);
        Catalogue(c.storeUrl);
        engine::LogCapture log;
        MakeOpener()->OnButtonClick("rate_us");
        EXPECT_EQ(Opened(), (std::vector<std::string>{c.opened}));
        EXPECT_TRUE(log.Contains("rate_us click url: " + c.opened));
        EXPECT_TRUE(engine::AlertDialog::Shown().empty());
    }
}

TEST_F(LinkOpenerTest, RateUsWithoutThisAppsStoreAddressShowsTheNoInternetAlert) {
    // The two passes reach the same end by different ways: first no shelf is set up at all, then a
    // shelf lists this app with an empty address. In both the address comes out empty, so the
    // alert replaces the link.
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "catalogue without this app's address" : "no more-apps data");
        engine::Engine::Reset();
        if (loaded) Catalogue("");
        engine::LogCapture log;
        MakeOpener()->OnButtonClick("rate_us");
        // The line is logged before the address is known to be usable, so it appears here with
        // nothing after the colon.
        EXPECT_TRUE(log.Contains("rate_us click url: "));
        auto alerts = engine::AlertDialog::Shown();
        // A wrong count must stop the test here, because the lines below index the first alert.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, "No internet connection.");
        EXPECT_EQ(alerts[0].message, "Connect to the internet and try again.");
        EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"OK"}));
    }
    EXPECT_TRUE(Opened().empty());
}

TEST_F(LinkOpenerTest, TableEntriesOpenTheAddressOfTheBuildsStore) {
    struct Case {
        Store store;
        const char* opened;
    };
    // A store that is none of the three named ones falls back to the Apple address.
    const Case cases[] = {
        {Store::Google, "market://details?id=com.example.shop"},
        {Store::Amazon, "amzn://apps/android?p=com.example.shop"},
        {Store::Apple, "https://apps.apple.com/app/id1"},
        {Store::Other, "https://apps.apple.com/app/id1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::ToString(c.store));
        Device(c.store);
        engine::Links::ClearOpened();
        engine::LogCapture log;
        auto opener = OpenerWithShop();
        ASSERT_TRUE(opener);
        opener->OnButtonClick("shop");
        EXPECT_EQ(Opened(), (std::vector<std::string>{c.opened}));
        EXPECT_TRUE(log.Contains(std::string("=== STORE: ") + engine::ToString(c.store)));
    }
}

TEST_F(LinkOpenerTest, AddLinkFillsTheRunningPlatformsSlotOnce) {
    struct Case {
        const char* name;
        Platform platform;
        bool isEditor;
        const char* slot;  // which address holds the link
    };
    // The editor flag outranks the platform: an iOS device marked as editor fills the google slot.
    // The store stays Google throughout, so the amazon and apple rows prove that the platform
    // picks the slot.
    const Case cases[] = {
        {"android", Platform::Android, false, "google"},
        {"editor", Platform::Ios, true, "google"},
        {"amazon", Platform::Amazon, false, "amazon"},
        {"ios", Platform::Ios, false, "apple"},
    };
    const std::string link = "https://maker.net/faq";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device(Store::Google, c.platform, c.isEditor);
        auto opener = MakeOpener();
        opener->AddLink(link);
        // Adding the same link again must find the entry by its id and leave the table at one
        // entry.
        opener->AddLink(link);
        ASSERT_EQ(opener->Links().size(), 1u);
        const auto& entry = opener->Links()[0];
        EXPECT_EQ(entry.LinkId, link);
        EXPECT_EQ(entry.GoogleLink, std::string(c.slot) == "google" ? link : "");
        EXPECT_EQ(entry.AmazonLink, std::string(c.slot) == "amazon" ? link : "");
        EXPECT_EQ(entry.AppleLink, std::string(c.slot) == "apple" ? link : "");
    }

    // A platform the build does not know: an entry without id or address, and the error.
    Device(Store::Google, static_cast<Platform>(9));
    auto opener = MakeOpener();
    engine::LogCapture log;
    opener->AddLink(link);
    // The entry is appended even though no slot could be chosen, so callers can meet an entry with
    // an empty id.
    ASSERT_EQ(opener->Links().size(), 1u);
    EXPECT_EQ(opener->Links()[0].LinkId, "");
    EXPECT_EQ(opener->Links()[0].GoogleLink, "");
    EXPECT_TRUE(log.Contains("Trying to invoke SetLink on unknown platform"));
    opener->ClearLinks();
    EXPECT_TRUE(opener->Links().empty());
}

TEST_F(LinkOpenerTest, ASecondTapWithinOneSecondIsIgnored) {
    auto opener = MakeOpener();
    opener->OnButtonClick("privacy");
    Seconds(0.3f);
    opener->OnButtonClick("terms");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://maker.net/privacy-policy/"}));
    EXPECT_FALSE(opener->CanOpenUrl());
    Seconds(0.8f);  // 1.1 s after the first tap
    // The dropped tap at 0.3 s must not restart the guard. If it did, the guard would last until
    // 1.3 s and this tap at 1.1 s would be dropped too.
    opener->OnButtonClick("terms");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://maker.net/privacy-policy/", "https://maker.net/terms-of-use"}));
}

TEST_F(LinkOpenerTest, AnUnknownIdFreesTheGuardOnlyWhenTheTableHasEntries) {
    auto opener = OpenerWithShop();
    opener->OnButtonClick("nothing");
    // With entries in the table, a failed lookup gives the guard back at once, so a mistaken id
    // does not block the next tap.
    EXPECT_TRUE(opener->CanOpenUrl());
    Seconds(0.1f);
    opener->OnButtonClick("privacy");
    Seconds(0.95f);  // the unknown id's second must not end the guard of the accepted tap
    // On the clock, the unknown id came at 0 s and privacy at 0.1 s, so the guard lasts until
    // about 1.1 s. This tap falls at 1.05 s, after the unknown id's second but within that of
    // privacy, and must be dropped.
    opener->OnButtonClick("terms");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://maker.net/privacy-policy/"}));

    // With an empty table the unknown id keeps the guard for its full second. The privacy tap
    // right after it is dropped, so the count stays at the one address opened by the first opener,
    // and the same tap works after 1.05 s.
    auto bare = MakeOpener();
    bare->OnButtonClick("nothing");
    EXPECT_FALSE(bare->CanOpenUrl());
    bare->OnButtonClick("privacy");
    EXPECT_EQ(Opened().size(), 1u);
    Seconds(1.05f);
    bare->OnButtonClick("privacy");
    EXPECT_EQ(Opened().size(), 2u);
}

TEST_F(LinkOpenerTest, LinksWithAnUnsafeSchemeAreNeverOpened) {
    // AddLink uses the address itself as the id, so tapping that address finds the entry and
    // reaches the check of the address. Without the entries, the taps would end as unknown ids and
    // prove nothing about it. The last link has an allowed scheme but contains a space, which is
    // refused as well.
    auto opener = MakeOpener();
    for (const char* link : {"javascript:alert(1)", "http://maker.net/faq", "file:///etc/passwd", "https://ok.example/a b"})
        opener->AddLink(link);
    engine::LogCapture log;
    for (const char* link : {"javascript:alert(1)", "http://maker.net/faq", "file:///etc/passwd", "https://ok.example/a b"}) {
        opener->OnButtonClick(link);
        // Waiting past the guard lets the next link be judged on its own; a tap dropped by the
        // guard would leave the count below four warnings.
        Seconds(1.05f);
    }
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
}

TEST_F(LinkOpenerTest, WithASoundPlayerTheAddressOpensOnceTheClickIsHeard) {
    auto object = engine::Object::Create("Button");
    // The player sits on the opener's own object, and nothing else connects the two. Its click
    // sound is set by hand because no scene data fills it in.
    auto player = object.AddComponent<toolkit::SoundPlayer>();
    player->_uiSounds = std::make_shared<toolkit::UIKitSounds>();
    player->_uiSounds->SetSoundClick(engine::AssetRef<engine::AudioClip>("audio/sounds/interface/click"));
    auto opener = object.AddComponent<LinkOpener>();
    engine::Audio::ClearPlayLog();

    opener->OnButtonClick("terms");
    EXPECT_TRUE(Opened().empty());
    // The address is still held back at 0.3 s and open at 0.45 s, so the wait for the click ends
    // somewhere between the two.
    Seconds(0.3f);
    EXPECT_TRUE(Opened().empty());
    Seconds(0.15f);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://maker.net/terms-of-use"}));
    ASSERT_EQ(engine::Audio::PlayLog().size(), 1u);
    EXPECT_EQ(engine::Audio::PlayLog()[0].kind, engine::PlayKind::Interface);
}

TEST_F(LinkOpenerTest, AnOpenerDeactivatedDuringItsGuardWorksAgainWhenShown) {
    auto opener = MakeOpener();
    opener->OnButtonClick("privacy");
    opener->object().SetActive(false);
    // The guard's second passes while the object is inactive. The opener must not come back with
    // the guard still held, or it would refuse taps for good.
    Seconds(1.5f);
    opener->object().SetActive(true);
    opener->OnButtonClick("terms");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://maker.net/privacy-policy/", "https://maker.net/terms-of-use"}));

    // Merely disabled, the guard's routine runs on and still holds.
    opener->OnButtonClick("privacy");
    opener->SetEnabled(false);
    opener->SetEnabled(true);
    opener->OnButtonClick("privacy");
    // The terms tap above took the guard, so both privacy taps are dropped and the count stays at
    // two. Switching the component off and on must not release the guard early.
    EXPECT_EQ(Opened().size(), 2u);
}

TEST_F(LinkOpenerTest, FirstLetterToUpper) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Just the first character changes: later letters keep their case, as in x.Y to X.Y, a leading
    // digit or space leaves the text as it is, and empty text is accepted.
    const Case cases[] = {
        {"", ""}, {"a", "A"}, {"ab", "Ab"}, {"fun puzzle game", "Fun puzzle game"},
        {"Already", "Already"}, {"9 lives", "9 lives"}, {" lead", " lead"}, {"x.Y", "X.Y"},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkOpener::FirstLetterToUpper(c.text), c.expected) << c.text;
}

TEST_F(LinkOpenerTest, GetAppStoreReviewUrlAsksForAReviewOnlyOnApplePages) {
    struct Case {
        Platform platform;
        bool isEditor;
        const char* url;
        const char* expected;
    };
    // The query is added when three things hold together: the platform is iOS, it is not the
    // editor, and the address is an Apple store page. The other rows break one of them and get
    // their address back unchanged.
    const Case cases[] = {
        {Platform::Ios, false, "https://apps.apple.com/app/id42", "https://apps.apple.com/app/id42?action=write-review"},
        {Platform::Ios, false, "https://example.org/app", "https://example.org/app"},
        {Platform::Ios, false, "", ""},
        {Platform::Ios, true, "https://apps.apple.com/app/id42", "https://apps.apple.com/app/id42"},
        {Platform::Android, false, "https://apps.apple.com/app/id42", "https://apps.apple.com/app/id42"},
        {Platform::Amazon, false, "amzn://apps/android?p=x", "amzn://apps/android?p=x"},
    };
    for (const Case& c : cases) {
        // The store stays Apple in every row, so the platform and the editor flag decide the
        // result, not the store.
        Device(Store::Apple, c.platform, c.isEditor);
        EXPECT_EQ(LinkOpener::GetAppStoreReviewUrl(c.url), c.expected) << c.url << " " << engine::ToString(c.platform);
    }
}

}  // namespace
