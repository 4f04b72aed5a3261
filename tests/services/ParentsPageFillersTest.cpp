/*
 * Exercises the fillers that put remote or built-in content into the parents pages: links in
 * paragraphs, the home picture, product blocks, questions and downloads. The page tests build a
 * page of bare objects, hand the filler its references while the page is inactive, activate it and
 * then read back what it shows. Content reaches the filler through a shared content object, and
 * pictures come later, when a texture is set on the image data already handed over. Child order in
 * the built pages matters, because the assertions reach parts by index.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/device/AlertDialog.h"
#include "engine/device/DeviceProfile.h"
#include "engine/scene/Assets.h"
#include "engine/net/Links.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "services/parents/AboutUsFiller.h"
#include "services/parents/DownloadsContent.h"
#include "services/parents/DownloadsFiller.h"
#include "services/parents/FaqContent.h"
#include "services/parents/FaqFiller.h"
#include "services/parents/ForParentsData.h"
#include "services/parents/HomeContent.h"
#include "services/parents/HomeFiller.h"
#include "services/parents/ProductsContent.h"
#include "toolkit/links/LinkOpener.h"
#include "toolkit/links/LinkOpenerRichText.h"
#include "toolkit/scenes/SwipeableGallery.h"
#include "ServicesFixture.h"

using namespace services;
using engine::Object;
using engine::Transform;

namespace {

Object Make(const std::string& name, Transform parent = {}) {
    Object o = Object::Create(name);
    o.AddComponent<engine::RectTransform>();
    if (parent) o.transform().SetParent(parent, false);
    return o;
}
Object MakeLabel(const std::string& name, Transform parent) {
    Object o = Make(name, parent);
    o.AddComponent<engine::Label>();
    return o;
}
std::string TextOf(Transform at) { return at.object().GetComponent<engine::Label>()->Text(); }

// Builds data for the given number of promos, each with one gallery picture. With icons on, only
// even indices get a button icon, so Content(3) gives icons to promos 0 and 2 and none to promo 1.
// Content(0) leaves just the home title.
ForParentsData Content(int promos, bool icons = true) {
    ForParentsData data;
    data.HomeData->Title = "Home";
    for (int i = 0; i < promos; ++i) {
        PromoData promo;
        promo.Title = "Promo " + std::to_string(i);
        promo.ButtonTitle = "Open " + std::to_string(i);
        promo.ButtonUrl = "https://example.com/app" + std::to_string(i);
        if (icons && i % 2 == 0) {
            promo.ButtonIconMd5 = "icon" + std::to_string(i);
            promo.SetButtonImageData(*promo.ButtonIconMd5, "img/icon" + std::to_string(i) + ".png");
        }
        promo.Attachments.push_back(std::make_shared<ImageData>("g" + std::to_string(i), "img/g" + std::to_string(i) + ".png"));
        data.ProductsData.push_back(std::move(promo));
    }
    return data;
}

class ParentsPageFillersTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        LoadScene("ForParents");
        engine::Links::ClearOpened();
    }
};

// Matching is strict: the address must stand in quotes, and the bracket must follow the closing
// quote directly. A space before the bracket, a missing quote or a scheme with nothing after it
// yields no address. In the nested case the broken outer tag is passed over and the inner one is
// still found.
TEST(ParentsLinkScanTest, OnlyWholeLinkTagsToWebAddressesAreFound) {
    struct Case {
        const char* text;
        std::vector<std::string> urls;
    };
    const Case cases[] = {
        {R"(See <link="https://a.com/x">A</link> and <link="https://b.com">B</link>.)", {"https://a.com/x", "https://b.com"}},
        {R"(<link="http://plain.com">p</link>)", {"http://plain.com"}},
        {R"(<link="javascript:alert;">x</link>)", {}},
        {R"(<link="https://">empty</link>)", {}},
        {R"(<link="https://a.com" >spaced</link>)", {}},
        {R"(<link="https://a.com)", {}},
        {R"(<link=https://a.com>bare</link>)", {}},
        {R"(<link="<link="https://a.com">x</link>)", {"https://a.com"}},
        {"no links at all", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PageFiller::ExtractUrls(c.text), c.urls) << c.text;
}

// Narrower than the scan above: ExtractUrls finds a plain http address, yet AddExistingLinks must
// not register it, so a paragraph holding only such links gets no opener component at all.
TEST_F(ParentsPageFillersTest, AParagraphGetsOneLinkOpenerForItsAllowedLinksOnly) {
    struct Case {
        const char* text;
        std::vector<std::string> registered;  // empty: no opener at all
    };
    const Case cases[] = {
        {R"(<link="https://a.com">a</link> <link="https://b.com">b</link>)", {"https://a.com", "https://b.com"}},
        {R"(<link="http://plain.com">plain</link> <link="javascript:void">js</link>)", {}},
        {"Nothing to open", {}},
    };
    for (const Case& c : cases) {
        Object label = MakeLabel("Paragraph", {});
        PageFiller::AddExistingLinks(label, c.text);
        auto opener = label.GetComponent<toolkit::LinkOpenerRichText>();
        ASSERT_EQ(static_cast<bool>(opener), !c.registered.empty()) << c.text;
        if (!opener) continue;
        std::vector<std::string> ids;
        for (const auto& link : opener->Links()) ids.push_back(link.LinkId);
        EXPECT_EQ(ids, c.registered);
        EXPECT_EQ(label.GetComponents<toolkit::LinkOpenerRichText>().size(), 1u);
    }
}

TEST_F(ParentsPageFillersTest, HomePageShowsItsTextsAndThePictureOnceItArrives) {
    auto content = std::make_shared<HomeContent>();
    Object page = Make("Home");
    // The page stays inactive while its references are assigned, so they are all in place when it
    // becomes active.
    page.SetActive(false);
    auto filler = page.AddComponent<AboutUsFiller>();
    filler->_remoteContent = content;
    filler->_heading = MakeLabel("Heading", page.transform()).GetComponent<engine::Label>();
    filler->_paragraph = MakeLabel("Paragraph", page.transform()).GetComponent<engine::Label>();
    Object image = Make("Image", page.transform());
    filler->_image = image.AddComponent<engine::UiImage>();
    page.SetActive(true);

    ForParentsData data = Content(0);
    data.HomeData->Description = R"(Read <link="https://example.com/privacy">this</link>.)";
    content->SetPageContent(data);
    EXPECT_EQ(filler->_heading->Text(), "Home");
    EXPECT_TRUE(filler->_paragraph->object().GetComponent<toolkit::LinkOpenerRichText>());
    EXPECT_FALSE(filler->_image->GetSprite());
    // The texture is set on the test's own data after the hand-over and the page still reacts, so
    // the filler side must hold on to the same HomeData object and not to a clone of it.
    data.HomeData->SetTexture(engine::Texture::Create(30, 20));
    ASSERT_TRUE(filler->_image->GetSprite());
    EXPECT_EQ(filler->_image->GetSprite()->Pivot().x, 0);
    // A width of 30 pixels gives 0.3 units, that is 100 pixels per unit.
    EXPECT_EQ(filler->_image->GetSprite()->Size().x, 0.3f);
}

// Five block slots, each text block laid out as the page template has it.
struct ProductsPage {
    std::shared_ptr<ProductsContent> content = std::make_shared<ProductsContent>();
    Object page = Make("Products");
    engine::Ref<HomeFiller> filler;

    ProductsPage() {
        page.SetActive(false);
        filler = page.AddComponent<HomeFiller>();
        filler->_remoteContent = content;
        for (int i = 0; i < 5; ++i) {
            Object image = Make("ImageBlock" + std::to_string(i), page.transform());
            // The inner call runs first, so the gallery ends up two levels below the image block,
            // at child 0 of child 0, the path that Gallery walks.
            Object holder = Make("Holder", Make("Frame", image.transform()).transform());
            holder.AddComponent<toolkit::SwipeableGallery>();
            // The tests index the next four children by position: 0 heading row, 1 paragraph row,
            // 2 plain button, 3 button with icon. Inserting one in between shifts the indices
            // after it.
            Object text = Make("TextBlock" + std::to_string(i), page.transform());
            MakeLabel("Heading", Make("HeadingRow", text.transform()).transform());
            MakeLabel("Paragraph", Make("ParagraphRow", text.transform()).transform());
            Object plain = Make("Button", text.transform());
            plain.AddComponent<engine::Button>();
            plain.AddComponent<toolkit::LinkOpener>();
            MakeLabel("Label", plain.transform());
            Object withIcon = Make("IconButton", text.transform());
            withIcon.AddComponent<engine::Button>();
            withIcon.AddComponent<toolkit::LinkOpener>();
            // The icon comes before the label, so in this button the label is child 1, while in
            // the plain one it is child 0.
            Make("Icon", withIcon.transform()).AddComponent<engine::UiImage>();
            MakeLabel("Label", withIcon.transform());
            filler->_imageBlocks.push_back(image.transform());
            filler->_textBlocks.push_back(text.transform());
        }
        page.SetActive(true);
    }
    Transform Text(int i) const { return filler->_textBlocks[i]; }
    engine::Ref<toolkit::SwipeableGallery> Gallery(int i) const {
        return filler->_imageBlocks[i].GetChild(0).GetChild(0).object().GetComponent<toolkit::SwipeableGallery>();
    }
};

// Three promos go into five slots, so slots 3 and 4 must hide both their blocks. Promo 1 gets
// something other than a web address: its block and button still show, but tapping the button must
// open nothing.
TEST_F(ParentsPageFillersTest, ProductsBlocksShowTheirPromosWithTheRightButtonAndHideTheRest) {
    ProductsPage products;
    ForParentsData data = Content(3);
    data.ProductsData[1].ButtonUrl = "javascript:steal()";
    products.content->SetPageContent(data);

    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(products.Text(i).object().ActiveSelf(), i < 3);
        EXPECT_EQ(products.filler->_imageBlocks[i].object().ActiveSelf(), i < 3);
    }
    EXPECT_EQ(TextOf(products.Text(0).GetChild(0).GetChild(0)), "Promo 0");
    // Promo 0 has an icon, promo 1 none.
    EXPECT_FALSE(products.Text(0).GetChild(2).object().ActiveSelf());
    EXPECT_TRUE(products.Text(0).GetChild(3).object().ActiveSelf());
    EXPECT_EQ(TextOf(products.Text(0).GetChild(3).GetChild(1)), "Open 0");
    EXPECT_TRUE(products.Text(1).GetChild(2).object().ActiveSelf());
    EXPECT_FALSE(products.Text(1).GetChild(3).object().ActiveSelf());

    // The icon appears on its button when it arrives.
    Transform icon = products.Text(0).GetChild(3).GetChild(0);
    EXPECT_EQ(icon.object().Name(), "img/icon0.png");
    data.ProductsData[0].ButtonImgData->SetTexture(engine::Texture::Create(8, 8));
    EXPECT_TRUE(icon.object().GetComponent<engine::UiImage>()->GetSprite());

    // The taps go to the visible buttons: child 3 for promos 0 and 2, which have icons, and child
    // 2 for promo 1.
    products.Text(0).GetChild(3).object().GetComponent<engine::Button>()->OnClick().Invoke();
    products.Text(1).GetChild(2).object().GetComponent<engine::Button>()->OnClick().Invoke();
    products.Text(2).GetChild(3).object().GetComponent<engine::Button>()->OnClick().Invoke();
    engine::Engine::RunFrames(3);
    EXPECT_EQ(engine::Links::Opened(), (std::vector<std::string>{"https://example.com/app0", "https://example.com/app2"}));
}

// Filling waits on one count over all galleries, not one per gallery. Promo 0 has 1 picture and
// promo 1 has 2, so the count starts at 3. After two textures gallery 0 has all it needs and is
// still empty; the third texture fills both.
TEST_F(ParentsPageFillersTest, GalleriesAreFilledTogetherOnceTheirLastPictureArrived) {
    ProductsPage products;
    ForParentsData data = Content(2, false);
    data.ProductsData[1].Attachments.push_back(std::make_shared<ImageData>("g1b", "img/g1b.png"));
    products.content->SetPageContent(data);
    EXPECT_EQ(products.filler->_galleryImageCount, 3);

    data.ProductsData[0].Attachments[0]->SetTexture(engine::Texture::Create(4, 4));
    data.ProductsData[1].Attachments[1]->SetTexture(engine::Texture::Create(4, 4));
    EXPECT_TRUE(products.Gallery(0)->Images().empty());
    EXPECT_TRUE(products.Gallery(1)->Images().empty());
    data.ProductsData[1].Attachments[0]->SetTexture(engine::Texture::Create(4, 4));
    EXPECT_FALSE(products.Gallery(0)->Images().empty());
    EXPECT_FALSE(products.Gallery(1)->Images().empty());
}

// A questions page of three drop-downs after an intro child, and a closing child.
struct QuestionsPage {
    std::shared_ptr<FaqContent> remote = std::make_shared<FaqContent>();
    std::shared_ptr<FaqContent> android = std::make_shared<FaqContent>();
    Object page = Make("Questions");
    engine::Ref<FaqFiller> filler;

    // A given built-in list serves every store; the default one only Android.
    explicit QuestionsPage(std::shared_ptr<FaqContent> builtIn = nullptr) {
        page.SetActive(false);
        android->DropDowns = {{"Built-in 1", "a1"}, {"Built-in 2", "a2"}, {"Built-in 3", "a3"}};
        const bool everyStore = builtIn != nullptr;
        if (builtIn) android = builtIn;
        Make("Intro", page.transform());
        Transform first;
        for (int i = 0; i < 3; ++i) {
            Object dropDown = Make("DropDown" + std::to_string(i), page.transform());
            // Calls nest from the inside out, giving Head, Button, Row, with the question label as
            // the only child of the row. Question walks this path with four zero indices, the
            // first of which picks the head over the body.
            Transform row = Make("Row", Make("Button", Make("Head", dropDown.transform()).transform()).transform()).transform();
            MakeLabel("Question", row);
            MakeLabel("Answer", Make("Body", dropDown.transform()).transform());
            if (i == 0) first = dropDown.transform();
        }
        Make("Footer", page.transform());
        filler = page.AddComponent<FaqFiller>();
        filler->_remoteContent = remote;
        filler->_offlineAndroid = android;
        // One list object is shared by the three fields here, so a page built from a given list
        // shows it whichever of these platforms is set.
        if (everyStore) filler->_offlineAmazon = filler->_offlineIOS = android;
        // The filler gets a reference to the first drop-down only, yet the tests expect the two
        // after it to be filled as well.
        filler->_firstDropDown = first;
        page.SetActive(true);
    }
    Transform DropDown(int i) const { return page.transform().GetChild(1 + i); }
    std::string Question(int i) const { return TextOf(DropDown(i).GetChild(0).GetChild(0).GetChild(0).GetChild(0)); }
};

// Remote questions replace the built-in list as soon as they are set. Three drop-downs and two
// remote questions leave one over, which hides while the intro stays. With no questions at all,
// everything but the last child hides, the intro included.
TEST_F(ParentsPageFillersTest, QuestionsShowTheBuiltInListUntilRemoteOnesArriveAndHideWhatIsLeftOver) {
    QuestionsPage questions;
    EXPECT_EQ(questions.Question(0), "Built-in 1");
    EXPECT_EQ(questions.Question(2), "Built-in 3");

    ForParentsData data;
    data.FaqData = {{"Remote 1", R"(See <link="https://example.com/faq">here</link>)"}, {"Remote 2", "b"}};
    questions.remote->SetPageContent(data);
    EXPECT_EQ(questions.Question(0), "Remote 1");
    EXPECT_EQ(questions.Question(1), "Remote 2");
    EXPECT_TRUE(questions.DropDown(0).GetChild(1).GetChild(0).object().GetComponent<toolkit::LinkOpenerRichText>());
    EXPECT_TRUE(questions.page.transform().GetChild(0).object().ActiveSelf());
    EXPECT_FALSE(questions.DropDown(2).object().ActiveSelf());

    data.FaqData.clear();
    questions.remote->SetPageContent(data);
    auto children = questions.page.transform().Children();
    // Written as i + 1 < size, because size - 1 is unsigned and would wrap around on an empty
    // list.
    for (std::size_t i = 0; i + 1 < children.size(); ++i) EXPECT_FALSE(children[i].object().ActiveSelf()) << i;
    EXPECT_TRUE(children.back().object().ActiveSelf());
}

TEST_F(ParentsPageFillersTest, TheAuthoredBuiltInQuestionsOfEachStoreFillThePage) {
    struct Case { engine::Platform platform; const char* asset; };
    for (const Case& c : {Case{engine::Platform::Android, "parents/FaqOfflineAndroid"},
                          Case{engine::Platform::Amazon, "parents/FaqOfflineAmazon"},
                          Case{engine::Platform::Ios, "parents/FaqOfflineIOS"}}) {
        SCOPED_TRACE(c.asset);
        auto facts = engine::DeviceProfile::Get();
        facts.platform = c.platform;
        engine::DeviceProfile::Set(facts);
        auto builtIn = engine::Assets::Load<FaqContent>(c.asset);
        ASSERT_TRUE(builtIn);
        // Entries 0 and 2 are read below and the page has three drop-downs, so a shorter list has
        // to stop the test here.
        ASSERT_GE(builtIn->DropDowns.size(), 3u);
        QuestionsPage questions(builtIn);
        EXPECT_EQ(questions.Question(0), builtIn->DropDowns[0].Heading);
        EXPECT_EQ(questions.Question(2), builtIn->DropDowns[2].Heading);
    }
}

// The first tap on an item only arms it and shows its bin. A second tap inside the two-second
// window deletes it; otherwise the item goes back to normal. Deleting all goes through a dialog
// instead. The keys reported through OnDelete are collected in order.
TEST_F(ParentsPageFillersTest, ADownloadIsRemovedByASecondTapWithinTwoSecondsAndAllByYes) {
    auto content = std::make_shared<DownloadsContent>();
    content->SetPageContent("Downloads", "Saved rooms", {{"a", {}}, {"b", {}}, {"c", {}}});
    std::vector<std::string> deleted;
    content->OnDelete.Add([&](const std::string& key) { deleted.push_back(key); });
    Object page = Make("Downloads");
    page.SetActive(false);
    auto filler = page.AddComponent<DownloadsFiller>();
    filler->_remoteContent = content;
    filler->_heading = MakeLabel("Heading", page.transform()).GetComponent<engine::Label>();
    filler->_paragraph = MakeLabel("Paragraph", page.transform()).GetComponent<engine::Label>();
    filler->_deleteButton = Make("DeleteAll", page.transform());
    Transform container = Make("Items", page.transform()).transform();
    Object item = Make("Item", container);
    item.AddComponent<engine::UiImage>();
    item.AddComponent<engine::Button>();
    // The bin is child 0 of the item and starts hidden; whether it is active tells below if the
    // item is armed.
    Make("Bin", item.transform()).SetActive(false);
    filler->_itemContainer = container;
    page.SetActive(true);
    // One frame later the container must hold exactly one child per key, with no fourth for the
    // sample item it started with.
    engine::Engine::Frame();

    ASSERT_EQ(container.ChildCount(), 3);
    EXPECT_TRUE(filler->_deleteButton.ActiveSelf());
    Object a = container.GetChild(0).object();
    EXPECT_EQ(a.Name(), "a");
    a.GetComponent<engine::Button>()->OnClick().Invoke();
    EXPECT_TRUE(a.transform().GetChild(0).object().ActiveSelf());
    engine::Engine::RunSeconds(2.5f);
    EXPECT_FALSE(a.transform().GetChild(0).object().ActiveSelf());
    EXPECT_EQ(a.GetComponent<engine::UiImage>()->GetColor().r, 1.0f);

    a.GetComponent<engine::Button>()->OnClick().Invoke();
    engine::Engine::RunSeconds(1);
    // After 1 of the 2 seconds the red channel stands near 0.5. The comparison has a tolerance
    // because the value depends on frame times added up in floating point.
    EXPECT_NEAR(a.GetComponent<engine::UiImage>()->GetColor().r, 0.5f, 1e-4);
    a.GetComponent<engine::Button>()->OnClick().Invoke();
    engine::Engine::Frame();
    EXPECT_EQ(deleted, (std::vector<std::string>{"a"}));
    EXPECT_EQ(container.ChildCount(), 2);

    content->RemoveItem("nobody");
    EXPECT_EQ(deleted.size(), 1u);

    filler->OnDeleteAll();
    ASSERT_TRUE(engine::AlertDialog::Answer(0));
    engine::Engine::Frame();
    engine::Engine::Frame();
    // After a is gone, b and c are left, and they are reported from last to first.
    EXPECT_EQ(deleted, (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_TRUE(content->DownloadsIcons.empty());
}

}  // namespace
