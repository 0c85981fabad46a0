#include "door/room/room_files.h"

#include "door/room/room_state.h"

namespace door {

namespace {

std::string InChatDir(std::string_view name) { return Room.ChatDir + std::string(name); }

}  // namespace

std::string PresenceFile(std::string_view node) { return InChatDir("onnow" + std::string(node) + ".DAT"); }

std::string PresencePattern() { return InChatDir("onnow*.dat"); }

std::string MailboxFile(std::string_view sender, std::string_view receiver) {
    return InChatDir("FNodc" + std::string(sender) + "." + std::string(receiver));
}

std::string HistoryFile(std::string_view receiver, std::string_view sender) {
    return InChatDir("DB" + std::string(receiver) + "." + std::string(sender));
}

std::string HistoryPattern(std::string_view receiver) {
    return InChatDir("DB" + std::string(receiver) + ".*");
}

std::string IncomingMarker() { return InChatDir("incom.dat"); }

std::string SharedPicture() { return InChatDir("WAIT.ANS"); }

std::string TransferDir(std::string_view node) { return InChatDir("node" + std::string(node)); }

std::string TransferBatchFile(std::string_view node) { return "upload" + std::string(node) + ".bat"; }

}  // namespace door
