// Each screen is its lines in order; the deliveries of icons and pictures
// stand between them where the terminal needs the file next.
#include "door/room/rip/rip_screens.h"

#include <string>

#include "door/io/colour.h"
#include "door/io/door_state.h"
#include "door/io/output.h"
#include "door/room/rip/rip_delivery.h"
#include "door/room/rip/rip_line.h"

namespace door {

namespace {

// Written in black on the title screen's top bar.
constexpr const char* kCredit = "Four callers, one room, every key live";

bool Version2() { return Door.RipVersion == '2'; }

}  // namespace

void SendRipTitleScreen() {
    SendRipLines({
        "!|1K",  // no mouse fields
        "!|*",   // windows reset
        "",
    });
    SendLine(RipQuery("$SBAROFF$") + "|w0000000000");  // status bar off, no text window
    SendRipLines({
        "!|a040E",                                        // palette entry 4 := EGA 14
        "!|c04",                                          // colour 4
        "!|W00",                                          // copy mode
        "!|=00000001",                                    // solid lines, thickness 1
        "!|S0104",                                        // solid fill, colour 4
        "!|IGR0K00A00B", "!|I0K0K00A00B", "!|B0K0CGT0S",  // the rounded bar across the top
        "!|IGR8C00A006", "!|I0K8C00A006", "!|B0K88GS8G",  // and across the bottom
        "!|B2M4F2M4F",                                    // a dot
        "!|c0B",                                          // colour 11
        "!|Y07000100",                                    // triplex script
    });
    if (Version2())
        SendRipLines({"!|y0000210M020000001a1a000000Dixon", "!|@3F7QZadadedu Communications Channel"});
    else
        SendRipLines({"!|Y0A000100", "!|@236QZadadedu Communications Channel"});
    DeliverIcon(Version2() ? "LOGO2.BMP" : "LOGO2.ICN");
    SendRipLines({
        "!|!",
        "!|1I531F00010LOGO2",  // the logo at (183,51)
        "!|S0100",
        "!|BG800GA14",
        "!|B120B140T",  // two black cuts through the top bar
        "!|c0F",
        "!|Y00000100",
        "!|@676OClick on Screen to Start.",
        "!|1C0507HA0U0",  // the top bar to the clipboard
        "!|c00",
    });
    SendLine("!|@1O0H" + std::string(kCredit));
    SendLine("!|1M000G0XGZ860000000^M");  // the whole screen sends Enter
}

void SendRipRoomScreen() {
    SendRipLines({
        "!|1K",
        "",
        // the top bar to the top edge
        "!|1C040BH41E0",
        "!|1C000AH41C0",
        "!|1P0000000",
        // the bottom bar slides down
        "!|1C007ZH38H0",
        "!|1P0086000",
        "!|1P008C000",
        "!|1C0086GZ8W0",
        "!|1P008I000",
        kRipChatWindow,
        // the right-hand frame in colour 9 with black cut-outs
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
        // the frame swept from right to left, then the text window wiped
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
        "!|a0404",  // palette entry 4 back to EGA 4
        // the button face: a green pill, lit, on the clipboard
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
    });
    SendLine(RipQuery("$MKILL$"));
    SendRipLines({
        "!|1B000002000X030F000F080700000F07000000",  // clipboard buttons, label centred
        "!|Y00000100",
        "!|1UEQ7E00000000<>Actions<>",
        "!|1M00EP7DH87R1000000/?^M",
        "!|1UEQ7S00000000<>Leave<>",
        "!|1M01EP7SH8841000000^M/X^M",
        "!|1UEQ8600000000<><>",
        // grey trim, thickness 3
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
    });
}

void SendRipGoodbye() {
    SetColor(kBlack, kBlack);
    StartCallerLine();
    SendLine(RipQuery("$ETW$"));
    SendRipLines({
        "!|1K",
        kRipNoTextWindow,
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
    });
    if (Version2()) SendLine("!|y00003W0S020000001a1a000000marin");
    SendRipLines({
        "!|1U1F5XH67G0000<>Zadadedu Communications<>",
        "!|Y00000100",
        "!|1B0000020074030B000F080000000F07000000",
    });
    SendLine("!|1U1J7IGU7T0000<>Now Returning you to " + RipLabel(Door.BbsName) + "<>");
    SendRipLines({
        "!|1U1H5RGM620000<>Thanks for using<>",
        "!|1C003THB4X0",
        "!|1P0041000",
        "!|1P0043000",
        "!|Y07000100",
    });
    if (Version2()) {
        SendLine("!|@8S19Installed for your use by,");
        SendLine("!|@8S1T" + RipText(Door.SysopFirst + " " + Door.SysopLast) + ", sysop ");
        SendRipLines({"!|@8S2Dof this fine system.", "!|@8S3H-Photo to left..."});
        DeliverPicture(70, 45, 290, 175, SysopPhotoName());
    } else {
        SendLine("!|!");
        DeliverIcon("DCEARTH.ICN");
        SendRipLines({"!|!", "!|1I581602010DCEARTH.ICN"});
    }
    SendLine("!|1M000G0XGZ860100000^M");  // the whole screen resets and sends Enter
}

}  // namespace door
