#include "door/room/rip/transfer.h"

#include <optional>
#include <string>

#include "door/io/end_program.h"
#include "door/io/exit_cleanup.h"
#include "door/io/local_output.h"
#include "door/io/output.h"
#include "door/io/port_handover.h"
#include "door/room/incoming.h"
#include "door/room/retry.h"
#include "door/room/room_files.h"
#include "door/room/room_state.h"
#include "door/room/show_status.h"
#include "platform/dos_name.h"
#include "platform/file_facts.h"
#include "platform/program.h"
#include "platform/staging.h"

namespace door {

namespace {

// What a transfer has made in the chat directory, so that every way out of
// the program removes it, also one that leaves in the middle.
struct TransferFiles {
    platform::StagingDir dir;
    bool marker = false;  // "incom.dat" was written by this transfer
};
TransferFiles pending;

void RemoveTransferFiles() {
    platform::StagingRemove(pending.dir);
    if (pending.marker) RemoveIncomingNotice();
    pending.marker = false;
}

void RemoveOnEveryWayOut() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    InstallEndStep(RemoveTransferFiles);
}

// A file of the door's directory as a program started there finds it.
std::string FromDoorDirectory(const std::string& path) {
    return path.find('/') == std::string::npos ? "./" + path : path;
}

}  // namespace

void TransferFile(std::string_view name) {
    RemoveOnEveryWayOut();
    // The copy is staged outside the shared chat directory, where no other
    // user can swap it while the batch file runs; its name stays.
    const std::string dirName = "parlour-node" + Room.MyNodeText + "-";
    std::optional<platform::StagingDir> dir;
    Retry(kTransferDirCreateTries,
          [&] { return (dir = platform::StagingCreatePrivate(dirName)).has_value(); });
    if (dir)
        pending.dir = std::move(*dir);
    else
        ShowStatus("CAN NOT CREATE " + dirName);

    std::optional<platform::DosFileFacts> facts = platform::DosFileFactsOf(name);
    LocalWrite("Copying " + std::to_string(facts ? facts->size : 0) + " bytes...");
    LocalNewLine();
    std::string sent;
    if (dir && platform::StagingCopyIn(pending.dir, name, name, kTransferBlockBytes))
        sent = platform::StagingCopyPath(pending.dir);
    else if (platform::DosPath source = platform::DosResolve(name); facts && source.ok)
        // Without a copy of its own the file is sent from where it is: the
        // door's directory is the sysop's, unlike the shared chat directory.
        sent = FromDoorDirectory(source.path);

    pending.marker = Room.RoomCount <= 1;
    WriteIncomingNotice();

    LineLoan loan;
    const std::string batchName = TransferBatchFile(Room.MyNodeText);
    platform::DosPath batch = platform::DosResolve(batchName);
    if (sent.empty())
        LocalMessageLine("File " + std::string(name) + " cannot be read - not sent");
    else if (!batch.ok || !batch.exists)
        LocalMessageLine("File " + batchName + " missing - please inform sysop");
    else
        loan = LendLineTo(platform::CommandProcessor(), {FromDoorDirectory(batch.path), sent});

    platform::StagingRemove(pending.dir);
    RemoveIncomingNotice();
    pending.marker = false;
    // A hang-up or a request to end the door while the batch file ran ends
    // the run now, before anything more is sent.
    if (loan.lineDropped) CarrierLost();
    ServiceSignals();
    SendLine("!|!");
}

}  // namespace door
