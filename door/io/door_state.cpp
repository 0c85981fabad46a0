#include "door/io/door_state.h"

namespace door {

DoorState Door;

void DoorStateReset() { Door = DoorState{}; }

}  // namespace door
