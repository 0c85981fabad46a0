// Room files read and written many times a second (the one-byte
// mailboxes) are kept open between uses and rewritten in place, so a look
// costs one read and a write one write, instead of an open, a check, a
// read and a close, or a temporary file renamed into place.
//
// A file is kept open only under the directory the change watch trusts
// (platform/event_wait.h: a local filesystem whose changes are told). The
// watch lets a file go as soon as an event says another file may be under
// its name (renamed over, moved away, deleted), and lets them all go when
// the events cannot be trusted. A file kept open was opened as any room
// file is read (no link followed, never blocking, a regular file of its
// own whose owner the directory trusts), so the safety of a fresh open
// lasts for as long as the name keeps that file. A write in place happens only
// when it overwrites the file's whole content with as many bytes; any
// other write replaces the file as platform/room_file.h does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// As RoomRead and RoomWrite (platform/room_file.h), through a file kept open when
// the directory allows it. A write says how it was made: the change events
// of writes in place are not told apart (two writes of one name in a row
// may come as one event), those of replaced files are.
std::optional<std::string> KeptOpenRead(std::string_view dir, std::string_view leaf, size_t maxBytes);
enum class KeptOpenWritten { Failed, InPlace, Replaced };
KeptOpenWritten KeptOpenWrite(std::string_view dir, std::string_view leaf, std::string_view bytes);

// The Linux directory whose files may be kept open ("" for none); every
// file kept open until now is let go.
void KeptOpenTrust(const std::string& linuxDir);
// Another file may be under this name of the directory now (as a change
// event names it): the one kept open under it is let go.
void KeptOpenReplaced(const std::string& linuxDir, std::string_view diskName);
// How many files are kept open, for the tests.
size_t KeptOpenCount();

}  // namespace platform
