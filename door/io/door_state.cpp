#include "door/io/door_state.h"

namespace door {

DoorState Door;

}  // namespace door
