// Actions: canned sentences and pictures from "actions.dat", offered in a
// letter menu and sent to the room or to one person.
//
// An action travels to another node inside its character stream as one
// line framed by carriage returns: CR, 0xDB, "D", the action letter, the
// target's first name (empty for none), CR. Every node reads the same
// "actions.dat" and filters it by the same RoomLevel, so a letter names
// the same action everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace door {

struct ActionRecord {
    int16_t MinLevel = 0;
    std::string MenuName;
    std::string Text;
    std::string PictureFile;  // "NONE" for a sentence-only action
};

constexpr int kMaxActions = 13;
extern std::array<ActionRecord, kMaxActions + 1> ActionTable;  // 1..13; slot 0 unused
extern int ActionCount;

// The letter of action i ("A" for 1), and the loaded action a letter of
// either case names (0 for none).
inline char ActionLetter(int i) { return static_cast<char>(64 + i); }
int ActionOfLetter(uint8_t letter);

// (Re)reads "actions.dat" in the current directory, keeping the records
// whose MinLevel the room's RoomLevel reaches, at most 13.
void LoadActions();

}  // namespace door
