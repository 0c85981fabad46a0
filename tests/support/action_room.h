// Actions in a room of real nodes: door directories with an "actions.dat",
// the letter menu and the ACTION box as a caller sees them, and waits for
// them on a node's screen.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/room_fixture.h"

namespace support {

// One record of "actions.dat", its four lines as written.
struct ActionSpec {
    std::string level, menu, text, picture = "NONE";
};
std::string ActionsFile(const std::vector<ActionSpec>& records);

// What a terminal shows for code page 437 bytes: 128-255 as their glyphs,
// the rest as it is (as the test terminals are fed).
std::string Glyphs(std::string_view cp437);
// Cells from..to of a screen row, as UTF-8.
std::string Cells(const VtermScreen& screen, int row, int from, int to);

inline constexpr const char* kActionTitle = "    Action Menu!    ";
inline constexpr const char* kPeopleTitle = "   Send to Whom!    ";

// The letter menu's rows from row 2 down, columns 48 to 71, for its entries.
std::vector<std::string> LetterMenuRows(std::string_view title, const std::vector<std::string>& entries);
// Why the screen does not show that menu ("" when it does).
std::string MenuProblem(const VtermScreen& screen, std::string_view title,
                        const std::vector<std::string>& entries);
// Whether anything of a letter menu is still on the screen.
bool MenuShown(const VtermScreen& screen);

// The ACTION box's three rows, columns 2 to 78, around the sentence.
std::vector<std::string> ActionBoxRows(const std::string& sentence);
// Why rows top to top + 2 do not hold that box in the frame ("" when they do).
std::string BoxProblem(const VtermScreen& screen, int top, const std::string& sentence);
// Whether an ACTION box is anywhere on the screen.
bool BoxShown(const VtermScreen& screen);

// The first text row of the sender's window on the viewer's screen: the
// bottom window on the sender's own screen, the window labelled with the
// sender's presence line elsewhere; 0 when there is none.
int SenderWindowTop(const VtermScreen& screen, int people, const ChatNode& viewer, const ChatNode& sender);

class ActionRoom : public RoomFixture {
protected:
    using Files = std::map<std::string, std::string>;

    // Starts a node, writes its "actions.dat" (none when empty) and the
    // other files into its door directory before the caller presses Enter,
    // and enters it.
    ChatNode& EnterWith(CallerSpec caller, std::optional<std::string> actions, const Files& files = {});

    int People() const { return static_cast<int>(nodes_.size()); }

    // Types "/?" and a return and waits for the action menu with the entries.
    bool OpenMenu(ChatNode& node, const std::vector<std::string>& entries);
    // Waits for the menu with the title and entries on the node's screen.
    bool WaitMenu(ChatNode& node, std::string_view title, const std::vector<std::string>& entries);
    // Waits until no menu is left on the node's screen and the frame is whole.
    bool WaitMenuClosed(ChatNode& node);
    // Waits until the viewer shows the ACTION box with the sentence in the sender's window.
    bool WaitBox(ChatNode& viewer, ChatNode& sender, const std::string& sentence);
};

}  // namespace support
