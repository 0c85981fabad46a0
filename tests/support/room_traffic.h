// Traffic in a room of real nodes, seen from a test: what a node drew into a
// window, whether typing still echoes and still reaches another node, and
// nodes that exist only as files in the chat directory (a node that crashed,
// or a test playing a node through its mailboxes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/chat_node.h"
#include "tests/support/door_dir.h"

namespace support {

// The window of the layout for `people` whose label starts with "[" + label
// on the node's caller screen now; 0 when there is none.
int WindowOf(ChatNode& viewer, int people, const std::string& label);

// The label of the typist's window on the viewer's screen: the own first name
// in brackets on its own screen, its presence line on the others'.
std::string LabelOn(const ChatNode& viewer, const ChatNode& typist);

// Characters the viewer drew one at a time into the labelled window since
// the byte mark (support::CharsInWindow).
std::string DrawnSince(ChatNode& viewer, size_t mark, int people, const std::string& label);

// Types the text on the typist and waits until every viewer has drawn all
// of it, and nothing else, into the typist's window. Text without CR: each
// character is drawn where it is typed. Viewers that are not waited for
// draw it too, later: the next wait on them must not start before.
bool Shown(ChatNode& typist, const std::vector<ChatNode*>& viewers, int people, const std::string& text);

// Shown on `to` only, and on the typist's own screen only.
bool Delivers(ChatNode& from, ChatNode& to, int people, const std::string& text);
bool Echoes(ChatNode& typist, int people, const std::string& text);

// A node that is only files: its presence file and its mailboxes, written
// by the test. While it is in the room the test holds the lock on its
// presence file, as a live node does (a node that is alive but takes
// nothing: hung, stopped, or slow); Crash() lets the lock go as a node
// killed with SIGKILL would, leaving the file behind.
struct FileNode {
    const TempDir& chat;
    int node;
    std::string firstName;  // upper case, as a node writes it
    int level = 10;

    // "NAME on node N", the line that labels its window.
    std::string PresenceLine() const;
    void Arrive() const;  // writes its presence file
    void Leave() const;   // deletes it
    void Crash() const;   // leaves it, unheld
    std::string PresenceFile() const;
    // "FNodc" + this node + "." + receiver, and the other way round.
    std::string MailboxTo(int receiver) const;
    std::string MailboxFrom(int sender) const;

    // Plays the sender of a live stream: each byte is put into the
    // receiver's mailbox once the receiver has marked it empty (255), and
    // the call returns when the last one has been taken.
    bool Send(ChatNode& receiver, std::string_view bytes) const;
};

// How many times the text occurs in the bytes.
size_t Occurrences(const std::string& bytes, const std::string& text);

// Writes a file the way a node does: under another name, then renamed over
// the target, so a reader sees the old content or the new.
void ReplaceFile(const TempDir& dir, const std::string& name, std::string_view bytes);

}  // namespace support
