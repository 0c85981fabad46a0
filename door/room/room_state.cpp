#include "door/room/room_state.h"

namespace door {

RoomState Room;

int OwnWindow() { return Room.RoomCount <= 2 ? 2 : Room.RoomCount; }

}  // namespace door
