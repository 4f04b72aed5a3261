/*
 * Fills the two scene tables. Keys must be lower case because lookups lower the scene name first:
 * ShelfScene becomes shelfscene and gives shelf, while the room table has no such key and the
 * lookup yields none.
 */
#include "services/analytics/TrackingConstants.h"

namespace services {

const TrackingConstants::Table TrackingConstants::SCENE_ID{
    {"intro", "intro"},
    {"mainmenu", "main_menu"},
    {"forparents", "for_parents"},
    {"shelfscene", "shelf"},
    {"lobby", "game_scene"},
    {"bedroom", "game_scene"},
    {"classroom", "game_scene"},
    {"kitchen", "game_scene"},
    {"playroom", "game_scene"},
};

const TrackingConstants::Table TrackingConstants::ROOM_ID{
    {"lobby", "lobby"},
    {"bedroom", "bedroom"},
    {"classroom", "classroom"},
    {"kitchen", "kitchen"},
    {"playroom", "playroom"},
};

}  // namespace services
