/*
 * Runs the parents' area end to end against local HTTP servers and checks what the pages show,
 * what is stored and what was requested. A visit fetches the metadata first; its md5 decides
 * whether the content document is fetched or the stored one is shown, and its root is the prefix
 * for picture paths. The tests share state through the preferences: the metadata hash and a list
 * of picture hashes outlive a restart, while scene objects and page contents start anew. Since
 * both success and failure end in the loader's Done state, the tests look at headings, stored
 * values and request counts. The last test loads the authored scene instead of wiring the parts by
 * hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/io/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "frame/storage/AppPlayerPrefs.h"
#include "frame/storage/AppStorage.h"
#include "services/parents/FaqContent.h"
#include "services/parents/ForParentsData.h"
#include "services/parents/HomeContent.h"
#include "services/parents/ParentalContentCache.h"
#include "services/parents/ParentalContentLoader.h"
#include "services/parents/ParentalMetaRequester.h"
#include "services/parents/ProductsContent.h"
#include "tests/engine/io/PictureBombs.h"
#include "toolkit/net/WebContentRequester.h"
#include "ServicesFixture.h"
#include "StubServer.h"

using namespace services;
using frame::AppPlayerPrefs;
using frame::AppSection;
using frame::AppStorageKey;

namespace {

// These are the paths as the test servers see them. The client builds the metadata path from the
// configured address, whereas the content path comes out of the metadata document, so a test may
// serve content elsewhere if its metadata says so.
constexpr const char* kMeta = "/parents/android/meta.json";
constexpr const char* kData = "/parents/content/data.json";

// One visit of the parents' area: the metadata requester, the content requester and the
// loader wired as the scene wires them, over three page assets.
struct Visit {
    std::shared_ptr<HomeContent> home = std::make_shared<HomeContent>();
    std::shared_ptr<ProductsContent> products = std::make_shared<ProductsContent>();
    std::shared_ptr<FaqContent> faq = std::make_shared<FaqContent>();
    engine::Ref<ParentalContentLoader> loader;

    // The order matters: the loader gets its requester and pages, then both listeners are
    // attached, and the ParentalMetaRequester is added last. No frame runs in between, so no reply
    // can come in before someone listens. Two separate WebContentRequester objects keep metadata
    // replies apart from content replies.
    Visit() {
        auto content = engine::Object::Create("Content").AddComponent<toolkit::WebContentRequester>();
        // Bounds the wait, so that a server that never answers turns into a failed request instead
        // of holding up the visit.
        content->SetTimeout(std::chrono::milliseconds(2000));
        loader = engine::Object::Create("ForParentsController").AddComponent<ParentalContentLoader>();
        loader->_webContentRequester = content;
        loader->_pagesContent = {home, products, faq};
        auto metaObject = engine::Object::Create("MetaRequester");
        auto meta = metaObject.AddComponent<toolkit::WebContentRequester>();
        meta->SetTimeout(std::chrono::milliseconds(2000));
        // The listeners capture this copy and not the Visit, because tests use temporaries such as
        // Visit().Run(), which are gone while the scene objects still exist. The check inside each
        // listener covers a loader destroyed before its reply comes.
        auto target = loader;
        meta->OnRequestSuccess().AddListener([target](const std::string& json) {
            if (target) target->CheckContentUpdate(json);
        });
        // A failed metadata request is not the end of the visit: the loader falls back on what
        // earlier visits stored, and with nothing stored it still finishes.
        meta->OnRequestFail().AddListener([target] {
            if (target) target->LoadExistContent();
        });
        metaObject.AddComponent<ParentalMetaRequester>()->_fileName = "meta.json";
    }

    // Runs frames until the loader reports Done, and returns false if FramesUntil gives up first.
    // True says only that the visit has ended, not that anything was fetched or shown.
    bool Run() {
        auto l = loader;
        return FramesUntil([l] { return l->CurrentState() == ParentalContentLoader::State::Done; });
    }
};

// The md5 of the metadata whose content was last stored completely; an empty string means that
// none has been.
std::string Stored() { return AppPlayerPrefs::GetString(AppSection::Parental, AppStorageKey::Meta, ""); }
// The hashes of the saved pictures in one string, each followed by a comma, as in "home-12,abc,".
std::string StoredPictures() {
    return AppPlayerPrefs::GetString(AppSection::Parental, AppStorageKey::ImagesMd5, "");
}

class ParentalContentTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        SetOnline(true);
        PointAt(stub_.server);
        LoadScene("ParentsVisit");
    }
    // Changes one field of a copy of the application's settings and sets the whole back, so the
    // other fields keep their values. The address ends in a slash because the rest of the path is
    // appended to it.
    static void PointAt(const engine::TestServer& server) {
        auto id = engine::AppInfo::Get();
        id.remote.parentsContentServer = server.BaseUrl() + "/parents/";
        engine::AppInfo::Set(id);
    }
    // Stands for closing the application and coming back: the preferences and saved files remain,
    // the scene starts empty. A Visit built before this call must not be run again.
    void NextVisit() {
        Restart();
        LoadScene("ParentsVisit");
    }

    StubServer stub_;
};

// Follows one full visit: metadata, content document, pictures, and only then the stored hash. If
// the hash were stored earlier, an interrupted visit would look complete to the next one and its
// missing pictures would not be fetched.
TEST_F(ParentalContentTest, FillsThePagesFromTheServiceAndStoresTheContentOnceEveryPictureIsSaved) {
    Visit visit;
    ASSERT_TRUE(visit.Run());

    EXPECT_EQ(visit.home->Heading, "Welcome, parents");
    ASSERT_TRUE(visit.home->ImgData && visit.home->ImgData->Texture);
    EXPECT_EQ(visit.home->ImgData->Texture->Width(), 120);
    ASSERT_EQ(visit.products->Promos.size(), 1u);
    const PromoBlockContent& promo = visit.products->Promos[0];
    EXPECT_EQ(promo.ButtonClickUrl, "market://details?id=com.sandboxhouse.garden");
    ASSERT_TRUE(promo.ButtonIconData);
    EXPECT_EQ(promo.ButtonIconData->Md5Hash, "garden-button-1");
    ASSERT_EQ(promo.GetGalleryContent().size(), 1u);
    EXPECT_TRUE(promo.GetGalleryContent()[0]);
    ASSERT_EQ(visit.faq->DropDowns.size(), 2u);
    EXPECT_EQ(visit.faq->DropDowns[0].Heading, "Does the game need the internet?");

    // This is the hash from the metadata, not one of the picture hashes, which are kept under a
    // key of their own and checked next.
    EXPECT_EQ(Stored(), "sample-parents-1");
    for (const char* hash : {"home-1", "garden-button-1", "garden-1"}) EXPECT_TRUE(ParentalContentCache::HasPictureHash(hash)) << hash;
    EXPECT_EQ(stub_.On(kData).size(), 1u);
    EXPECT_EQ(stub_.On("/parents/pictures/img/garden.png").size(), 1u);
}

TEST_F(ParentalContentTest, ALaterVisitShowsTheStoredContentAndPicturesWithoutFetchingThem) {
    // The first visit exists only to fill the storage. Its page objects are not reused, so what
    // the second visit shows must have come from storage.
    ASSERT_TRUE(Visit().Run());
    NextVisit();
    Visit again;
    ASSERT_TRUE(again.Run());
    EXPECT_EQ(again.home->Heading, "Welcome, parents");
    ASSERT_TRUE(again.home->ImgData->Texture);
    EXPECT_EQ(again.home->ImgData->Texture->Height(), 80);
    EXPECT_TRUE(again.products->Promos[0].GetGalleryContent()[0]);
    // The metadata is asked for on both visits, since only its hash can tell whether the content
    // changed. The hash is the same the second time, so the document and the picture stay at one
    // request each.
    EXPECT_EQ(stub_.On(kMeta).size(), 2u);
    EXPECT_EQ(stub_.On(kData).size(), 1u);
    EXPECT_EQ(stub_.On("/parents/pictures/img/home.png").size(), 1u);
}

TEST_F(ParentalContentTest, WithTheServiceDownTheStoredContentIsShownAndWithNothingStoredNothingIs) {
    ASSERT_TRUE(Visit().Run());
    NextVisit();
    // The server is started only to get an address that was really in use, then destroyed, so that
    // requests to it fail. PointAt must come before the reset because it reads the address from
    // the live server.
    auto down = std::make_unique<engine::TestServer>();
    PointAt(*down);
    down.reset();
    Visit offline;
    ASSERT_TRUE(offline.Run());
    EXPECT_EQ(offline.home->Heading, "Welcome, parents");
    EXPECT_TRUE(offline.home->ImgData->Texture);
    EXPECT_EQ(offline.faq->DropDowns.size(), 2u);

    // A first run without the service: the pages keep what they were authored with.
    Wipe();
    // The restart follows the wipe so that the new visit starts from the emptied storage and not
    // from values still held in memory.
    NextVisit();
    Visit first;
    ASSERT_TRUE(first.Run());
    EXPECT_EQ(first.home->Heading, "");
    EXPECT_TRUE(first.faq->DropDowns.empty());
    EXPECT_EQ(Stored(), "");
}

TEST_F(ParentalContentTest, PicturesWithTheSameLastSegmentKeepFilesOfTheirOwn) {
    engine::TestServer server;
    // The JSON is glued together around the server's address, which is known only once the server
    // runs. A picture's address is the root plus its path: "/p" and "a/Photo.png" give
    // "/p/a/Photo.png".
    server.Set("GET", kMeta, {200, R"({"md5": "m1", "root": ")" + server.BaseUrl() + R"(/p", "data": ")" + server.Url(kData) + "\"}"});
    // The two last segments differ only in the case of one letter, while the folders differ as
    // well. Files named by the last segment alone would overwrite each other on a file system that
    // ignores case.
    server.Set("GET", kData, {200, R"({"homepage": {"md5": "h", "path": "a/Photo.png", "title": "Hi"},
        "cross-promotion": [{"title": "T", "attachments": [{"md5": "g", "path": "b/photo.png"}]}]})"});
    // Makes a PNG of the given width and two rows, at four bytes a pixel: a width of 3 needs 3 * 2
    // * 4 = 24 bytes. The widths 3 and 5 later tell which file was read back.
    auto picture = [](int w) {
        engine::Image image{w, 2, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * 2 * 4, 200)};
        auto png = engine::Image::EncodePng(image);
        return std::string(png->begin(), png->end());
    };
    server.Set("GET", "/p/a/Photo.png", {200, picture(3), "image/png"});
    server.Set("GET", "/p/b/photo.png", {200, picture(5), "image/png"});
    PointAt(server);
    ASSERT_TRUE(Visit().Run());
    ASSERT_EQ(Stored(), "m1");

    NextVisit();
    PointAt(server);
    Visit again;
    ASSERT_TRUE(again.Run());
    ASSERT_TRUE(again.home->ImgData->Texture);
    // On this visit the pictures are read from their files, so a shared file would show the same
    // width for both.
    EXPECT_EQ(again.home->ImgData->Texture->Width(), 3);
    auto gallery = again.products->Promos.at(0).GetGalleryContent();
    ASSERT_TRUE(gallery.at(0));
    EXPECT_EQ(gallery[0]->Width(), 5);
}

TEST_F(ParentalContentTest, APictureWithAnEmptyHashNeverCountsAsStored) {
    engine::TestServer server;
    server.Set("GET", kMeta, {200, R"({"md5": "m1", "root": ")" + server.BaseUrl() + R"(/p", "data": ")" + server.Url(kData) + "\"}"});
    server.Set("GET", kData, {200, R"({"homepage": {"md5": "", "path": "home.png", "title": "Hi"}})"});
    engine::Image image{2, 2, std::vector<std::uint8_t>(16, 90)};
    auto png = engine::Image::EncodePng(image);
    server.Set("GET", "/p/home.png", {200, std::string(png->begin(), png->end()), "image/png"});
    PointAt(server);
    // Without a hash the picture can still be shown on the visit that downloads it. It just leaves
    // no entry in the list, and it does not keep the content from being stored.
    Visit first;
    ASSERT_TRUE(first.Run());
    EXPECT_TRUE(first.home->ImgData->Texture);
    EXPECT_EQ(Stored(), "m1");
    EXPECT_EQ(StoredPictures(), "");

    NextVisit();
    PointAt(server);
    Visit again;
    // The metadata hash is unchanged, so the stored document is used and nothing is downloaded.
    // The heading returns, but the picture has no hash to be found by and stays empty.
    ASSERT_TRUE(again.Run());
    EXPECT_EQ(again.home->Heading, "Hi");
    EXPECT_FALSE(again.home->ImgData->Texture);
}

TEST_F(ParentalContentTest, RepliesAreTakenOnlyFromTheRequestThatAskedForThem) {
    // The content document served where the metadata belongs is not taken for content.
    engine::TestServer server;
    // The document is valid as content but has no md5, root or data, so it fails as metadata. The
    // visit then ends as if nothing usable had come.
    server.Set("GET", kMeta, {200, R"({"homepage": {"md5": "h", "path": "x.png", "title": "Sneaked in"}})"});
    PointAt(server);
    Visit visit;
    ASSERT_TRUE(visit.Run());
    EXPECT_EQ(visit.home->Heading, "");
    EXPECT_EQ(Stored(), "");

    // A picture nobody asked for, and a document when none was awaited, change nothing.
    visit.loader->OnTextureDownloaded("https://example.com/x.png", engine::Texture::Create(2, 2));
    // Called after Done with a document that would be accepted during a visit, so it is the
    // loader's state that turns it away and not the document's form.
    visit.loader->OnContentReceived(R"({"homepage": {"md5": "h", "path": "x.png", "title": "Late"}})");
    EXPECT_EQ(visit.home->Heading, "");
    EXPECT_EQ(StoredPictures(), "");
}

TEST(ParentalContentCacheTest, APictureCountsAsStoredOnlyForItsWholeHash) {
    TestHome home("parents-cache");
    // The list is written directly, so the lookup is tested apart from the code that adds to it.
    AppPlayerPrefs::SetString(AppSection::Parental, AppStorageKey::ImagesMd5, "home-12,abc,");
    struct Case { const char* hash; bool stored; };
    // A plain substring search would find all six. "home-1" is the beginning of "home-12", "12" is
    // its end, the empty string is found anywhere, and "abc," includes the separator. Only a
    // complete entry between separators counts.
    for (const Case& c : {Case{"home-12", true}, Case{"abc", true}, Case{"home-1", false}, Case{"12", false},
                          Case{"", false}, Case{"abc,", false}})
        EXPECT_EQ(ParentalContentCache::HasPictureHash(c.hash), c.stored) << c.hash;
    // Neither call may change the list: an empty hash would leave a bare comma, and a repeated one
    // would make the list grow with each visit.
    ParentalContentCache::AddPictureHash("");
    ParentalContentCache::AddPictureHash("abc");
    EXPECT_EQ(StoredPictures(), "home-12,abc,");
}

// Hostile documents: each one is served in place of the stand-in's and must be refused whole:
// nothing shown, nothing stored, no picture asked for.
TEST_F(ParentalContentTest, HostileDocumentsAreRefusedWhole) {
    // Marks where the server's address belongs. The table is built before the server starts, so
    // the address is filled in for each case later.
    const std::string base = "{base}";
    // 600 levels test the depth of the document as a whole. The 100 levels of the next string are
    // used as the value of a title, where a text is expected.
    std::string deep = std::string(600, '[') + std::string(600, ']');
    std::string nested = std::string(100, '[') + std::string(100, ']');
    struct Case {
        const char* name;
        std::string meta;     // empty: the stand-in's
        std::string content;  // empty: the stand-in's
    };
    const std::string goodMeta = R"({"md5": "evil-1", "root": "{base}/p", "data": "{base}/parents/content/data.json"})";
    // A well-formed home page. Cases that add a faulty part to it show that one bad part refuses
    // the whole document, since otherwise this heading would appear.
    const std::string home = R"("homepage": {"md5": "h", "path": "img/h.png", "title": "Bad"})";
    const Case cases[] = {
        {"not json", goodMeta, "{"},
        {"a list", goodMeta, "[1, 2]"},
        {"deeper than the reader goes", goodMeta, deep},
        {"deep where a text belongs", goodMeta, R"({"homepage": {"md5": "h", "path": "h.png", "title": )" + nested + "}}"},
        {"huge", goodMeta, "{" + home + R"(, "faq": [{"question": ")" + std::string(3u << 20, 'q') + R"("}]})"},
        {"too many questions", goodMeta, [&] {
             // Builds 300 short questions, with a comma before each but the first. The text stays
             // small, so it is the number of entries that is tested and not the size, which the
             // case above covers.
             std::string faq;
             for (int i = 0; i < 300; ++i) faq += std::string(i ? "," : "") + R"({"question": "q"})";
             return "{" + home + R"(, "faq": [)" + faq + "]}";
         }()},
        {"no home", goodMeta, R"({"faq": []})"},
        {"promos not a list", goodMeta, "{" + home + R"(, "cross-promotion": {"title": "x"}})"},
        {"title a number", goodMeta, R"({"homepage": {"md5": "h", "path": "h.png", "title": 5}})"},
        {"hash a number", goodMeta, R"({"homepage": {"md5": 5, "path": "h.png"}})"},
        {"hash with the list separator", goodMeta, R"({"homepage": {"md5": "a,b", "path": "h.png"}})"},
        {"attachment without a hash", goodMeta,
         "{" + home + R"(, "cross-promotion": [{"title": "t", "attachments": [{"path": "g.png"}]}]})"},
        {"path climbing out", goodMeta, R"({"homepage": {"md5": "h", "path": "../../prefs.json"}})"},
        {"absolute path", goodMeta, R"({"homepage": {"md5": "h", "path": "/etc/passwd"}})"},
        {"path ending in a slash", goodMeta, R"({"homepage": {"md5": "h", "path": "img/"}})"},
        {"icon hash without an icon path", goodMeta,
         "{" + home + R"(, "cross-promotion": [{"title": "t", "icon_md5": "i"}]})"},
        {"http picture root", R"({"md5": "evil-1", "root": "http://example.com/p", "data": "{base}/parents/content/data.json"})", ""},
        {"http content address", R"({"md5": "evil-1", "root": "{base}/p", "data": "http://example.com/data.json"})", ""},
        {"metadata without a hash", R"({"md5": "", "root": "{base}/p", "data": "{base}/parents/content/data.json"})", ""},
        {"metadata of wrong types", R"({"md5": ["x"], "root": 1, "data": null})", ""},
    };
    engine::TestServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case may have left, so that a value found below belongs to this
        // case and the cases do not depend on their order.
        Wipe();
        NextVisit();
        // One server serves the whole table and its request log keeps growing, so the position is
        // noted to look only at this case's requests.
        const std::size_t before = server.Requests().size();
        // Replaces the mark until none is left; the loop ends because the address does not contain
        // the mark. It takes the text by value, so the table stays as it was.
        auto fill = [&](std::string text) {
            for (auto at = text.find(base); at != std::string::npos; at = text.find(base))
                text.replace(at, base.size(), server.BaseUrl());
            return text;
        };
        server.Set("GET", kMeta, {200, fill(c.meta)});
        // An empty content stands for a document holding just the well-formed home page, so in
        // those cases only the metadata can be the cause of a refusal. Other content is served as
        // it stands, without filling in the address.
        server.Set("GET", kData, {200, c.content.empty() ? fill(R"({)" + home + "}") : c.content});
        server.Set("GET", "/p/img/h.png", {200, "", "image/png"});
        PointAt(server);
        Visit visit;
        ASSERT_TRUE(visit.Run());
        EXPECT_EQ(visit.home->Heading, "");
        EXPECT_EQ(Stored(), "");
        EXPECT_EQ(StoredPictures(), "");
        auto requests = server.Requests();
        // With a start position of 0, rfind can match only at the beginning, so this asks whether
        // the path starts with "/p/". "/parents/..." does not, which leaves the metadata and
        // content requests out of the check.
        for (std::size_t i = before; i < requests.size(); ++i)
            EXPECT_EQ(requests[i].path.rfind("/p/", 0), std::string::npos) << requests[i].path;
    }
}

TEST_F(ParentalContentTest, APictureClaimingAHugeSizeIsNeitherDecodedNorStored) {
    engine::TestServer server;
    server.Set("GET", kMeta, {200, R"({"md5": "m1", "root": ")" + server.BaseUrl() + R"(/p", "data": ")" + server.Url(kData) + "\"}"});
    server.Set("GET", kData, {200, R"({"homepage": {"md5": "h", "path": "big.png", "title": "Hi"}})"});
    // At four bytes a pixel, 16384 * 16384 pixels would take 1 GiB once decoded, while the file
    // itself only claims that size.
    auto bomb = engine::test::PngClaiming(16384, 16384);
    server.Set("GET", "/p/big.png", {200, std::string(bomb.begin(), bomb.end()), "image/png"});
    PointAt(server);
    engine::LogCapture log;
    Visit visit;
    auto loader = visit.loader;
    // Waits for the picture to be requested and not for Done, because the refused picture stays
    // counted as outstanding. The 30 frames after it give the reply time to arrive and be handled.
    ASSERT_TRUE(FramesUntil([&] { return !server.Requests().empty() && server.Requests().back().path == "/p/big.png"; }));
    for (int i = 0; i < 30; ++i) engine::Engine::Frame();
    EXPECT_EQ(visit.home->Heading, "Hi");
    EXPECT_FALSE(visit.home->ImgData->Texture);
    // The picture is still awaited, which is why the metadata hash stays unstored although the
    // heading is already shown. A later visit will therefore ask for the content again.
    EXPECT_EQ(loader->WebImagesCount(), 1);
    EXPECT_EQ(Stored(), "");
    EXPECT_EQ(StoredPictures(), "");
}

}  // namespace

namespace {

// Pages other than the one shown are inactive, so they are reached from the container of pages.
engine::Object Find(const std::string& page, const std::string& path) {
    // Goes through the parent's transform because the lookup by name alone does not reach inactive
    // objects. A missing container or path gives an empty Object, which callers must test before
    // use.
    auto pages = engine::Object::Find("Pages");
    auto found = pages ? pages.transform().Find(page + "/" + path) : engine::Transform();
    return found ? found.object() : engine::Object();
}
// A missing object or label gives a text naming the path instead of an empty string, so a failed
// comparison shows what was not found.
std::string LabelText(const std::string& page, const std::string& path) {
    auto found = Find(page, path);
    auto label = found ? found.GetComponent<engine::Label>() : engine::Ref<engine::Label>();
    return label ? label->Text() : "<none: " + path + ">";
}

// The authored area: its pages filled from the stand-in, then from the cache with the service down.
TEST_F(ParentalContentTest, TheAreaFillsItsPagesFromTheServiceAndLaterFromTheCache) {
    // The order is essential: the online pass fills the cache that the second pass reads.
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "service down");
        if (!online) {
            NextVisit();
            // The server ends with this block, before the scene is loaded, so the second pass
            // meets an address where nothing answers.
            auto down = std::make_unique<engine::TestServer>();
            PointAt(*down);
        }
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("ForParents"));
        auto loader = engine::Object::Find("[Parents Content]").GetComponent<ParentalContentLoader>();
        ASSERT_TRUE(loader);
        ASSERT_TRUE(FramesUntil([&] { return loader->CurrentState() == ParentalContentLoader::State::Done; }));
        // Done is the state of the loader; the labels are read two frames later, to leave the
        // pages time to take over the content.
        engine::Engine::RunFrames(2);
        EXPECT_EQ(LabelText("HomePage(Clone)", "Content/Left/HeadingRow/Heading"), "Welcome, parents");
        EXPECT_EQ(LabelText("ProductsPage(Clone)", "Content/Blocks/Right/TextBlock0/HeadingRow/Heading"), "Garden Friends");
        EXPECT_EQ(LabelText("FaqPage(Clone)", "Content/DropDown1/Head/QuestionButton/Row/Question"),
                  "Is anything collected about my child?");
        // The content has two questions, which use rows 0 and 1, so the row with index 2 must be
        // switched off.
        EXPECT_FALSE(Find("FaqPage(Clone)", "Content/DropDown2").ActiveSelf());
        auto picture = Find("HomePage(Clone)", "Content/Right/Picture").GetComponent<engine::UiImage>();
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->GetSprite());
    }
    EXPECT_EQ(stub_.On(kData).size(), 1u);
}

}  // namespace
