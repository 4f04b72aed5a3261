/*
 * Answers the themed offer both ways and follows what the menu does next: which scenes become
 * active, how loud the characters are and whether they are themed. Each case needs an unanswered
 * offer, so the fixture is rebuilt between them.
 */
#include <string>
#include <utility>
#include <vector>

#include "MenuFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "frame/mainmenu/MenuCharacter.h"
#include "frame/popups/ThematicPopUp.h"

using namespace engine;

namespace {

class ThematicSystemHandlerTest : public MenuTest {
protected:
    // Gathered anew for each check, because accepting the offer reloads the scene and replaces the
    // characters.
    static std::vector<Ref<AudioSource>> CharacterAudio() {
        std::vector<Ref<AudioSource>> sources;
        for (const auto& character : Object::FindAll<frame::MenuCharacter>(true))
            sources.push_back(character->GetComponent<AudioSource>());
        return sources;
    }
    Ref<Button> OfferButton(const std::string& name) {
        Object offer = Object::Find("Popups Canvas").transform().Find("ThematicPopUp").object();
        return offer.transform().Find(name).object().GetComponent<Button>();
    }
};

// The offer quiets the menu characters while it shows. Accepting it reloads the menu through
// the loading scene, and the new menu loads the themed characters; declining keeps the menu.
TEST_F(ThematicSystemHandlerTest, AcceptedOfferReloadsTheMenuWithThemedCharacters) {
    struct Case {
        const char* button;
        std::vector<std::string> scenes;
        bool themed;
    };
    bool first = true;
    for (const Case& c : {Case{"Accept", {"MainMenu", "LoadingScene", "MainMenu"}, true},
                          Case{"Decline", {"MainMenu"}, false}}) {
        SCOPED_TRACE(c.button);
        if (!std::exchange(first, false)) {
            TearDown();
            SetUp();
        }
        OpenMenu(std::nullopt);
        auto offer = frame::ThematicPopUp::Instance();
        ASSERT_TRUE(offer);
        ASSERT_TRUE(offer->IsPopupShowed);
        for (const auto& source : CharacterAudio()) EXPECT_FLOAT_EQ(source->Volume(), 0.0f);

        OfferButton(c.button)->Press();
        // StepUntilScene appends a scene only when it differs from the last entry, so starting
        // with MainMenu leaves a declined offer at one entry. After Accept the menu may still be
        // active at first; the wait goes on because the scenes manager must also be free to load.
        std::vector<std::string> seen{"MainMenu"};
        EXPECT_TRUE(StepUntilScene("MainMenu", &seen));
        EXPECT_EQ(seen, c.scenes);
        // Gives the volume time to come back from 0 to 0.9 before it is read.
        H().StepSeconds(1.0f);
        for (const auto& source : CharacterAudio()) EXPECT_FLOAT_EQ(source->Volume(), 0.9f);
        for (const auto& character : Object::FindAll<frame::MenuCharacter>(true))
            EXPECT_EQ(character->IsThematicOn(), c.themed) << character->object().Name();
        // Asks for the instance again, since after a reload the earlier reference belongs to the
        // old menu.
        EXPECT_FALSE(frame::ThematicPopUp::Instance()->IsPopupShowed) << "offered once per run";
        EXPECT_EQ(H().WarningCount(), 0);
    }
}

}  // namespace
