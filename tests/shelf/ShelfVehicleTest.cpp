#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "ShelfFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Input.h"
#include "engine/io/SafePath.h"
#include "engine/scene/Assets.h"
#include "frame/scenes/ISceneLifeTimeController.h"
#include "frame/services/AllServices.h"
#include "objects/CharacterDrag.h"
#include "objects/ItemSave.h"
#include "objects/Transport.h"
#include "shelf/ButtonClean.h"
#include "shelf/ShelfItemTransport.h"
#include "shelf/TransportInShelf.h"
#include "world/Cell.h"
#include "world/ClickController.h"
#include "world/PoofEffect.h"
#include "world/ShelfContentItems.h"
#include "world/TransportCell.h"

using namespace engine;

namespace {

constexpr float kFloorLine = -5.17f;

// The kitchen with a toy car added to its shelf: a shelf vehicle whose placed vehicle seats one
// rider or holds one item.
class ShelfVehicleTest : public ShelfTest {
protected:
    void SetUp() override {
        ShelfTest::SetUp();
        const std::filesystem::path data = std::filesystem::path(SANDBOX_TEST_DATA_DIR) / "shelf";
        source_ = Assets::AddFileSource([data](const std::string& relative) -> std::optional<std::string> {
            auto path = SafePath::Join(data, relative);
            if (!path || !std::filesystem::is_regular_file(*path)) return std::nullopt;
            return path->string();
        });
        auto items = Assets::Load<world::ShelfContentItems>("Shelf/KitchenItems");
        ASSERT_TRUE(items);
        items->_items.push_back(TemplateRef(carTemplate_));
    }
    void TearDown() override {
        Assets::RemoveFileSource(source_);
        ShelfTest::TearDown();
    }

    static Ref<objects::Item> Car() {
        for (const auto& item : ShelfItems())
            if (item->GetComponent<shelf::TransportInShelf>()) return item;
        return {};
    }
    static Ref<shelf::TransportInShelf> Entry() { return Car() ? Car()->GetComponent<shelf::TransportInShelf>() : Ref<shelf::TransportInShelf>(); }
    static Ref<shelf::ShelfItemTransport> Placed() { return Entry() ? Entry()->CreatedTransport() : Ref<shelf::ShelfItemTransport>(); }
    // Puts the first loose room item the seat takes onto the seat; none when there is none.
    static Ref<objects::Item> SeatALooseItem(const Ref<world::Cell>& seat) {
        for (const auto& item : world::Level::Instance()->Items())
            if (item && !item->IsShelfItem && item->object().ActiveInHierarchy() && seat->CheckItem(item)) {
                item->SetCell(seat);
                seat->SetItem(item, false, false);
                return item;
            }
        return {};
    }
    static objects::ItemData Record() { return objects::ItemSave::GetItemData(Car()->IdForSave); }
    static bool InTray(const Ref<objects::Item>& item) {
        Transform parent = item->transform().Parent();
        return item->IsInShelf() && parent && parent.object().GetComponent<shelf::ShelfParent>();
    }

    void OpenVehicleTab() {
        if (!Shelf()->IsOpened()) {
            Shelf()->Open();
            H().StepSeconds(0.5f);
        }
        Shelf()->SelectContent(Tab(shelf::ShelfItemType::Transport));
        H().StepSeconds(0.5f);
    }
    // Takes the car from its slot up to the room point (x, y), holding it there.
    void DragOutTo(float x, float y) {
        Vector2 at = ScreenOf(Car()->object());
        H().TouchDown(0, at);
        H().Step();
        Vector2 up{at.x, WorldToScreen(0, 0).y};
        Slide(0, at, up, 20);
        Slide(0, up, WorldToScreen(x, y), 20);
        H().StepSeconds(0.5f);
    }
    // Drags out and lets go in the room: the car is placed on the floor line.
    void PlaceByDrop(float x) {
        DragOutTo(x, 0);
        H().TouchUp(0, WorldToScreen(x, 0));
        H().StepSeconds(0.5f);
    }

    int source_ = 0;
    // Set before SetUp: the shelf vehicle added to the kitchen.
    const char* carTemplate_ = "Test/ToyCar";
};

// Dropped in the room, the car grows to 1.3 and slides to the floor line below the drop within
// 0.2 s; its placed vehicle stands there, takes the room's cell list, and the record holds the place.
TEST_F(ShelfVehicleTest, ADropInTheRoomPlacesTheVehicleOnTheFloorLine) {
    EnterSeen();
    OpenVehicleTab();
    auto car = Car();
    ASSERT_TRUE(car);
    ASSERT_TRUE(InTray(car));
    ASSERT_TRUE(Placed());
    EXPECT_FALSE(Placed()->object().ActiveSelf());
    auto seat = Entry()->TransportCellInScene();
    ASSERT_TRUE(seat);
    const auto& cells = world::Level::Instance()->Cells();
    EXPECT_NE(std::find(cells.begin(), cells.end(), seat), cells.end()) << "the room knows the vehicle's seat";

    DragOutTo(2, 0);
    ASSERT_FALSE(car->IsInShelf());
    float dropX = car->transform().Position().x;
    H().TouchUp(0, WorldToScreen(2, 0));
    H().StepSeconds(0.1f);
    EXPECT_LT(car->transform().Position().y, -0.5f) << "sliding down";
    EXPECT_GT(car->transform().Position().y, kFloorLine);
    EXPECT_GT(car->transform().LocalScale().x, 1.05f) << "growing";
    H().StepSeconds(0.12f);
    EXPECT_NEAR(car->transform().LocalScale().x, 1.3f, 1e-4f);
    EXPECT_FALSE(car->object().ActiveSelf()) << "the placed vehicle stands in for it";
    EXPECT_FALSE(car->IsInShelf());
    ASSERT_TRUE(Placed()->object().ActiveSelf());
    Vector3 placed = Placed()->transform().Position();
    EXPECT_NEAR(placed.x, dropX, 1e-4f);
    EXPECT_NEAR(placed.y, kFloorLine, 1e-4f);
    EXPECT_TRUE(Entry()->TransportInScene());
    auto record = Record();
    EXPECT_EQ(record.TypeState, objects::TypeSaveState::Floor);
    Vector3 local = Placed()->transform().LocalPosition();
    EXPECT_NEAR(record.LocalPosition.x, local.x, 1e-4f);
    EXPECT_NEAR(record.LocalPosition.y, local.y, 1e-4f);
}

// A tap on the slot throws the car out: from scale 0 at the slot's x, with a poof there, it slides
// to the floor line in 0.2 s and gives way to its placed vehicle.
TEST_F(ShelfVehicleTest, ATapOnTheSlotThrowsTheVehicleOntoTheFloorLine) {
    EnterSeen();
    OpenVehicleTab();
    auto car = Car();
    ASSERT_TRUE(InTray(car));
    Vector3 start = car->transform().Position();
    H().Tap(ScreenOf(car->object()));
    H().Step();
    EXPECT_FALSE(car->IsInShelf());
    EXPECT_LT(car->transform().LocalScale().x, 0.3f) << "grows from nothing";
    EXPECT_NEAR(car->transform().Position().x, start.x, 0.05f);
    bool poofAtStart = false;
    for (const auto& poof : Object::FindAll<world::PoofEffect>())
        if (poof->object().ActiveInHierarchy()) {
            Vector3 p = poof->transform().Position();
            poofAtStart = poofAtStart || (std::abs(p.x - start.x) < 0.05f && std::abs(p.y - start.y) < 0.05f);
        }
    EXPECT_TRUE(poofAtStart);
    H().StepSeconds(0.25f);
    ASSERT_TRUE(Placed()->object().ActiveSelf());
    EXPECT_FALSE(car->object().ActiveSelf());
    EXPECT_NEAR(Placed()->transform().Position().x, start.x, 0.05f);
    EXPECT_NEAR(Placed()->transform().Position().y, kFloorLine, 1e-4f);
    EXPECT_NEAR(car->transform().Position().x, Placed()->transform().Position().x, 1e-4f) << "hidden where its vehicle stands";
    EXPECT_EQ(Record().TypeState, objects::TypeSaveState::Floor);
    EXPECT_FALSE(car->IsBlocked());
    EXPECT_TRUE(Row(shelf::ShelfItemType::Transport)->Interactor()->SlotOf(car)) << "the slot waits for its return";
}

struct PullCase {
    const char* what;
    bool rider;  // else an item on the seat
};

// A pull of 3 units or more with the tray open empties the seat and hands the finger to the car,
// which it carries from the vehicle's place; dropped on the band the car is back in its slot and no
// placed vehicle remains. With the tray closed the same pull only slides the vehicle.
TEST_F(ShelfVehicleTest, APullWithTheTrayOpenTurnsThePlacedVehicleBackIntoTheCar) {
    const PullCase cases[] = {{"a rider", true}, {"an item on the seat", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        EnterSeen();
        OpenVehicleTab();
        PlaceByDrop(1);
        auto car = Car();
        auto placed = Placed();
        ASSERT_TRUE(placed->object().ActiveSelf());
        auto seat = Entry()->TransportCellInScene();
        auto transport = placed->GetComponent<objects::Transport>();
        Ref<objects::Character> rider;
        Ref<objects::Item> cargo;
        if (c.rider) {
            rider = world::Level::Instance()->Characters()[0];
            rider->object().SetActive(true);
            Ref<objects::CharacterDrag> drag(rider);
            drag->SetCell(seat);
            drag->ChangeToCellState(0, true);
            seat->SetCharacter(drag, objects::CharacterDrag::kCellMass, false);
            ASSERT_EQ(transport->GetCharacter(), rider);
        } else {
            cargo = SeatALooseItem(seat);
            ASSERT_TRUE(cargo);
            ASSERT_EQ(seat->GetItem(), cargo);
        }

        // Tray closed: the vehicle only slides sideways.
        engine::Forget(Shelf()->HideShelf());
        H().StepSeconds(0.5f);
        Vector2 at = ScreenOf(placed->object());
        H().TouchDown(0, at);
        H().Step();
        Slide(0, at, {at.x, at.y - 400}, 20);
        H().TouchUp(0, {at.x, at.y - 400});
        H().Step(3);
        EXPECT_TRUE(placed->object().ActiveSelf());
        EXPECT_NEAR(placed->transform().Position().y, kFloorLine, 1e-4f);
        EXPECT_TRUE(c.rider ? static_cast<bool>(seat->GetCharacter()) : static_cast<bool>(seat->GetItem()));

        OpenVehicleTab();
        Audio::ClearPlayLog();
        Vector3 before = placed->transform().Position();
        at = ScreenOf(placed->object());
        H().TouchDown(0, at);
        H().Step();
        Vector2 up = WorldToScreen(before.x, before.y + 4);
        for (int i = 1; i <= 30 && placed->object().ActiveSelf(); ++i) {
            float t = static_cast<float>(i) / 30;
            H().TouchMove(0, {at.x, at.y + (up.y - at.y) * t});
            H().Step();
        }
        ASSERT_FALSE(placed->object().ActiveSelf()) << "pulled out";
        EXPECT_TRUE(car->object().ActiveSelf());
        EXPECT_NEAR(car->transform().Position().x, before.x, 0.3f) << "the car starts from the vehicle's place";
        EXPECT_EQ(world::ClickController::Instance()->CurrentDrag(), car->Drag()) << "the same finger carries the car";
        bool grabbed = false;
        for (const auto& played : Audio::PlayLog())
            grabbed = grabbed || (played.oneShot && played.clip.find("click") != std::string::npos &&
                                  played.object.find("Placed Toy Car") != std::string::npos);
        EXPECT_TRUE(grabbed) << "the grab sound";
        EXPECT_FALSE(seat->GetItem());
        EXPECT_FALSE(seat->GetCharacter());
        EXPECT_FALSE(transport->GetCharacter());
        if (c.rider) EXPECT_NE(rider->transform().Parent(), seat->transform()) << "the rider got off";
        else EXPECT_NE(cargo->transform().Parent(), seat->transform()) << "the item was thrown off";
        H().TouchMove(0, up);
        H().StepSeconds(0.5f);
        EXPECT_GT(car->transform().Position().y, before.y + 2) << "following the finger";
        EXPECT_NEAR(car->transform().LocalScale().x, 1, 0.05f) << "small again";

        Vector2 band = WorldToScreen(before.x, -6.5f);
        Slide(0, up, band, 20);
        H().StepSeconds(0.3f);
        H().TouchUp(0, band);
        H().StepSeconds(1.0f);
        EXPECT_TRUE(InTray(car));
        EXPECT_FALSE(placed->object().ActiveSelf());
        EXPECT_FALSE(Entry()->TransportInScene());
        EXPECT_EQ(Record().TypeState, objects::TypeSaveState::InShelf);
    }
}

// Leaving the room saves where the placed vehicle stands, after a slide too; the next visit puts it
// back there and keeps the car out of the tray.
TEST_F(ShelfVehicleTest, ReEnteringTheRoomRestoresThePlacedVehicle) {
    EnterSeen();
    OpenVehicleTab();
    PlaceByDrop(2);
    engine::Forget(Shelf()->HideShelf());
    H().StepSeconds(0.5f);
    Vector2 at = ScreenOf(Placed()->object());
    H().TouchDown(0, at);
    H().Step();
    Slide(0, at, WorldToScreen(-1, kFloorLine), 30);
    H().StepSeconds(0.5f);
    H().TouchUp(0, WorldToScreen(-1, kFloorLine));
    H().Step();
    Vector3 left = Placed()->transform().LocalPosition();
    ASSERT_LT(Placed()->transform().Position().x, 0);
    auto lifeTime = frame::AllServices::Container().Single<frame::ISceneLifeTimeController>();
    ASSERT_TRUE(lifeTime);
    engine::Forget(lifeTime->DisposeActiveScene());
    H().Step(2);
    EXPECT_NEAR(Record().LocalPosition.x, left.x, 1e-4f);

    EnterSeen();
    auto car = Car();
    ASSERT_TRUE(car && Placed());
    EXPECT_TRUE(Placed()->object().ActiveSelf());
    EXPECT_NEAR(Placed()->transform().LocalPosition().x, left.x, 1e-4f);
    EXPECT_NEAR(Placed()->transform().Position().y, kFloorLine, 1e-4f);
    EXPECT_FALSE(car->object().ActiveSelf());
    EXPECT_FALSE(car->IsInShelf());
    EXPECT_FALSE(InTray(car)) << "kept out of the tray";
}

// The clean button brings a placed vehicle back: its vehicle goes, the car lands in its slot.
TEST_F(ShelfVehicleTest, TheCleanButtonReturnsAPlacedVehicle) {
    EnterSeen();
    OpenVehicleTab();
    H().Tap(ScreenOf(Car()->object()));
    H().StepSeconds(0.5f);
    ASSERT_TRUE(Placed()->object().ActiveSelf());
    auto button = H().Find("CleanButton").GetComponent<shelf::ButtonClean>();
    ASSERT_TRUE(button);
    H().StepSeconds(0.2f);
    Vector2 at = ScreenOf(RectTransform::Of(button->object()));
    H().TouchDown(1, at);
    H().StepSeconds(0.3f);
    H().TouchUp(1, at);
    H().Step();
    EXPECT_FALSE(Placed()->object().ActiveSelf()) << "the vehicle leaves at once";
    EXPECT_TRUE(Car()->object().ActiveSelf());
    H().StepSeconds(1.2f);
    EXPECT_TRUE(InTray(Car()));
    EXPECT_EQ(Record().TypeState, objects::TypeSaveState::InShelf);
    EXPECT_FALSE(Shelf()->MoveInProgress());
}

// The clean button's return of a placed vehicle leaves what rides on its seat in the room.
TEST_F(ShelfVehicleTest, TheCleanButtonsReturnThrowsTheSeatsItemOff) {
    EnterSeen();
    OpenVehicleTab();
    H().Tap(ScreenOf(Car()->object()));
    H().StepSeconds(0.5f);
    auto seat = Entry()->TransportCellInScene();
    ASSERT_TRUE(Placed()->object().ActiveSelf() && seat);
    Ref<objects::Item> cargo = SeatALooseItem(seat);
    ASSERT_TRUE(cargo);
    H().StepSeconds(0.5f);
    ASSERT_EQ(seat->GetItem(), cargo);

    Vector2 at = ScreenOf(RectTransform::Of(H().Find("CleanButton")));
    H().TouchDown(1, at);
    H().StepSeconds(0.3f);
    H().TouchUp(1, at);
    H().StepSeconds(3);
    EXPECT_TRUE(InTray(Car()));
    EXPECT_FALSE(seat->GetItem());
    EXPECT_TRUE(cargo->object().ActiveInHierarchy()) << "the item stays in the room";
    EXPECT_FALSE(cargo->transform().IsChildOf(seat->transform()));
}

// The vehicle's seat refuses every shelf vehicle, whatever a cell would otherwise take.
TEST_F(ShelfVehicleTest, TheVehicleSeatRefusesShelfVehicles) {
    EnterSeen();
    Object o = Object::Create("seat", world::Level::Instance()->ItemParent());
    auto seat = o.AddComponent<world::TransportCell>();
    auto make = [](const char* name, bool entry) {
        Object made = Object::Create(name, world::Level::Instance()->ItemParent());
        made.SetActive(false);
        auto item = made.AddComponent<objects::Item>();
        if (entry) made.AddComponent<shelf::TransportInShelf>();
        return item;
    };
    EXPECT_TRUE(seat->CheckItem(make("ball", false)));
    EXPECT_FALSE(seat->CheckItem(make("vehicle entry", true))) << "an entry of any tab";
    EXPECT_FALSE(seat->CheckItem(Car())) << "the toy car";
    EXPECT_FALSE(seat->CheckItem({}));
}

// The entry's destruction takes its slot with it, as any item entry's does.
TEST_F(ShelfVehicleTest, AVehicleDestroyedInItsSlotTakesTheSlotWithIt) {
    EnterSeen();
    OpenVehicleTab();
    auto car = Car();
    ASSERT_TRUE(InTray(car));
    auto row = Row(shelf::ShelfItemType::Transport);
    size_t slots = row->Interactor()->Parents().size();
    Object slotRect = car->transform().Parent().object();
    Object::Destroy(car->object());
    H().Step(2);
    EXPECT_FALSE(slotRect);
    EXPECT_EQ(row->Interactor()->Parents().size(), slots - 1);
    engine::Forget(Shelf()->ResetItems(false));
    H().StepSeconds(1.0f);
}

// A return that comes while the car is still growing onto the floor line stops the placement: the
// car flies back into its slot, unblocked, and no placed vehicle turns up afterwards.
TEST_F(ShelfVehicleTest, AReturnDuringThePlacementLeavesNoVehicleInTheRoom) {
    for (bool tap : {true, false}) {
        SCOPED_TRACE(tap ? "thrown by a tap" : "dropped in the room");
        TearDown();
        SetUp();
        EnterSeen();
        OpenVehicleTab();
        auto car = Car();
        if (tap) {
            H().Tap(ScreenOf(car->object()));
        } else {
            DragOutTo(2, 0);
            H().TouchUp(0, WorldToScreen(2, 0));
        }
        H().Step(4);
        ASSERT_FALSE(Placed()->object().ActiveSelf()) << "still placing";
        Input::KeyPress(Key::A);
        H().Step(3);
        EXPECT_TRUE(car->IsBlocked()) << "touches pass over it in flight";
        H().StepSeconds(1.5f);
        EXPECT_TRUE(InTray(car));
        EXPECT_FALSE(car->IsBlocked());
        EXPECT_FALSE(Placed()->object().ActiveSelf());
        H().StepSeconds(2.0f);
        EXPECT_FALSE(Placed()->object().ActiveSelf());
        EXPECT_TRUE(InTray(car));
        EXPECT_EQ(Record().TypeState, objects::TypeSaveState::InShelf);
    }
}

// A vehicle entry without a placed vehicle is logged and, taken out, stays in the
// room as a plain object on the floor line instead of vanishing.
TEST_F(ShelfVehicleTest, WithoutItsPlacedVehicleTheCarStaysInTheRoom) {
    for (bool tap : {true, false}) {
        SCOPED_TRACE(tap ? "thrown by a tap" : "dropped in the room");
        TearDown();
        carTemplate_ = "Test/CarWithoutVehicle";
        SetUp();
        EnterSeen();
        EXPECT_TRUE(H().Logged("TransportInShelf: no placed vehicle for"));
        OpenVehicleTab();
        auto car = Car();
        ASSERT_TRUE(car && InTray(car));
        EXPECT_FALSE(Placed());
        if (tap) {
            H().Tap(ScreenOf(car->object()));
        } else {
            DragOutTo(2, 0);
            H().TouchUp(0, WorldToScreen(2, 0));
        }
        H().StepSeconds(1.0f);
        EXPECT_TRUE(car->object().ActiveSelf());
        EXPECT_FALSE(car->IsInShelf());
        EXPECT_FALSE(car->IsBlocked());
        EXPECT_GT(car->transform().Position().y, shelf::GameplayExtensions::BottomYPosition);
    }
}

// Seeded random play on the vehicle, its seat and the shelf's controls, with visits in between:
// after every action and a pause the car is in exactly one place, its slot or the floor line as its
// vehicle, its record says which, and no room item went away with the vehicle.
TEST_F(ShelfVehicleTest, RandomPlayKeepsTheVehicleInExactlyOnePlace) {
    EnterSeen();
    std::mt19937 random(18);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto lifeTime = frame::AllServices::Container().Single<frame::ISceneLifeTimeController>();
    int placedSeen = 0, trays = 0, cargoSeen = 0;
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        auto car = Car();
        auto placed = Placed();
        ASSERT_TRUE(car && placed);
        int action = pick(9);
        if (action != 3) OpenVehicleTab();
        bool isPlaced = placed->object().ActiveSelf();
        Vector2 at = isPlaced ? ScreenOf(placed->object()) : ScreenOf(car->object());
        float x = static_cast<float>(pick(12) - 6);
        float leftAt = 0;
        switch (action) {
            case 0:  // a tap on the slot, or on the placed vehicle
                H().Tap(at);
                break;
            case 1:  // out of the slot into the room, or the vehicle pulled up and let go somewhere
            case 2: {
                Vector2 to = pick(2) ? WorldToScreen(x, static_cast<float>(pick(4)) - 1) : WorldToScreen(x, -6.5f);
                Vector2 up = {at.x, WorldToScreen(0, isPlaced ? 0.5f : 0).y};
                H().TouchDown(0, at);
                H().Step();
                Slide(0, at, up, 20);
                Slide(0, up, to, 20);
                H().TouchUp(0, to);
                break;
            }
            case 3:  // a pull with the tray closed
                engine::Forget(Shelf()->HideShelf());
                H().StepSeconds(0.5f);
                if (isPlaced) {
                    H().TouchDown(0, at);
                    H().Step();
                    Slide(0, at, {at.x + 100, at.y - 400}, 20);
                    H().TouchUp(0, {at.x + 100, at.y - 400});
                }
                break;
            case 4: {  // the clean button, tapped or held
                Vector2 clean = ScreenOf(RectTransform::Of(H().Find("CleanButton")));
                H().TouchDown(1, clean);
                H().StepSeconds(pick(2) ? 0.05f : 1.4f);
                H().TouchUp(1, clean);
                break;
            }
            case 5:  // a tap and at once the clean button: the return meets the throw
                H().Tap(at);
                H().Step(pick(10));
                Input::KeyPress(Key::A);
                break;
            case 6:  // another visit: the vehicle stands where it was left
                if (isPlaced) leftAt = placed->transform().LocalPosition().x;
                engine::Forget(lifeTime->DisposeActiveScene());
                H().Step(2);
                EnterSeen();
                break;
            case 7: {  // a room item carried onto the vehicle's seat
                if (!isPlaced) break;
                auto seatCell = Entry()->TransportCellInScene();
                std::vector<Ref<objects::Item>> loose;
                for (const auto& item : world::Level::Instance()->Items())
                    if (item && !item->IsShelfItem && item->object().ActiveInHierarchy() && !item->IsBlocked() && seatCell->CheckItem(item)) {
                        // Only what a finger can reach on screen.
                        float screenX = ScreenOf(item->object()).x;
                        if (screenX > 0 && screenX < static_cast<float>(Screen::Width())) loose.push_back(item);
                    }
                if (loose.empty()) break;
                auto item = loose[static_cast<size_t>(pick(static_cast<int>(loose.size())))];
                Vector2 from = ScreenOf(item->object());
                Vector2 seat = ScreenOf(Entry()->TransportCellInScene()->object());
                H().TouchDown(0, from);
                H().Step();
                Slide(0, from, seat, 30);
                H().StepSeconds(0.3f);
                H().TouchUp(0, seat);
                break;
            }
            default:  // a short touch on the room closes the tray
                H().Tap(WorldToScreen(x, 2));
                break;
        }
        H().StepSeconds(2.5f);
        car = Car();
        placed = Placed();
        ASSERT_TRUE(car && placed);
        auto record = Record();
        if (placed->object().ActiveSelf()) {
            ++placedSeen;
            EXPECT_FALSE(car->object().ActiveSelf());
            EXPECT_FALSE(car->IsInShelf());
            EXPECT_NEAR(placed->transform().Position().y, kFloorLine, 1e-4f);
            EXPECT_EQ(record.TypeState, objects::TypeSaveState::Floor);
            if (action == 6 && isPlaced) EXPECT_NEAR(placed->transform().LocalPosition().x, leftAt, 1e-3f);
        } else {
            ++trays;
            EXPECT_TRUE(InTray(car));
            EXPECT_TRUE(car->object().ActiveSelf());
            EXPECT_LE(car->transform().Position().y, shelf::GameplayExtensions::BottomYPosition);
            EXPECT_TRUE(record.TypeState == objects::TypeSaveState::InShelf || record.TypeState == objects::TypeSaveState::None);
        }
        EXPECT_FALSE(car->IsBlocked() && car->object().ActiveSelf() && !Shelf()->MoveInProgress());
        // Nothing of the room goes away with a vehicle put back into the shelf.
        for (const auto& item : world::Level::Instance()->Items())
            if (item && !item->IsShelfItem && item->ItemType() == shelf::ShelfItemType::Item)
                EXPECT_TRUE(item->object().ActiveInHierarchy()) << item->object().Name();
        if (auto cargo = Entry()->TransportCellInScene()->GetItem()) ++cargoSeen;
        if (HasFailure()) break;
    }
    EXPECT_GT(placedSeen, 5);
    EXPECT_GT(trays, 5);
    EXPECT_GT(cargoSeen, 0) << "the seat held an item now and then";
}

}  // namespace
