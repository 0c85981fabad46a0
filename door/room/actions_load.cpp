// Loading "actions.dat": records of four lines (level, menu name, sentence,
// picture file), one after the other, read until the file ends, a level
// line is not a number, or 13 actions are held.
#include "door/room/actions_load.h"

#include <limits>

#include "format/number_rule.h"
#include "door/io/share_mode.h"
#include "door/room/retry.h"
#include "door/room/room_files.h"
#include "door/room/room_state.h"
#include "platform/text_file.h"
#include "platform/ascii.h"

namespace door {

std::array<ActionRecord, kMaxActions + 1> ActionTable;
int ActionCount = 0;

namespace {

// A level line: a decimal 16-bit integer, optionally preceded by blanks.
bool ReadLevel(std::string_view line, int16_t& level) {
    size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) return false;
    line.remove_prefix(start);
    if (line[0] == '$') return false;
    format::NumberValue n = format::ReadNumber(line);
    if (!n.ok || n.value < std::numeric_limits<int16_t>::min() ||
        n.value > std::numeric_limits<int16_t>::max())
        return false;
    level = static_cast<int16_t>(n.value);
    return true;
}

// MinLevel is signed and RoomLevel unsigned: a negative level always passes.
bool AboveRoomLevel(int16_t minLevel) {
    return minLevel > 0 && static_cast<uint16_t>(minLevel) > Room.RoomLevel;
}

}  // namespace

int ActionOfLetter(uint8_t letter) {
    letter = static_cast<uint8_t>(platform::AsciiUpper(static_cast<char>(letter)));
    int i = letter - 64;
    return i >= 1 && i <= ActionCount ? i : 0;
}

void LoadActions() {
    ActionCount = 0;
    for (ActionRecord& record : ActionTable) record = ActionRecord{};
    if (!FileExists(kActionsFile)) return;
    platform::TextFile file;
    if (!Retry(kActionsOpenTries, [&] { return platform::TextOpen(file, kActionsFile); })) return;

    bool badLevel = false;
    bool lastDropped = false;
    do {
        ++ActionCount;
        ActionRecord& record = ActionTable[ActionCount];
        std::string level;
        platform::TextReadLine(file, level);
        badLevel = !ReadLevel(level, record.MinLevel);
        if (!badLevel) {
            platform::TextReadLine(file, record.MenuName);
            platform::TextReadLine(file, record.Text);
            platform::TextReadLine(file, record.PictureFile);
        }
        lastDropped = !platform::TextEof(file) && !badLevel && AboveRoomLevel(record.MinLevel);
        if (lastDropped) {
            record = ActionRecord{};
            --ActionCount;
        }
    } while (!platform::TextEof(file) && !badLevel && ActionCount < kMaxActions);

    // The record that ended the loading: a level that is not a number
    // drops it, and so does a level too high for the room even when the
    // record ended the file.
    if (!lastDropped && (badLevel || AboveRoomLevel(ActionTable[ActionCount].MinLevel))) {
        ActionTable[ActionCount] = ActionRecord{};
        --ActionCount;
    }
}

}  // namespace door
