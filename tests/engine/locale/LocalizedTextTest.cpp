/*
 * Follows a text component through enabling, language changes, disabling and destruction, and
 * records what it is told to show. A lookup goes from the component's two terms, one for the text
 * and one for the font, through Localization to Apply or the onApply callback. The fixture writes
 * three languages whose fonts differ only for Thai, so both values can be seen to change.
 */
#include "engine/locale/LocalizedText.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/io/Files.h"
#include "engine/locale/Localization.h"

#include "tests/engine/io/TempFolder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace engine {
namespace {

// Keeps each call instead of the latest value, so a test can also see that nothing was applied.
class RecordingText : public LocalizedText {
public:
    std::vector<std::pair<std::string, std::string>> applied;

protected:
    void Apply(const std::string& text, const std::string& fontName) override { applied.emplace_back(text, fontName); }
};

class LocalizedTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        ASSERT_TRUE(Files::WriteText(temp_ / "languages.json", R"({"languages": [{"name": "English", "code": "en"},
            {"name": "Russian", "code": "ru"}, {"name": "Thai", "code": "th"}]})"));
        ASSERT_TRUE(Files::WriteText(temp_ / "English/terms.json", R"({"hello": "Hello", "font": "DejaVuSans"})"));
        ASSERT_TRUE(Files::WriteText(temp_ / "Russian/terms.json", R"({"hello": "Привет", "font": "DejaVuSans"})"));
        ASSERT_TRUE(Files::WriteText(temp_ / "Thai/terms.json", R"({"hello": "สวัสดี", "font": "Thai"})"));
        Localization::SetFolder(temp_.Path());
    }
    void TearDown() override { Engine::Reset(); }

    // Made inactive so the terms are in place before it is enabled.
    Ref<RecordingText> Make(Object& object, bool localizeOnEnable = true) {
        // The caller owns the object through this reference; the returned Ref points to the
        // component on it.
        object = Object::Create("label");
        object.SetActive(false);
        auto text = object.AddComponent<RecordingText>();
        text->SetTerm("hello");
        text->SetFontTerm("font");
        text->localizeOnEnable = localizeOnEnable;
        return text;
    }

    using Applied = std::vector<std::pair<std::string, std::string>>;
    test::TempFolder temp_;
};

TEST_F(LocalizedTextTest, FollowsTheLanguageWhileEnabled) {
    Object object;
    auto text = Make(object);
    object.SetActive(true);
    // Exactly one entry: enabling applies once, with the terms set beforehand.
    EXPECT_EQ(text->applied, (Applied{{"Hello", "DejaVuSans"}}));

    Localization::SetCurrent("Thai");
    EXPECT_EQ(text->applied.back(), (std::pair<std::string, std::string>{"สวัสดี", "Thai"}));
    object.SetActive(false);
    Localization::SetCurrent("Russian");
    EXPECT_EQ(text->applied.size(), 2u);  // disabled: left alone
    object.SetActive(true);
    EXPECT_EQ(text->applied.back().first, "Привет");  // caught up when enabled again
    EXPECT_EQ(text->Text(), "Привет");

    Object::Destroy(object);
    // Destroy is followed by a frame so that the removal has taken place before the language
    // changes again.
    Engine::RunFrames(1);
    EXPECT_TRUE(Localization::SetCurrent("English"));  // nothing left listening to reach
}

TEST_F(LocalizedTextTest, LocalizesOnlyWhenAskedOnceOnEnableIsOff) {
    Object object;
    auto text = Make(object, false);
    object.SetActive(true);
    // With localizeOnEnable off, enabling alone applies nothing.
    EXPECT_TRUE(text->applied.empty());

    text->Localize();
    text->Localize();  // same text and font: not applied again
    EXPECT_EQ(text->applied.size(), 1u);
    // The argument forces this one call, although neither text nor font has changed.
    text->Localize(true);
    EXPECT_EQ(text->applied.size(), 2u);
    // The field does the same without an argument, for calls made while it is set.
    text->forceLocalize = true;
    text->Localize();
    EXPECT_EQ(text->applied.size(), 3u);

    // A component can also be connected without deriving from it.
    std::string shown;
    auto plain = object.AddComponent<LocalizedText>();
    plain->onApply = [&](const std::string& t, const std::string&) { shown = t; };
    plain->SetTerm("hello");
    plain->Localize();
    EXPECT_EQ(shown, "Hello");
    Localization::SetCurrent("Russian");
    // No second Localize call is needed: the language change reaches this component as well.
    EXPECT_EQ(shown, "Привет");
}

}  // namespace
}  // namespace engine
