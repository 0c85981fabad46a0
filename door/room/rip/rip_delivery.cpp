#include "door/room/rip/rip_delivery.h"

#include <optional>

#include "door/io/colour.h"
#include "door/io/door_state.h"
#include "door/io/local_output.h"
#include "door/io/output.h"
#include "door/io/text_util.h"
#include "door/io/time_slice.h"
#include "door/room/retry.h"
#include "door/room/rip/file_question.h"
#include "door/room/rip/rip_line.h"
#include "door/room/rip/transfer.h"
#include "door/room/room_files.h"
#include "platform/dos_file.h"
#include "platform/screen.h"

namespace door {

namespace {

constexpr int kReceiveWaitMs = 900;
constexpr const char* kNoPhoto = "NONE.jpg";

// The local console alone is cleared: the caller's screen stays as it is.
void LocalClear() {
    if (!Door.LocalScreenOff) platform::ScreenClearWindow(platform::LocalScreen());
}

void LocalLineAndBlank(std::string_view text) {
    LocalWrite(text);
    LocalNewLine();
    LocalNewLine();
}

// The stamp of a file to deliver, or nothing (with a line for the sysop)
// when the door's directory lacks it.
std::optional<LocalStamp> StampOrSkip(std::string_view name) {
    std::optional<LocalStamp> stamp = StampLocalFile(name);
    if (!stamp) LocalMessageLine("File " + std::string(name) + " missing - not sent");
    return stamp;
}

std::string Received() { return Door.FirstName + " received file..."; }

}  // namespace

void DeliverIcon(std::string_view name) {
    std::optional<LocalStamp> stamp = StampOrSkip(name);
    if (!stamp) return;
    SetColor(kWhite, kBlack);
    if (!AskTerminalForFile(name, *stamp, true)) {
        SendLine(RipQuery("$BLIP$"));
        SendLine("!:!");
        PauseMs(kReceiveWaitMs);
        SendLine(
            "!|9\x1b"
            "06040000<>");
        LocalClear();
        LocalLineAndBlank("Sending Missing ICON to " + Door.FirstName);
        TransferFile(name);
        SendLine("");
        LocalClear();
        LocalLineAndBlank(Received());
    }
    SetForeground(kLightGrey);
}

void DeliverPicture(int x0, int y0, int x1, int y1, std::string_view name) {
    std::optional<LocalStamp> stamp = StampOrSkip(name);
    if (!stamp) return;
    SetColor(kBlack, kBlack);
    const std::string area = "$IMGSTYLE(0," + std::to_string(x0) + "," + std::to_string(y0) + "," +
                             std::to_string(x1) + "," + std::to_string(y1) + ",ASPECT)$";
    if (AskTerminalForFile(name, *stamp, false)) {
        SendLine(RipQuery(area));
        SendLine("!|1p0000" + std::string(name));
        return;
    }
    SendLine(RipQuery(area + "$XFER(RECEIVE,YMODEMG,IMAGE)$"));
    LocalClear();
    LocalLineAndBlank("Sending Missing ICON to " + Door.FirstName);
    TransferFile(name);
    LocalNewLine();
    LocalClear();
    LocalLineAndBlank(Received());
}

void DeliverSound(std::string_view name, bool play) {
    std::optional<LocalStamp> stamp = StampOrSkip(name);
    if (!stamp) return;
    SetColor(kBlack, kBlack);
    if (!AskTerminalForFile(name, *stamp, false)) {
        SendLine("!|!");
        SendLine(RipQuery("$XFER(RECEIVE,YMODEMG,IMAGE)$"));
        PauseMs(kReceiveWaitMs);
        LocalClear();
        LocalLineAndBlank("Sending Missing Sound to " + Door.FirstName);
        TransferFile(name);
        SendLine("");
        LocalClear();
        LocalLineAndBlank(Received());
    }
    if (play) SendLine(RipQuery("$)" + std::string(name) + "$"));
}

void DeliverEntrySounds() {
    DeliverSound("comcodes.wav", true);
    LocalMessageLine("CHECKING FOR AVAILABLE WAV SOUNDS!");
    DeliverSound("COMM_ON.WAV", false);
    DeliverSound("COMM_off.WAV", false);
}

std::string SysopPhotoName() {
    std::string base = TrimRight(PadTo(Door.SysopLast, 8));
    // The name comes from the control file; one that is not a plain file
    // name of the door's directory is not looked for.
    for (char c : base)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) return kNoPhoto;
    if (base.empty()) return kNoPhoto;
    std::string photo = base + ".jpg";
    if (Retry(kPhotoOpenTries, [&] { return platform::DosFileReadable(photo); })) return photo;
    return kNoPhoto;
}

}  // namespace door
