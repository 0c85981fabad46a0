// The control file's second pass: the chat room's own lines.
#include "door/config/room_settings.h"

#include "door/config/keywords.h"
#include "door/config/line_words.h"
#include "door/io/exit_codes.h"
#include "door/io/local_output.h"
#include "door/io/start_refusal.h"
#include "door/io/text_util.h"
#include "platform/text_file.h"

namespace door {

namespace {

void SecondPassLine(std::string_view rawLine, SecondPassLines& lines) {
    std::string line = UpperCase(rawLine);
    for (const SecondPassKeyword& keyword : SecondPassKeywords()) {
        if (line.compare(0, keyword.name.size(), keyword.name) != 0) continue;
        size_t start = keyword.valueColumn - 1;
        lines.*keyword.value = start < line.size() ? line.substr(start) : std::string();
        if (keyword.value == &SecondPassLines::extra)
            lines.extraWritten = start < rawLine.size() ? std::string(rawLine.substr(start)) : std::string();
        if (keyword.seen) lines.*keyword.seen = true;
    }
}

[[noreturn]] void RoomSettingsFailure(int exitCode, const std::string& first, const std::string& second) {
    LocalMessageLine(first);
    LocalMessageLine(second);
    RefuseStart(exitCode, {first, second});
}

}  // namespace

RoomSettings ReadRoomSettings(std::string_view baseName) {
    std::string name = std::string(baseName) + ".CTL";
    platform::TextFile file;
    // The first pass may have got by with the fallback file; the room cannot.
    if (!platform::TextOpen(file, name))
        RoomSettingsFailure(kExitBadConfig, "Configuration file, " + name + ", is missing: the chat room",
                            "needs its SYSSEC (sysop security level) and EXTRA (chat directory) lines.");

    SecondPassLines lines;
    std::string line;
    while (platform::TextReadLine(file, line)) SecondPassLine(line, lines);

    if (!lines.sysSecSeen)
        RoomSettingsFailure(kExitNoSysopLevel, "You forgot to add the sysop security level to the",
                            "last line of your configuration file.");
    format::NumberValue level = format::ReadNumber(lines.sysSec);
    if (!level.ok)
        RoomSettingsFailure(kExitNoSysopLevel, "The sysop Security level must be a number. In the",
                            "last line of your configuration file.");

    RoomSettings settings;
    settings.SysopLevel = static_cast<int16_t>(level.value);
    settings.Extra = CutTo(lines.extra, 255);
    settings.ExtraWritten = CutTo(lines.extraWritten, 255);
    return settings;
}

}  // namespace door
