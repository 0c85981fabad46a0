#include "door/room/rip/rip_panel.h"

#include <algorithm>
#include <array>

#include "door/io/colour.h"
#include "door/io/output.h"
#include "door/room/rip/rip_line.h"
#include "door/room/rip/rip_screens.h"

namespace door {

namespace {

// Each position: the RIP_BUTTON prefix (the label and "<>" follow) and the
// RIP_MOUSE field that sends its letter.
struct PanelButton {
    const char* button;
    const char* mouse;
};
constexpr std::array<PanelButton, kRipPanelButtons> kButtons{{
    {"!|1U1F7I00000000<>", "!|1M021G7I407S1000000A"},
    {"!|1U1F7V00000000<>", "!|1M031G7U40861000000B"},
    {"!|1U1F8800000000<>", "!|1M041G88408I1000000C"},
    {"!|1U417I00000000<>", "!|1M05427I6M7S1000000D"},
    {"!|1U417V00000000<>", "!|1M06427V6M851000000E"},
    {"!|1U418800000000<>", "!|1M0742886M8I1000000F"},
    {"!|1U6N7I00000000<>", "!|1M086O7I987S1000000G"},
    {"!|1U6N7V00000000<>", "!|1M096O7V98851000000H"},
    {"!|1U6N8800000000<>", "!|1M0A6O88988I1000000I"},
    {"!|1U997I00000000<>", "!|1M0B9A7IBU7S1000000J"},
    {"!|1U997V00000000<>", "!|1M0C9A7UBU861000000K"},
    {"!|1U998800000000<>", "!|1M0D9A87BU8I1000000L"},
    {"!|1UBV7I00000000<>", "!|1M0EBW7IEH7S1000000M"},
    {"!|1UBV7V00000000<>", "!|1M0FBV7UEH851000000N"},
    {"!|1UBV8800000000<>", "!|1M0GBV86EI8I1000000O"},
}};

// The local screen is kept, the panel drawn at the bottom right in black.
void BeginPanelLines() {
    SaveLocalScreen();
    SetColor(kBlack, kBlack);
    GotoXY(65, 24);
    StartCallerLine();
}

void EndPanelLines() {
    SendLine(kRipChatWindow);
    GotoXY(80, 20);
    RestoreLocalScreen();
}

}  // namespace

void RipActionPanel(const std::vector<std::string>& labels) {
    BeginPanelLines();
    SendLine(kRipNoTextWindow);
    SendLine(RipQuery("$SMF$"));
    SendRipLines({
        // slide-in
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
        // the button face, a red pill, on the clipboard
        "!|c0C",
        "!|S010C",
        "!|=00000001",
        "!|i1M7N00A00404",
        "!|i3U7N00A00404",
        "!|B1N7J3U7R",
        "!|1C1F7I3Y7S0",
        "!|1B000002000X030E040F080700000F07000000",
        "!|Y02000400",
    });
    const size_t shown = std::min(labels.size(), kButtons.size());
    for (size_t k = 0; k < shown; ++k) {
        SendLine(kButtons[k].button + RipLabel(labels[k]) + "<>");
        SendLine(kButtons[k].mouse);
    }
    SendRipLines({
        "!|1M0HEP85H88I1000000Q",
        "!|c00",
        "!|@FI86<QUIT>",
        "!|c0F",
        "!|@FH87<QUIT>",
    });
    EndPanelLines();
}

void RipRemovePanel() {
    BeginPanelLines();
    SendLine(kRipNoTextWindow);
    SendLine(RipQuery("$MKILL$"));
    SendLine(RipQuery("$RMF$"));
    SendRipLines({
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
    });
    EndPanelLines();
}

}  // namespace door
