// Room files read and written many times a second (the one-byte
// mailboxes) are kept open between uses and rewritten in place, so a look
// costs one read and a write one write, instead of an open, a check, a
// read and a close, or a temporary file renamed into place.
//
// A file is kept open only under the directory whose changes the watch
// tells (platform/event_wait.h: a local filesystem), and with a watch of
// its own on its writes, which are changes of its name as a rename is. It
// is let go as soon as an event says another file may be under its name
// (renamed over, moved away, deleted, linked elsewhere), and they all are
// when the events cannot be trusted. A file kept open was opened as any room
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

// As RoomRead and RoomWrite (platform/room_file.h), through a file kept
// open when the directory allows it.
std::optional<std::string> KeptOpenRead(std::string_view dir, std::string_view leaf, size_t maxBytes);
bool KeptOpenWrite(std::string_view dir, std::string_view leaf, std::string_view bytes);

// How many files are kept open, for the tests.
size_t KeptOpenCount();

}  // namespace platform
