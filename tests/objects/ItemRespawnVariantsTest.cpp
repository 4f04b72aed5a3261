/*
 * Checks where an item comes back after a respawn, depending on how its JSON was built: as a plain
 * item, with a separate custom respawn component, or as an item type tied to a home cell. Each
 * test builds the room with Enter, calls Respawn with a 3 s wait and steps simulated time across
 * the end of it. The table test compares the destinations, and the other two cover an item
 * destroyed while it waits and a second request made during the wait.
 */
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "objects/CustomItemRespawn.h"
#include "tests/world/PropFixture.h"

using namespace engine;

namespace {

// A room with a cake at (4, 0) and its home cell at (-4, 0); the test prop listens to the cell.
class ItemRespawnVariantsTest : public PropRoomTest {
protected:
    enum class Kind { Plain, Custom, InCell };

    // Starts from the plain item JSON and patches it per kind. Component 1 is the item itself,
    // with id 102 for object 2, so the custom component's _item points back at it. InCell swaps
    // that component's type but keeps its id, and _homeCell 101 is the component of cell object 1.
    static nlohmann::json Cake(Kind kind, int colour = 0) {
        auto cake = ItemObject(2, "cake", {4, 0}, {{"_typeColor", colour}});
        if (kind == Kind::Custom) {
            cake["components"][1]["fields"]["_useCustomRespawnLogic"] = true;
            cake["components"].push_back({{"type", "Sandbox.Gameplay.Items.CustomItemRespawn"}, {"fields", {{"_item", 102}}}});
        }
        if (kind == Kind::InCell) {
            cake["components"][1]["type"] = "Sandbox.Gameplay.Items.ItemRespawnInCell";
            cake["components"][1]["fields"]["_homeCell"] = 101;
        }
        return cake;
    }

    // The home cell wants a green item only.
    void Enter(Kind kind, int colour = 0) {
        // Colour 1 is the one the cell accepts, so a cake of colour 1 fits and one of colour 2 is
        // refused. The cup also has colour 1, which lets it stand as the occupant in the row where
        // the home is taken.
        LoadPropRoom({CellObject(1, "home", {-4, 0}, {{"_color", {{"typeColor", 1}, {"onlyTrueObject", true}}}})},
                     {Cake(kind, colour), ItemObject(3, "cup", {8, 0}, {{"_typeColor", 1}})});
    }

    Transform ItemParent() { return world::Level::Instance()->ItemParent(); }
};

TEST_F(ItemRespawnVariantsTest, EachVariantBringsTheItemBackToItsOwnPlace) {
    enum class Place { Room, Start, Home };
    struct Row {
        const char* name;
        Kind kind;
        int colour;
        bool homeTaken;
        Place place;
    };
    const std::vector<Row> rows = {
        {"a plain item comes back somewhere in the room", Kind::Plain, 1, false, Place::Room},
        {"a custom respawn brings it back where it first stood", Kind::Custom, 1, false, Place::Start},
        {"an empty home cell takes it back", Kind::InCell, 1, false, Place::Home},
        {"a home cell taken by another item leaves it a plain item", Kind::InCell, 1, true, Place::Room},
        {"a home cell the item does not fit leaves it a plain item", Kind::InCell, 2, false, Place::Room},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Enter(row.kind, row.colour);
        auto cake = ItemNamed("cake");
        auto cup = ItemNamed("cup");
        auto home = CellNamed("home");
        ASSERT_TRUE(cake && cup && home);
        if (row.homeTaken) home->SetItem(cup, false, false);
        // Drops what the prop recorded during setup, including the cup's placement, so that the
        // front entry checked below comes from the respawn.
        prop_->calls.clear();
        int respawns = 0;
        cake->OnRespawnItem().Add([&] { ++respawns; });
        LogCapture log;

        cake->Respawn(0, 3);
        EXPECT_EQ(respawns, 1);
        // Only a cake that gets its home cell waits as an inactive object. In the other rows,
        // including the two where the home cell is unavailable, it stays active at scale 0.
        bool hidden = row.place == Place::Home;
        EXPECT_EQ(cake->object().ActiveSelf(), !hidden);
        if (!hidden) EXPECT_EQ(cake->transform().LocalScale().x, 0.0f) << "small until it grows back";
        // Just short of the 3 s wait, so a hidden cake must not have reappeared yet.
        H().StepSeconds(2.9f);
        EXPECT_EQ(cake->object().ActiveSelf(), !hidden);
        H().StepSeconds(0.9f);  // 3.8 s in all
        ASSERT_TRUE(cake) << "a respawn never destroys the item";
        EXPECT_TRUE(cake->object().ActiveSelf());
        EXPECT_EQ(cake->transform().LocalScale().x, 1.0f);
        EXPECT_FALSE(cake->IsBlocked());
        switch (row.place) {
            case Place::Home:
                EXPECT_EQ(home->GetItem(), cake);
                EXPECT_EQ(cake->transform().Parent(), home->transform());
                EXPECT_NEAR(cake->transform().Position().x, -4.0f, 1e-4f);
                ASSERT_FALSE(prop_->calls.empty());
                EXPECT_EQ(prop_->calls.front(), "Set home true start") << "a start placement: no sound, no reaction";
                break;
            case Place::Start:
                EXPECT_EQ(cake->transform().Parent(), ItemParent());
                EXPECT_NEAR(cake->transform().LocalPosition().x, 4.0f, 1e-4f);
                break;
            case Place::Room:
                EXPECT_EQ(cake->transform().Parent(), ItemParent());
                // The spot in the room is not fixed, so this row checks the parent and that the
                // home cell did not take the cake.
                EXPECT_NE(home->GetItem(), cake);
                break;
        }
        if (row.homeTaken) EXPECT_EQ(home->GetItem(), cup) << "the occupant stays";
        EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    }
}

// The hidden wait belongs to the item: gone meanwhile, nothing more happens to it or its cell.
TEST_F(ItemRespawnVariantsTest, AnItemGoneWhileHiddenEndsItsRespawn) {
    Enter(Kind::InCell, 1);
    auto cake = ItemNamed("cake");
    auto home = CellNamed("home");
    LogCapture log;
    cake->Respawn(0, 3);
    // The cell holds the cake from the moment of the call, while it is still hidden. Destroying it
    // therefore has to empty the cell as well, which the end of the test checks.
    ASSERT_EQ(home->GetItem(), cake);
    H().StepSeconds(1.0f);
    Object::Destroy(cake->object());
    // Runs to 5 s in all, well past the moment the wait would have ended, so a leftover step
    // touching the destroyed cake would show up here.
    H().StepSeconds(4.0f);
    EXPECT_FALSE(cake);
    EXPECT_FALSE(home->GetItem());
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
}

// A second request starts the wait again: the first one never finishes.
TEST_F(ItemRespawnVariantsTest, ASecondCustomRespawnCancelsTheFirst) {
    Enter(Kind::Custom);
    auto cake = ItemNamed("cake");
    int thrown = 0;
    cake->OnThrowAway().Add([&] { ++thrown; });
    cake->Respawn(0, 3);
    H().StepSeconds(2.0f);
    // Sent at 2 s, so the new wait runs until 5 s and the growth ends at 5.5 s. The checks fall at
    // 4 s, when the first request would already have finished, and at 5.6 s, when only the second
    // has. One throw in total shows that the first never completed.
    cake->Respawn(0, 3);
    EXPECT_EQ(cake->transform().LocalScale().x, 0.0f);
    H().StepSeconds(2.0f);  // the first would have ended at 3.5 s
    EXPECT_EQ(thrown, 0);
    EXPECT_EQ(cake->transform().LocalScale().x, 0.0f);
    H().StepSeconds(1.6f);
    EXPECT_EQ(thrown, 1);
    EXPECT_EQ(cake->transform().LocalScale().x, 1.0f);
}

}  // namespace
