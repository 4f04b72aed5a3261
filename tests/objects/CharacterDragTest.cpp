#include <set>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/core/Engine.h"
#include "engine/physics/Body.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Templates.h"
#include "objects/Character.h"
#include "objects/CharacterSave.h"
#include "objects/CharactersStack.h"
#include "objects/Skateboard.h"
#include "shelf/BottomShelf.h"
#include "tests/world/PropFixture.h"
#include "world/Cell.h"
#include "world/FloorCollider.h"
#include "world/SceneLoader.h"
#include "world/ShelfContentCharacters.h"
#include "world/SolidFloorsController.h"

using namespace engine;

namespace {

constexpr int Yarlo = 6, Mirsel = 4;

// A room with a floor band at y -3 (from -4 to -2), a seat at (6, 0), a seating cell of a test
// prop at (-6, 0), a skateboard at (0, -2) whose trigger reaches up to its rider, and the characters the test gives, under the room's
// character registry.
class CharacterDragTest : public RoomTest {
protected:
    struct Placed {
        std::string name;
        Vector2 at;
        int type = 0;
        bool active = true;
    };

    static nlohmann::json CharacterObject(int id, const Placed& c) {
        nlohmann::json o = {{"id", id}, {"name", c.name}, {"position", {c.at.x, c.at.y, 0}},
                            {"components",
                             {{{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {1, 2}}, {"offset", {0, 0.5}}}}},
                              {{"type", "Engine.Skeleton"}, {"fields", {{"skeletonData", "skeletons/character.json"}}}},
                              {{"type", "Sandbox.Gameplay.Characters.Character"}, {"id", id + 100}, {"fields", {{"_typeCharacter", c.type}}}}}}};
        if (!c.active) o["active"] = false;
        return o;
    }
    static nlohmann::json Box(int id, const char* name, Vector2 at, Vector2 size, nlohmann::json component) {
        return {{"id", id}, {"name", name}, {"position", {at.x, at.y, 0}},
                {"components", {{{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {size.x, size.y}}}}}, component}}};
    }

    // Builds the room; the characters listed in the room are the active ones, in order.
    void LoadCharacterRoom(const std::vector<Placed>& characters, std::shared_ptr<world::ShelfContentCharacters> shelf = nullptr,
                           bool keepSaves = false) {
        if (!keepSaves) objects::CharacterSave::CharacterDataTable()->clear();
        auto scene = RoomScene(64);
        auto& room = scene["objects"][1];
        auto& fields = room["components"][0]["fields"];
        fields["_floor"] = 101;
        fields["_floorColliders"] = {102};
        fields["_cells"] = {103};
        fields["_charactersStack"] = 105;
        nlohmann::json ids = nlohmann::json::array(), children = nlohmann::json::array();
        for (size_t i = 0; i < characters.size(); ++i) {
            children.push_back(CharacterObject(static_cast<int>(10 + i), characters[i]));
            if (characters[i].active) ids.push_back(static_cast<int>(110 + i));
        }
        fields["_characters"] = ids;
        room["children"].push_back(Box(1, "Floor", {0, -3}, {64, 2}, {{"type", "Sandbox.Gameplay.FloorCollider"}, {"id", 101}}));
        room["children"].push_back(
            Box(2, "Seat", {6, 0}, {2, 1}, {{"type", "Sandbox.Gameplay.FloorCollider"}, {"id", 102}, {"fields", {{"_isSitting", true}}}}));
        room["children"].push_back(
            {{"name", "Prop"},
             {"children", {Box(3, "SeatCell", {-6, 0}, {1, 1}, {{"type", "Sandbox.Gameplay.Cell"}, {"id", 103}, {"fields", {{"_isSitting", true}}}})}}});
        room["children"].push_back(Box(4, "Board", {0, -2}, {2, 3}, {{"type", "Sandbox.Gameplay.Lobby.Skateboard"}, {"id", 104}}));
        room["children"].push_back({{"id", 5},
                                    {"name", "Characters"},
                                    {"components", {{{"type", "Sandbox.Gameplay.Characters.CharactersStack"}, {"id", 105}}}},
                                    {"children", children}});
        scene["objects"].push_back({{"name", "Shelf"}, {"components", {{{"type", "Gameplay.UI.BottomShelf.BottomShelf"}}}}});
        ASSERT_TRUE(H().LoadSceneFromString(scene.dump(), "CharacterRoom"));
        ASSERT_TRUE(world::Level::Instance());
        if (shelf) world::Level::Instance()->_charactersConfig = shelf;
        H().Step();
        ASSERT_TRUE(world::Level::Instance()->IsBuilt());
        // The board rolls: it is a moving body, so its rider's trigger stays on it.
        Object::Find("Board").AddComponent<Body>()->SetType(BodyType::Kinematic);
        auto prop = Object::Find("Prop").AddComponent<TestProp>();
        prop->SetCells({Cell()});
        H().Step();
    }

    static Ref<objects::Character> Named(const std::string& name) {
        Object o = Object::Find(name);
        return o ? o.GetComponent<objects::Character>() : Ref<objects::Character>{};
    }
    static Ref<world::Cell> Cell() { return Object::Find("SeatCell").GetComponent<world::Cell>(); }
    static Ref<objects::Skateboard> Board() { return Object::Find("Board").GetComponent<objects::Skateboard>(); }
    static Ref<shelf::BottomShelf> Shelf() { return shelf::BottomShelf::Instance(); }

    void Carry(Ref<objects::Character> character, Vector2 to) {
        character->Drag()->OnDown().Invoke(finger_);
        character->transform().SetPosition({to.x, to.y, 0});
        Physics::SyncTransforms();
        H().Step(2);
    }
    void Release(Ref<objects::Character> character, Vector2 inertia = {0, 0}) {
        finger_.inertia = inertia;
        character->Drag()->OnUp().Invoke(finger_);
    }

    static std::string Where(Ref<objects::Character> character) {
        if (character->IsInShelf()) return "shelf";
        auto cell = Cell();
        if (character->GetCell() == cell && cell->GetCharacter() == character) return "cell";
        if (Board()->GetCharacterDrag() == character) return "skateboard";
        if (character->IsSeat() && character->GetDragSeat() &&
            character->transform().Parent() == character->GetDragSeat()->transform())
            return "seat";
        if (character->GetTypeStatus() == objects::CharacterDrag::TypeStatus::Dinamic && character->IsFall()) return "fall";
        return "floor";
    }

    // Steps until the character has landed, at most the given frames.
    bool StepUntilLanded(Ref<objects::Character> character, int frames = 400) {
        for (int i = 0; i < frames; ++i) {
            H().Step();
            if (!character->IsFall()) return true;
        }
        return false;
    }

    static std::string BodyAnimation(Ref<objects::Character> character) {
        auto skeleton = character->GetComponent<Skeleton>();
        return skeleton ? skeleton->Current(3).AnimationName() : "";
    }

    Finger finger_;
};

// The release tries, first rule first: the shelf, a free seat, a seating cell in reach, a free
// skateboard; otherwise the character falls.
TEST_F(CharacterDragTest, TheReleaseSendsTheCharacterToTheFirstPlaceThatTakesIt) {
    struct Row {
        const char* name;
        bool shelfOpen;
        Vector2 to;
        int type;
        const char* neighbour;  // another character standing there; "" for none
        Vector2 neighbourAt;
        const char* destination;
    };
    const std::vector<Row> rows = {
        {"over the band, shelf open", true, {-1, -5.6f}, 0, "", {}, "shelf"},
        {"at the shelf line, shelf open", true, {-1, -5.35f}, 0, "", {}, "shelf"},
        {"over the band, shelf closed", false, {-1, -5.6f}, 0, "", {}, "fall"},
        {"a free seat", false, {6, -0.5f}, 0, "", {}, "seat"},
        {"a seat before the cell and the board", true, {6, -0.5f}, 0, "", {}, "seat"},
        {"a crowded seat", false, {6, -0.5f}, 0, "other", {6.5f, -0.5f}, "fall"},
        {"a seating cell in reach", false, {-6, -1.2f}, 0, "", {}, "cell"},
        {"a seating cell exactly at its reach", false, {-6, -2}, 0, "", {}, "fall"},
        {"a free skateboard", false, {0, -2}, 0, "", {}, "skateboard"},
        {"open air", false, {-12, 2}, 0, "", {}, "fall"},
        {"Yarlo over a seat", false, {6, -0.5f}, Yarlo, "", {}, "fall"},
        {"Yarlo over a seating cell", false, {-6, -1.2f}, Yarlo, "", {}, "fall"},
        {"Yarlo over the skateboard", false, {0, -2}, Yarlo, "", {}, "fall"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Placed> cast = {{"mover", {-12, -3}, row.type}};
        if (*row.neighbour) cast.push_back({row.neighbour, row.neighbourAt});
        LoadCharacterRoom(cast);
        if (row.shelfOpen) Shelf()->Open();
        auto mover = Named("mover");
        Carry(mover, row.to);
        EXPECT_EQ(mover->GetTypeStatus(), objects::CharacterDrag::TypeStatus::Drag);
        EXPECT_EQ(Room()->GetActiveItemsCount(), 1);
        Release(mover);
        EXPECT_EQ(Where(mover), row.destination);
        EXPECT_NE(mover->GetTypeStatus(), objects::CharacterDrag::TypeStatus::Drag);
        // Only a return to the shelf leaves the drag flag set, until the next release in the room.
        EXPECT_EQ(mover->IsDrag(), std::string(row.destination) == "shelf");
        bool flying = std::string(row.destination) == "fall";
        EXPECT_EQ(Room()->GetActiveItemsCount(), 0);
        EXPECT_EQ(mover->GetExtraCollider().ActiveSelf(), flying);
    }
}

// A seated or celled character is placed by its sit height and recorded; the cell counts a
// character with mass 10 and never as a perfect fit; picking it up again frees the place.
TEST_F(CharacterDragTest, SeatsAndCellsPlaceTheCharacterAndRecordIt) {
    LoadCharacterRoom({{"a", {-12, -3}}, {"mirsel", {12, -3}, Mirsel}});
    auto a = Named("a");
    Carry(a, {6.3f, -0.5f});
    Release(a);
    H().StepSeconds(0.5f);
    // The skeleton's "sit-skirt" bone stands 0.3 above its origin.
    EXPECT_NEAR(a->transform().LocalPosition().y, -0.3f, 1e-4f);
    EXPECT_NEAR(a->transform().LocalPosition().x, 0.3f, 1e-4f);
    EXPECT_EQ(objects::CharacterSave::GetCharacterData(a->IdForSave).TypeState, objects::TypeSaveStateCharacter::OnSeat);

    auto mirsel = Named("mirsel");
    Carry(mirsel, {-6, -1.2f});
    Release(mirsel);
    H().StepSeconds(0.5f);
    auto cell = Cell();
    EXPECT_EQ(cell->GetCharacter(), mirsel);
    EXPECT_EQ(cell->GetCurrentMass(), 10);
    EXPECT_NEAR(mirsel->transform().LocalPosition().y, 0.23f - 0.3f, 1e-4f);
    EXPECT_EQ(objects::CharacterSave::GetCharacterData(mirsel->IdForSave).TypeState, objects::TypeSaveStateCharacter::Cell);
    // A character in the cell closes it to items.
    auto collider = cell->GetComponent<Collider>();
    EXPECT_FALSE(collider->Enabled());

    // Taken out of the cell, the cell is empty again and open to items; the character is under
    // its home parent, and forgets the cell once the finger carries it off.
    mirsel->Drag()->OnDown().Invoke(finger_);
    H().Step(2);
    EXPECT_EQ(mirsel->GetCell(), cell);
    Carry(mirsel, {-12, 2});
    EXPECT_FALSE(cell->GetCharacter());
    EXPECT_TRUE(collider->Enabled());
    EXPECT_EQ(mirsel->transform().Parent(), Object::Find("Characters").transform());
    EXPECT_EQ(mirsel->GetCell(), Ref<world::Cell>{});
    Release(mirsel);
    EXPECT_EQ(Where(mirsel), "fall");
}

// A fall lands on its temporary floor inside the band, or on "DownBorder" when that floor lies
// above the character; the landed character is recorded on the floor, its floor goes back to the
// pool, and a neighbour within reach greets together with it.
TEST_F(CharacterDragTest, AFallLandsOnItsTemporaryFloorOrOnTheDownBorder) {
    struct Row {
        const char* name;
        Vector2 from;
        bool neighbour;
        float lowest, highest;  // where the character may come to rest
    };
    const std::vector<Row> rows = {
        {"from above the band, alone", {-8, 2}, false, -4.0f, -1.8f},
        {"from above the band, with a neighbour", {-8, 2}, true, -4.0f, -1.8f},
        {"from below the band", {-8, -5.0f}, false, -5.6f, -5.4f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Placed> cast = {{"faller", {-12, -3}}};
        if (row.neighbour) cast.push_back({"neighbour", {-4, -3}});
        LoadCharacterRoom(cast);
        auto faller = Named("faller");
        Carry(faller, row.from);
        Release(faller, {0.05f, 0});
        ASSERT_TRUE(faller->GetCurrentSolidFloor());
        ASSERT_TRUE(StepUntilLanded(faller));
        float y = faller->transform().Position().y;
        EXPECT_GE(y, row.lowest);
        EXPECT_LE(y, row.highest);
        EXPECT_EQ(faller->GetTypeStatus(), objects::CharacterDrag::TypeStatus::Static);
        EXPECT_FALSE(faller->GetExtraCollider().ActiveSelf());
        EXPECT_FALSE(faller->GetCurrentSolidFloor());
        EXPECT_EQ(world::SolidFloorsController::Instance()->PooledCount(), 1u);
        EXPECT_EQ(objects::CharacterSave::GetCharacterData(faller->IdForSave).TypeState, objects::TypeSaveStateCharacter::Floor);
        // The greeting is one of the two hellos.
        auto greets = [](const std::string& animation) { return animation == "hi-1" || animation == "hi-2"; };
        EXPECT_EQ(greets(BodyAnimation(faller)), row.neighbour);
        if (row.neighbour) {
            EXPECT_TRUE(greets(BodyAnimation(Named("neighbour"))));
        }
    }
}

// Caught in mid-fall, the character hands its temporary floor back at once, and only once.
TEST_F(CharacterDragTest, APickUpInMidFallReturnsTheTemporaryFloor) {
    LoadCharacterRoom({{"faller", {-12, -3}}});
    auto faller = Named("faller");
    Carry(faller, {-1, 4});
    Release(faller);
    H().Step(5);
    ASSERT_TRUE(faller->IsFall());
    Carry(faller, {-1, 3});
    EXPECT_FALSE(faller->GetCurrentSolidFloor());
    EXPECT_EQ(world::SolidFloorsController::Instance()->PooledCount(), 1u);
    Carry(faller, {-1, 3});
    EXPECT_EQ(world::SolidFloorsController::Instance()->PooledCount(), 1u);
    // The fall is over: no solid box under the carried character, and it is no faller.
    EXPECT_FALSE(faller->GetExtraCollider().ActiveSelf());
    EXPECT_FALSE(faller->IsFall());
    Carry(faller, {6, -0.5f});
    Release(faller);
    EXPECT_EQ(Where(faller), "seat");
    EXPECT_FALSE(faller->IsFall());
}

// The tray taking a falling character back ends its fall: no solid box and no faller in a slot.
TEST_F(CharacterDragTest, AFlightIntoTheShelfInMidFallEndsTheFall) {
    LoadCharacterRoom({{"faller", {-12, -3}}});
    auto faller = Named("faller");
    Carry(faller, {-1, 4});
    Release(faller);
    H().Step(5);
    ASSERT_TRUE(faller->IsFall());
    ASSERT_TRUE(faller->GetExtraCollider().ActiveSelf());
    Forget(faller->MoveToShelf());
    H().StepSeconds(1.0f);
    ASSERT_TRUE(faller->IsInShelf());
    EXPECT_FALSE(faller->IsFall());
    EXPECT_FALSE(faller->GetExtraCollider().ActiveSelf());
    EXPECT_FALSE(faller->GetCurrentSolidFloor());
    EXPECT_EQ(faller->GetTypeStatus(), objects::CharacterDrag::TypeStatus::Static);
}

// No two active characters share a draw order, however many stand at one height; an order set
// again at the same height moves up by the registry's step.
TEST_F(CharacterDragTest, ActiveCharactersNeverShareADrawOrder) {
    std::vector<Placed> cast;
    for (int i = 0; i < 12; ++i) cast.push_back({"c" + std::to_string(i), {-10.0f + i, -3}});
    LoadCharacterRoom(cast);
    auto& registry = objects::CharactersStack::Instance()->Characters();
    ASSERT_EQ(registry.size(), 12u);
    std::set<int> orders;
    for (const auto& c : registry) {
        EXPECT_TRUE(orders.insert(c->Layer()).second) << c->object().Name();
        EXPECT_EQ((c->Layer() - 1000) % 3, 0) << c->object().Name();
        EXPECT_EQ(c->GetLayer(), c->Layer());
        EXPECT_FLOAT_EQ(c->transform().Position().z, -2);
    }
    // All land at one height: still no two alike.
    for (const auto& c : registry) c->CalculateAndChangeLayer(-3);
    orders.clear();
    for (const auto& c : registry) EXPECT_TRUE(orders.insert(c->Layer()).second) << c->object().Name();

    // An order held by a character out of sight moves the next one on; the order drawn and the
    // order the registry sees stay one, so a third character asking for it is moved on too.
    LoadCharacterRoom({{"a", {-2, -3}}, {"b", {2, -3}}, {"hidden", {6, -3}}});
    auto hidden = Named("hidden");
    auto first = Named("a"), second = Named("b");
    hidden->CalculateAndChangeLayer(-2);
    ASSERT_EQ(hidden->GetLayer(), 900);
    hidden->object().SetActive(false);
    first->CalculateAndChangeLayer(-2);
    EXPECT_EQ(first->GetLayer(), 901);
    EXPECT_EQ(first->Layer(), 901);
    second->CalculateAndChangeLayer(-2.01f);
    EXPECT_NE(second->GetLayer(), first->GetLayer());

    LoadCharacterRoom({{"a", {-2, -3}}, {"b", {2, -1}}});
    auto b = Named("b");
    b->CalculateAndChangeLayer(-1);
    EXPECT_EQ(b->Layer(), 800);
    b->CalculateAndChangeLayer(-1);
    EXPECT_EQ(b->Layer(), 803);
    // A held character is drawn at 1700 without the registry.
    Carry(b, {0, 3});
    EXPECT_EQ(b->GetLayer(), 1700);
}

// The room registers the characters on the registry's active children first, then one per shelf
// template; they get their save ids by position and are set up once, and a shelf character is
// shown only when its record says it was out in the room.
TEST_F(CharacterDragTest, TheRoomBuildRegistersNumbersAndSetsUpItsCharacters) {
    Templates::Add("Test/ShelfPirra", R"({"root": {"name": "Pirra", "components": [
        {"type": "Engine.BoxCollider", "fields": {"isTrigger": true}},
        {"type": "Sandbox.Gameplay.Characters.Character", "fields": {"_typeCharacter": 3}}]}})");
    Templates::Add("Test/ShelfVarri", R"({"root": {"name": "Varri", "components": [
        {"type": "Engine.BoxCollider", "fields": {"isTrigger": true}},
        {"type": "Sandbox.Gameplay.Characters.Character", "fields": {"_typeCharacter": 5}}]}})");
    auto shelf = std::make_shared<world::ShelfContentCharacters>();
    shelf->_characters = {TemplateRef("Test/ShelfPirra"), TemplateRef("Test/ShelfVarri")};

    const std::vector<Placed> cast = {{"a", {-2, -3}}, {"hidden", {0, -3}, 0, false}, {"b", {2, -3}}};
    LoadCharacterRoom(cast, shelf);
    // The second shelf character (id 7003) was left in the room at the earlier visit.
    objects::CharacterSave::SetCharacterData(7003, {objects::TypeSaveStateCharacter::Floor, {1, -3, 0}});
    LoadCharacterRoom(cast, shelf, true);
    auto& registry = objects::CharactersStack::Instance()->Characters();
    std::vector<std::string> names;
    for (const auto& c : registry) names.push_back(c->object().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "Pirra(Clone)", "Varri(Clone)"}));
    ASSERT_EQ(Room()->Characters().size(), 4u);
    for (size_t i = 0; i < registry.size(); ++i) {
        EXPECT_EQ(Room()->Characters()[i], registry[i]);
        EXPECT_EQ(registry[i]->IdForSave, 7000 + static_cast<int>(i));
        EXPECT_TRUE(registry[i]->IsInitialized());
    }
    auto hidden = Object::Find("Characters").transform().Find("hidden").object().GetComponent<objects::Character>();
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->IsInitialized());
    EXPECT_EQ(registry[2]->transform().Parent(), Object::Find("Characters").transform());
    EXPECT_FALSE(registry[2]->object().ActiveSelf());
    EXPECT_TRUE(registry[3]->object().ActiveSelf());
}

// Leaving for the menu: the first three visible characters outside the shelf wave, and the
// menu load waits 2 s for them.
TEST_F(CharacterDragTest, LeavingTheRoomMakesTheFirstThreeVisibleCharactersWave) {
    Engine::RunStartupHooks();
    LoadCharacterRoom({{"c0", {-8, -3}}, {"c1", {-4, -3}}, {"c2", {0, -3}}, {"c3", {4, -3}}, {"c4", {8, -3}}, {"c5", {10, -3}}});
    Shelf()->Open();
    auto c0 = Named("c0");
    Carry(c0, {-1, -5.6f});
    Release(c0);
    ASSERT_TRUE(c0->IsInShelf());
    H().Step(2);
    auto loader = Object::Create("SceneLoader").AddComponent<world::SceneLoader>();
    H().Step();
    loader->LoadMainMenu();
    std::vector<std::string> waved;
    for (const auto& c : objects::CharactersStack::Instance()->Characters())
        if (BodyAnimation(c) == "bye") waved.push_back(c->object().Name());
    EXPECT_EQ(waved, (std::vector<std::string>{"c1", "c2", "c3"}));
    H().StepSeconds(1.9f);
    EXPECT_FALSE(H().Logged("Start loading scene. SceneName: MainMenu"));
    H().StepSeconds(0.2f);
    EXPECT_TRUE(H().Logged("Start loading scene. SceneName: MainMenu"));
}

// Only the rider gets off the skateboard: another character crossing it leaves the rider on.
TEST_F(CharacterDragTest, AnotherCharacterCrossingTheSkateboardLeavesTheRiderOn) {
    LoadCharacterRoom({{"rider", {-12, -3}}, {"passer", {12, -3}}});
    auto rider = Named("rider");
    auto passer = Named("passer");
    Carry(rider, {0, -2});
    Release(rider);
    ASSERT_EQ(Board()->GetCharacterDrag(), rider);
    EXPECT_EQ(rider->Layer(), Board()->Layer() + 1);
    H().Step(3);
    ASSERT_EQ(Board()->GetCharacterDrag(), rider);
    Carry(passer, {0, -2});
    Carry(passer, {-12, 3});
    EXPECT_EQ(Board()->GetCharacterDrag(), rider);
    Release(passer);
    EXPECT_EQ(Where(passer), "fall");
    Carry(rider, {-12, 3});
    EXPECT_FALSE(Board()->GetCharacterDrag());
}

// The board keeps no rider across visits: getting on it moves the record from the seat to the
// floor where the rider stands. A rider taken off is no longer the board's, even while still
// over it, and let go there it gets on again.
TEST_F(CharacterDragTest, TheSkateboardsRiderIsRecordedOnTheFloorAndLeavesWhenTakenOff) {
    LoadCharacterRoom({{"rider", {-12, -3}}});
    auto rider = Named("rider");
    Carry(rider, {6.3f, -0.5f});
    Release(rider);
    H().StepSeconds(1);
    ASSERT_EQ(Where(rider), "seat");
    Carry(rider, {0, -2});
    Release(rider);
    ASSERT_EQ(Where(rider), "skateboard");
    auto record = objects::CharacterSave::GetCharacterData(rider->IdForSave);
    EXPECT_EQ(record.TypeState, objects::TypeSaveStateCharacter::Floor);
    EXPECT_NEAR(record.LocalPosition.x, 0, 1e-3f);
    EXPECT_NEAR(record.LocalPosition.y, -2, 1e-3f);

    H().Step(3);
    Carry(rider, {0.3f, -2});
    EXPECT_FALSE(Board()->GetCharacterDrag());
    Release(rider);
    EXPECT_EQ(Where(rider), "skateboard");
    EXPECT_TRUE(rider->transform().Parent() == Board()->transform());
}

}  // namespace

namespace {

// A restore onto a seat stands the character on the seat band's middle less its sit height,
// also when asked during the room's build, before the seat itself has started; it is left under
// the seat, as a live seating leaves it.
TEST_F(CharacterDragTest, ARestoreOntoASeatUsesTheSeatBandBeforeTheSeatStarts) {
    LoadCharacterRoom({{"a", {-12, -3}}});
    auto a = Named("a");
    Object late = Object::Create("Late seat", Room()->transform());
    late.transform().SetPosition({10, 1, 0});
    late.AddComponent<BoxCollider>()->SetSize({2, 1});
    auto seat = late.AddComponent<world::FloorCollider>();
    a->SeatOnStart(seat, 0.5f);
    Vector3 p = a->transform().Position();
    EXPECT_NEAR(p.x, 10.5f, 1e-4f);
    EXPECT_NEAR(p.y, 1 - 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(p.z, -2);
    EXPECT_TRUE(a->IsSeat());
    EXPECT_EQ(a->transform().Parent(), late.transform());
}

// The flight into the shelf takes 0.8 s, ends the drag and records the character in the shelf;
// leaving a vehicle puts it back under its home parent a little lower.
TEST_F(CharacterDragTest, TheFlightIntoTheShelfAndLeavingAVehicle) {
    LoadCharacterRoom({{"a", {-12, -3}}, {"b", {12, -3}}});
    auto a = Named("a");
    Carry(a, {-6, -1.2f});
    Release(a);
    ASSERT_EQ(Cell()->GetCharacter(), a);
    Forget(a->MoveToShelf());
    H().Step();
    EXPECT_FALSE(Cell()->GetCharacter());
    EXPECT_TRUE(a->IsBlocked());
    H().StepSeconds(0.7f);
    EXPECT_FALSE(a->IsInShelf());
    H().StepSeconds(0.2f);
    EXPECT_TRUE(a->IsInShelf());
    EXPECT_FALSE(a->IsBlocked());
    EXPECT_EQ(objects::CharacterSave::GetCharacterData(a->IdForSave).TypeState, objects::TypeSaveStateCharacter::InShelf);

    auto b = Named("b");
    Carry(b, {-6, -1.2f});
    Release(b);
    H().StepSeconds(0.5f);
    float y = b->transform().Position().y;
    b->RemoveFromTransport();
    EXPECT_EQ(b->transform().Parent(), Object::Find("Characters").transform());
    EXPECT_FALSE(b->GetCell());
    EXPECT_NEAR(b->transform().Position().y, y - 0.1f, 1e-4f);
}

}  // namespace
