#include "tests/support/room_traffic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "tests/support/held_file.h"
#include "tests/support/room_screen.h"

namespace support {

int WindowOf(ChatNode& viewer, int people, const std::string& label) {
    int window = 0;
    viewer.Door().WaitFor(
        [&](const Terminal& caller, const Terminal&) {
            window = WindowLabelled(caller.screen, people, label);
            return true;
        },
        milliseconds(0));
    return window;
}

std::string LabelOn(const ChatNode& viewer, const ChatNode& typist) {
    if (&viewer == &typist) return typist.FirstName() + "]";
    return typist.FirstName() + " on node " + std::to_string(typist.Caller().node);
}

std::string DrawnSince(ChatNode& viewer, size_t mark, int people, const std::string& label) {
    int window = WindowOf(viewer, people, label);
    if (window == 0) return {};
    return CharsInWindow(viewer.Door().BytesSince(Side::kCaller, mark), people, window);
}

bool Shown(ChatNode& typist, const std::vector<ChatNode*>& viewers, int people, const std::string& text) {
    std::vector<size_t> marks;
    for (ChatNode* viewer : viewers) marks.push_back(viewer->Door().Mark(Side::kCaller));
    typist.Type(text);
    bool all = true;
    for (size_t i = 0; i < viewers.size(); ++i) {
        ChatNode& viewer = *viewers[i];
        std::string label = LabelOn(viewer, typist);
        std::string drawn;
        bool ok = viewer.Door().WaitFor([&](const Terminal& caller, const Terminal&) {
            int window = WindowLabelled(caller.screen, people, label);
            if (window == 0) return false;
            drawn =
                CharsInWindow(caller.bytes.substr(std::min(marks[i], caller.bytes.size())), people, window);
            return drawn == text;
        });
        if (!ok)
            ADD_FAILURE() << "node " << viewer.Caller().node << " drew \"" << Escaped(drawn) << "\", not \""
                          << Escaped(text) << "\", in the window of node " << typist.Caller().node << "\n"
                          << viewer.Door().Dump();
        all = all && ok;
    }
    return all;
}

bool Delivers(ChatNode& from, ChatNode& to, int people, const std::string& text) {
    return Shown(from, {&to}, people, text);
}

bool Echoes(ChatNode& typist, int people, const std::string& text) {
    return Shown(typist, {&typist}, people, text);
}

std::string FileNode::PresenceLine() const { return firstName + " on node " + std::to_string(node); }

std::string FileNode::PresenceFile() const { return "ONNOW" + std::to_string(node) + ".DAT"; }

namespace {

// The locks the file nodes hold, by presence file path.
std::map<std::string, std::shared_ptr<HeldFile>>& Held() {
    static std::map<std::string, std::shared_ptr<HeldFile>> held;
    return held;
}

}  // namespace

void FileNode::Arrive() const {
    Held()[chat.PathOf(PresenceFile())] =
        WriteHeld(chat, PresenceFile(), PresenceLine() + "\r\n" + std::to_string(level) + "\r\n");
}

void FileNode::Leave() const {
    std::filesystem::remove(chat.PathOf(PresenceFile()));
    Held().erase(chat.PathOf(PresenceFile()));
}

void FileNode::Crash() const { Held().erase(chat.PathOf(PresenceFile())); }

std::string FileNode::MailboxTo(int receiver) const {
    return "FNODC" + std::to_string(node) + "." + std::to_string(receiver);
}

std::string FileNode::MailboxFrom(int sender) const {
    return "FNODC" + std::to_string(sender) + "." + std::to_string(node);
}

bool FileNode::Send(ChatNode& receiver, std::string_view bytes) const {
    std::string box = MailboxTo(receiver.Caller().node);
    auto taken = [&](const Terminal&, const Terminal&) { return chat.ReadFile(box) == std::string("\xff"); };
    for (char c : bytes) {
        if (!receiver.Door().WaitFor(taken)) {
            ADD_FAILURE() << box << " was not emptied; it holds \""
                          << Escaped(chat.ReadFile(box).value_or("(none)")) << "\"\n"
                          << receiver.Door().Dump();
            return false;
        }
        ReplaceFile(chat, box, std::string(1, c));
    }
    if (receiver.Door().WaitFor(taken)) return true;
    ADD_FAILURE() << box << " was not emptied after the last byte\n" << receiver.Door().Dump();
    return false;
}

size_t Occurrences(const std::string& bytes, const std::string& text) {
    size_t n = 0;
    for (size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1)) ++n;
    return n;
}

void ReplaceFile(const TempDir& dir, const std::string& name, std::string_view bytes) {
    std::string temp = "." + name + ".test";
    dir.WriteFile(temp, bytes);
    std::filesystem::rename(dir.PathOf(temp), dir.PathOf(name));
}

}  // namespace support
