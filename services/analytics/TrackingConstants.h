/*
 * Holds the fixed names analytics events are built from: event names as compile-time views, and
 * two read-only maps defined in the source file. Several scenes may share one scene id, and the
 * room table then tells them apart.
 */
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace services {

// Event names and the tables from a lower-cased scene name to the ids the events carry.
class TrackingConstants {
public:
    static constexpr std::string_view SessionBegin = "session_begin";
    static constexpr std::string_view SessionStop = "session_stop";
    static constexpr std::string_view OpenScene = "open_scene";
    static constexpr std::string_view CloseScene = "close_scene";
    static constexpr std::string_view ParentalGate = "parental_gate";
    static constexpr std::string_view ButtonClicked = "button_clicked";
    static constexpr std::string_view PuzzleCompleted = "puzzle_completed";
    static constexpr std::string_view PurchaseParentalGate = "purchase_parental_gate";
    static constexpr std::string_view PurchaseParentalGateSuccess = "purchase_parental_gate_success";

    using Table = std::map<std::string, std::string, std::less<>>;
    // A name missing from a table is answered with "none" by the controller's lookup, not here.
    static const Table SCENE_ID;
    static const Table ROOM_ID;
};

}  // namespace services
