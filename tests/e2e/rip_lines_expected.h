// The RIPscrip lines the door sends, screen by screen, as the room's design
// lists them; the tests compare the door's stream with these.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/rip_terminal.h"

namespace rip_expected {

using support::Query;

// The credit text written on the title screen's top bar.
inline constexpr const char* kCredit = "Four callers, one room, every key live";

inline const std::vector<std::string> kTitleHead = {
    "!|1K",
    "!|*",
    "",
    Query("$SBAROFF$") + "|w0000000000",
    "!|a040E",
    "!|c04",
    "!|W00",
    "!|=00000001",
    "!|S0104",
    "!|IGR0K00A00B",
    "!|I0K0K00A00B",
    "!|B0K0CGT0S",
    "!|IGR8C00A006",
    "!|I0K8C00A006",
    "!|B0K88GS8G",
    "!|B2M4F2M4F",
    "!|c0B",
    "!|Y07000100",
};

inline const std::vector<std::string> kTitleVersion2 = {
    "!|y0000210M020000001a1a000000Dixon",
    "!|@3F7QZadadedu Communications Channel",
};

inline const std::vector<std::string> kTitleVersion1 = {
    "!|Y0A000100",
    "!|@236QZadadedu Communications Channel",
};

// After the logo's delivery: the colour change's line is ended before the
// next command (a command is taken only at the start of a line).
inline const std::vector<std::string> kTitleTail = {
    "",
    "!|!",
    "!|1I531F00010LOGO2",
    "!|S0100",
    "!|BG800GA14",
    "!|B120B140T",
    "!|c0F",
    "!|Y00000100",
    "!|@676OClick on Screen to Start.",
    "!|1C0507HA0U0",
    "!|c00",
    std::string("!|@1O0H") + kCredit,
    "!|1M000G0XGZ860000000^M",
};

inline const std::vector<std::string> kRoomScreen = {
    "!|1K",
    "",
    "!|1C040BH41E0",
    "!|1C000AH41C0",
    "!|1P0000000",
    "!|1C007ZH38H0",
    "!|1P0086000",
    "!|1P008C000",
    "!|1C0086GZ8W0",
    "!|1P008I000",
    "!|w07062E0U01",
    "!|c09",
    "!|S0109",
    "!|IGZ1000A008",
    "!|iGY7600A00504",
    "!|BFH0UGX16",
    "!|BFY72GW7A",
    "!|S0100",
    "!|1CF60RGJ190",
    "!|1PEF0R000",
    "!|1CFY6ZGT7D0",
    "!|1CFY6ZGT870",
    "!|1PFB6Z000",
    "!|1PEQ6Z000",
    "!|BDW6OEP7Z",
    "!|S0109",
    "!|iEQ6Y009X0J0C",
    "!|BE73IEG6X",
    "!|iEP1900A00M0F",
    "!|BE319EC2X",
    "!|c00",
    "!|S0100",
    "!|iF46J00A00N0I",
    "!|iFF1X80810C04",
    "!|iF71N00A00U0G",
    "!|c09",
    "!|S0109",
    "!|iE73H00A00906",
    "!|iE22Y00A00A07",
    "!|B003BE63J",
    "!|B002ZE035",
    "!|c00",
    "!|S0100",
    "!|iDR2O00A00B0A",
    "!|iDY3P00A00805",
    "!|BD96YE17X",
    "!|1CDH0OGE870",
    "!|1PCG0O000",
    "!|1PBC0O000",
    "!|1PA80O000",
    "!|1P940O000",
    "!|1P800O000",
    "!|1P6W0O000",
    "!|1P5S0O000",
    "!|1P4O0O000",
    "!|1P3K0O000",
    "!|1P2G0O000",
    "!|1P1C0O000",
    "!|1P080O000",
    "!|e",
    "!|a0404",
    "!|c02",
    "!|W00",
    "!|=00000001",
    "!|S0102",
    "!|IGW7L00A007",
    "!|IF07L00A007",
    "!|BF07GGW7Q",
    "!|1CER7FH47R0",
    "!|c0A",
    "!|VGW7M00300604",
    "!|LGV7IEZ7I",
    "!|1CEQ7FH57R0",
    Query("$MKILL$"),
    "!|1B000002000X030F000F080700000F07000000",
    "!|Y00000100",
    "!|1UEQ7E00000000<>Actions<>",
    "!|1M00EP7DH87R1000000/?^M",
    "!|1UEQ7S00000000<>Leave<>",
    "!|1M01EP7SH8841000000^M/X^M",
    "!|1UEQ8600000000<><>",
    "!|c07",
    "!|=00000003",
    "!|LH78LDV8L",
    "!|LEM7FDU7F",
    "!|VDT7N2I500808",
    "!|VDV8B507I0B0A",
    "!|LDL7ODL7W",
    "!|LDK8BDK84",
    "!|VDD85002P0704",
    "!|VDG7V7IA00505",
    "!|LDF800080",
    "!|LDC820082",
};

inline const std::vector<std::string> kPanelHead = {
    "!|w0000000000",
    Query("$SMF$"),
    "!|1CDB7DEK8O0",
    "!|1PCT7D000",
    "!|1PCA7D000",
    "!|1PBP7D000",
    "!|1PB57D000",
    "!|1PAM7D000",
    "!|1PA27D000",
    "!|1P9J7D000",
    "!|1P907D000",
    "!|1P8I7D000",
    "!|1P7X7D000",
    "!|1P7D7D000",
    "!|1P6T7D000",
    "!|1P6A7D000",
    "!|1P5U7D000",
    "!|1P5C7D000",
    "!|1P4T7D000",
    "!|1P4E7D000",
    "!|1P3V7D000",
    "!|1P3D7D000",
    "!|1P2V7D000",
    "!|1P2D7D000",
    "!|1P1U7D000",
    "!|1P1B7D000",
    "!|1P0V7D000",
    "!|c0C",
    "!|S010C",
    "!|=00000001",
    "!|i1M7N00A00404",
    "!|i3U7N00A00404",
    "!|B1N7J3U7R",
    "!|1C1F7I3Y7S0",
    "!|1B000002000X030E040F080700000F07000000",
    "!|Y02000400",
};

// Each position: the button line before its label, and its mouse field.
inline const std::vector<std::pair<std::string, std::string>> kPanelButtons = {
    {"!|1U1F7I00000000<>", "!|1M021G7I407S1000000A"}, {"!|1U1F7V00000000<>", "!|1M031G7U40861000000B"},
    {"!|1U1F8800000000<>", "!|1M041G88408I1000000C"}, {"!|1U417I00000000<>", "!|1M05427I6M7S1000000D"},
    {"!|1U417V00000000<>", "!|1M06427V6M851000000E"}, {"!|1U418800000000<>", "!|1M0742886M8I1000000F"},
    {"!|1U6N7I00000000<>", "!|1M086O7I987S1000000G"}, {"!|1U6N7V00000000<>", "!|1M096O7V98851000000H"},
    {"!|1U6N8800000000<>", "!|1M0A6O88988I1000000I"}, {"!|1U997I00000000<>", "!|1M0B9A7IBU7S1000000J"},
    {"!|1U997V00000000<>", "!|1M0C9A7UBU861000000K"}, {"!|1U998800000000<>", "!|1M0D9A87BU8I1000000L"},
    {"!|1UBV7I00000000<>", "!|1M0EBW7IEH7S1000000M"}, {"!|1UBV7V00000000<>", "!|1M0FBV7UEH851000000N"},
    {"!|1UBV8800000000<>", "!|1M0GBV86EI8I1000000O"},
};

inline const std::vector<std::string> kPanelTail = {
    "!|1M0HEP85H88I1000000Q", "!|c00", "!|@FI86<QUIT>", "!|c0F", "!|@FH87<QUIT>", "!|w07062E0U01",
};

// The cursor move before it is a line of its own.
inline const std::vector<std::string> kRemovePanel = {
    "",
    "!|w0000000000",
    Query("$MKILL$"),
    Query("$RMF$"),
    "!|1C007C1F8O0",
    "!|1P0V7C000",
    "!|1P1R7C000",
    "!|1P2N7C000",
    "!|1P3K7C000",
    "!|1P4G7C000",
    "!|1P5D7C000",
    "!|1P6A7C000",
    "!|1P757C000",
    "!|1P837C000",
    "!|1P907C000",
    "!|1P9W7C000",
    "!|1PAU7C000",
    "!|1PBP7C000",
    "!|1PCG7C000",
    "!|S0100",
    "!|BDU7HEK8J",
    "!|w07062E0U01",
};

inline const std::vector<std::string> kGoodbyeHead = {
    Query("$ETW$"),
    "!|1K",
    "!|w0000000000",
    "",
    "!|S0100",
    "!|B007FHL8W",
    "!|1C006AHE8G0",
    "!|1P005K000",
    "!|1P0059000",
    "!|1P004L000",
    "!|1P0040000",
    "!|1P003U000",
    "!|1C000PH96C0",
    "!|1C000OHB270",
    "!|1P0053000",
    "!|1C002A18380",
    "!|1C002J1C370",
    "!|1P0066000",
    "!|1C00391D3V0",
    "!|1P006U000",
    "!|1C003ZH7520",
    "!|1P007C000",
    "!|1B000002008003010E0F080000000F07000000",
    "!|Y0A000100",
};

inline const char* kGoodbyeFontVersion2 = "!|y00003W0S020000001a1a000000marin";

inline const std::vector<std::string> kGoodbyeButtons = {
    "!|1U1F5XH67G0000<>Zadadedu Communications<>",
    "!|Y00000100",
    "!|1B0000020074030B000F080000000F07000000",
};

// "!|1U1J7IGU7T0000<>Now Returning you to " + the BBS name + "<>" stands between these two.
inline const std::vector<std::string> kGoodbyeThanks = {
    "!|1U1H5RGM620000<>Thanks for using<>", "!|1C003THB4X0", "!|1P0041000", "!|1P0043000", "!|Y07000100",
};

inline const char* kGoodbyeField = "!|1M000G0XGZ860100000^M";

// Joined lists, for building an expected stream.
inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace rip_expected
