// The letter menu and the choosing dialogue: the action list, and for an
// action aimed at someone in a room of three or more, the people list.
#pragma once

#include <string_view>

#include "door/room/mailbox.h"

namespace door {

enum class LetterList { Actions, People };
// The row of the "Choose Letter" line of the ANSI letter menu for a list.
int ChooseLetterRow(LetterList list);
void ChooseLetter(std::string_view title, LetterList list);

// The choosing dialogue of the room loop while ActionMenuRequested is set;
// the exchange goes on through the room's steps while it waits.
void RunActionChoice(const ExchangeSteps& steps);

}  // namespace door
