// The files the nodes share, on one page. Every name lies in the chat
// directory (ChatDir + name); node numbers are written in decimal without
// leading zeros. Each operation on a room file is tried a fixed number of
// times and then skipped: a room file never ends the run. The bounds stand
// beside the files they guard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace door {

// A node number as room-file names hold it: decimal 1-255 without leading
// zeros. Nothing else read from a file name may become part of another one.
bool NodeNumberText(std::string_view text);
// The node number text of a listed presence file name ("ONNOW12.DAT" gives
// "12"), or empty when the text between "ONNOW" and ".DAT" is no node number.
std::string PresenceNode(std::string_view listedName);

// Presence: "onnow" + node + ".DAT", one per person in the room, holding
// "NAME on node N" and the security level, each ended by CR LF. While in
// the room a node holds the lock that marks it alive on its own
// (platform/alive_lock.h); a presence file nobody holds and nobody keeps
// fresh for kGhostGraceMs is a ghost of a node that ended without leaving
// (door/room/ghosts.h).
std::string PresenceFile(std::string_view node);
constexpr int64_t kGhostGraceMs = 3000;
// Every presence file, as a directory search pattern.
std::string PresencePattern();
constexpr int kPresenceWriteTries = 1501;
constexpr int kPresenceRemoveTries = 1501;
constexpr int kPresenceReadTries = 181;
constexpr size_t kPresenceReadLimit = 64 * 1024;  // two short lines

// Mailbox: "FNodc" + sender + "." + receiver, one byte: the next character
// from sender to receiver, or 255 when the receiver has taken it.
std::string MailboxFile(std::string_view sender, std::string_view receiver);
// The node number texts of a listed mailbox file name ("FNODC3.12" gives
// 3 and 12), or nothing when either is no node number.
struct MailboxEnds {
    std::string sender;
    std::string receiver;
};
std::optional<MailboxEnds> MailboxNodes(std::string_view listedName);
constexpr int kMailboxOpenTries = 51;
constexpr int kMailboxReadTries = 901;
constexpr int kMailboxPutTries = 451;
constexpr int kMailboxEmptyTries = 41;
constexpr size_t kMailboxReadLimit = 4096;

// History: "DB" + receiver + "." + sender, the sender's presence line and
// the lines of its own window, for the receiver to rebuild that window
// after a change of the people in the room.
std::string HistoryFile(std::string_view receiver, std::string_view sender);
// Every history file for the receiver, as a directory search pattern.
std::string HistoryPattern(std::string_view receiver);
constexpr int kHistoryWriteTries = 201;
constexpr int kHistoryReadTries = 501;
constexpr size_t kHistoryReadLimit = 256 * 1024;  // a window of short lines
// The others write theirs when they see the same change, a moment before or
// after this node does: one that comes this long after is still taken.
constexpr int kLateHistoryMs = 5000;

// The incoming-caller marker "incom.dat": a node delivering files to a new
// caller while alone in the room tells the next node that someone is coming.
std::string IncomingMarker();
constexpr int kIncomingWriteTries = 201;
constexpr int kIncomingRemoveTries = 201;

// The shared picture "WAIT.ANS": the picture of the last picture action,
// for the other person of a room of two.
std::string SharedPicture();
constexpr int kSharedPictureWriteTries = 801;
constexpr size_t kSharedPictureReadLimit = 256 * 1024;  // 50 lines of a picture

// The transfer directory "node" + node, where a node stages a copy of a
// file for its caller's terminal: made new for each transfer (an entry of
// that name already there is not trusted), open to this node's user only,
// and removed with the copy when the transfer is over, on every way out.
// Created once; when that fails the file is sent from the door's directory.
std::string TransferDir(std::string_view node);
constexpr int kTransferDirCreateTries = 1;
constexpr size_t kTransferBlockBytes = 2048;  // the copy is made in blocks of this size

// What a change of a file in the chat directory means to this node: its
// presence files, its own mailboxes (either way), its history files, the
// incoming marker; 0 for anything else (two other people's mailboxes).
enum RoomChange : unsigned {
    kPresenceChange = 1,
    kMailboxChange = 2,
    kHistoryChange = 4,
    kIncomingChange = 8,
    // A presence file came or went: the listing of them is made again.
    kPresenceListChange = 16,
    // Never named by a file: seen when the platform could not tell which
    // files changed (its event queue overflowed, or the directory is polled).
    kUnsortedChange = 0x80,
};

// Files of the door's own directory the room reads, with their bounds.
inline constexpr const char* kActionsFile = "actions.dat";
constexpr int kActionsOpenTries = 801;
constexpr int kPictureOpenTries = 801;  // an action's picture file

// The icons, pictures and sounds a RIPscrip terminal is sent: a failed open
// is tried once more at once; the sysop's photo up to 101 times.
constexpr int kMediaOpenTries = 2;
constexpr int kPhotoOpenTries = 101;
// The sysop's transfer batch file of a node, "upload" + node + ".bat".
std::string TransferBatchFile(std::string_view node);

}  // namespace door
