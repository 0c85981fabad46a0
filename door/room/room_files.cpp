#include "door/room/room_files.h"

#include "door/room/room_state.h"
#include "platform/ascii.h"

namespace door {

namespace {

// Room files are created in upper case, as DOS gives 8.3 names, so they
// are asked for in upper case: the name resolution then finds each at its
// first look instead of trying the mixed-case form first.
std::string InChatDir(std::string_view name) { return Room.ChatDir + platform::AsciiUpper(name); }

}  // namespace

bool NodeNumberText(std::string_view text) {
    if (text.empty() || text.size() > 3 || text[0] == '0') return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= 255;
}

std::string PresenceNode(std::string_view listedName) {
    std::string name = platform::AsciiUpper(listedName);
    if (name.size() < 9 || name.compare(0, 5, "ONNOW") != 0 || name.compare(name.size() - 4, 4, ".DAT") != 0)
        return {};
    std::string node = name.substr(5, name.size() - 9);
    return NodeNumberText(node) ? node : std::string();
}

std::string PresenceFile(std::string_view node) { return InChatDir("onnow" + std::string(node) + ".DAT"); }

std::string PresencePattern() { return InChatDir("onnow*.dat"); }

std::string MailboxFile(std::string_view sender, std::string_view receiver) {
    return InChatDir("FNodc" + std::string(sender) + "." + std::string(receiver));
}

std::optional<MailboxEnds> MailboxNodes(std::string_view listedName) {
    std::string name = platform::AsciiUpper(listedName);
    size_t dot = name.find('.');
    if (name.compare(0, 5, "FNODC") != 0 || dot == std::string::npos) return std::nullopt;
    MailboxEnds ends{name.substr(5, dot - 5), name.substr(dot + 1)};
    if (!NodeNumberText(ends.sender) || !NodeNumberText(ends.receiver)) return std::nullopt;
    return ends;
}

std::string HistoryFile(std::string_view receiver, std::string_view sender) {
    return InChatDir("DB" + std::string(receiver) + "." + std::string(sender));
}

std::string HistoryPattern(std::string_view receiver) {
    return InChatDir("DB" + std::string(receiver) + ".*");
}

std::string IncomingMarker() { return InChatDir("incom.dat"); }

std::string SharedPicture() { return InChatDir("WAIT.ANS"); }

// Shown to the caller when it cannot be made, so kept as written; it is
// created in upper case all the same.
std::string TransferDir(std::string_view node) { return Room.ChatDir + "node" + std::string(node); }

std::string TransferBatchFile(std::string_view node) { return "upload" + std::string(node) + ".bat"; }

}  // namespace door
