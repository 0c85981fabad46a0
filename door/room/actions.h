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
#include <string_view>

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

enum class LetterList { Actions, People };
// The row of the "Choose Letter" line of the ANSI letter menu for a list.
int ChooseLetterRow(LetterList list);
void ChooseLetter(std::string_view title, LetterList list);

// The choosing dialogue of the room loop while ActionMenuRequested is set.
void RunActionChoice();

// Closes the menu and plays the action of the chosen letter (any other
// key plays nothing) aimed at target (empty for none).
void SendAction(uint8_t choice, const std::string& target);
void ShowAction(int w, int action, const std::string& target);
// The text up to and including its first blank; empty when it has none.
std::string FirstWord(std::string_view text);

// What a node appends to another node's outgoing text to play an action there.
std::string ActionMessage(char letter, const std::string& target);

// Receiving an action record that ended in window w (from another node);
// line is the window line, beginning with 0xDB "D".
void ReceiveAction(int w, const std::string& line);

}  // namespace door
