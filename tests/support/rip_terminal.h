// A caller whose terminal speaks RIPscrip, as the end-to-end tests play it
// (DoorOptions::rip): it answers the RIPscrip query with a version-1 or a
// version-2 answer, answers file questions, receives transfers, and clicks
// the door's buttons by sending the host commands of their mouse fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/chat_node.h"
#include "tests/support/door_process.h"

namespace support {

// Answers to the "\x1b[!" query: RIPscrip 1.54 and RIPscrip 2.00 terminals.
inline constexpr const char* kRipVersion1 = "RIPSCRIP015410";
inline constexpr const char* kRipVersion2 = "RIPSCRIP020010";

// Options for a RIPscrip terminal of the version ('1' or '2').
DoorOptions RipOptions(char version, FileAnswerer answer = {});

// "!|1", ESC, "0000" and the text: a RIPscrip query line.
std::string Query(std::string_view text);

// The icons, pictures and sounds of the shipped sample door directory.
DoorFiles SampleMedia();

// A byte stream as lines: split at CR LF, each without the ANSI sequences
// at its start (colours and cursor moves the door sends before a line).
std::vector<std::string> StreamLines(std::string_view bytes);
// The lines from the first one equal to `first` to the end; empty when none is.
std::vector<std::string> LinesFrom(const std::vector<std::string>& lines, std::string_view first);
// The first `count` of them (fewer when the stream is shorter).
std::vector<std::string> FirstLines(const std::vector<std::string>& lines, size_t count);

// The keys a host command sends: "^M" is CR, as RIPscrip defines.
std::string HostKeys(std::string_view command);

// Clicks the mouse field whose host command the door sent last with that
// text; false (the test fails) when no field sends it.
bool Click(DoorProcess& door, std::string_view command);

// How often the door asked for the file.
int Asked(const Terminal& caller, std::string_view name);

// Waits for the title screen (and, for a version-2 terminal, the sounds),
// clicks it and waits for the room frame.
bool EnterRipRoom(ChatNode& node);

// The title screen's mouse field, its last line.
inline constexpr const char* kTitleField = "!|1M000G0XGZ860000000^M";

}  // namespace support
