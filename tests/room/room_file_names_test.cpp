// The node numbers read back from listed room-file names: only a decimal
// 1-255 without leading zeros may become part of another room file's name.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "door/room/room_files.h"

namespace {

struct PresenceCase {
    const char* listed;
    const char* node;  // empty: no presence file of a node
};

TEST(RoomFileNames, APresenceFileNamesItsNode) {
    for (PresenceCase c : {PresenceCase{"ONNOW1.DAT", "1"}, PresenceCase{"onnow12.dat", "12"},
                           PresenceCase{"ONNOW255.DAT", "255"}, PresenceCase{"ONNOW256.DAT", ""},
                           PresenceCase{"ONNOW0.DAT", ""}, PresenceCase{"ONNOW07.DAT", ""},
                           PresenceCase{"ONNOW.DAT", ""}, PresenceCase{"ONNOW1A.DAT", ""},
                           PresenceCase{"ONNOW1.TXT", ""}, PresenceCase{"ONNOW..\\1.DAT", ""}}) {
        EXPECT_EQ(door::PresenceNode(c.listed), c.node) << c.listed;
    }
}

struct MailboxCase {
    const char* listed;
    const char* sender;  // nullptr: no mailbox between two nodes
    const char* receiver;
};

TEST(RoomFileNames, AMailboxNamesItsSenderAndReceiver) {
    for (MailboxCase c :
         {MailboxCase{"FNODC3.12", "3", "12"}, MailboxCase{"fnodc255.1", "255", "1"},
          MailboxCase{"FNODC3", nullptr, nullptr}, MailboxCase{"FNODC.1", nullptr, nullptr},
          MailboxCase{"FNODC3.", nullptr, nullptr}, MailboxCase{"FNODC03.1", nullptr, nullptr},
          MailboxCase{"FNODC3.1.2", nullptr, nullptr}, MailboxCase{"FNODC3.256", nullptr, nullptr},
          MailboxCase{"FNODX3.1", nullptr, nullptr}, MailboxCase{"DB3.1", nullptr, nullptr}}) {
        std::optional<door::MailboxEnds> ends = door::MailboxNodes(c.listed);
        ASSERT_EQ(ends.has_value(), c.sender != nullptr) << c.listed;
        if (!ends) continue;
        EXPECT_EQ(ends->sender, c.sender) << c.listed;
        EXPECT_EQ(ends->receiver, c.receiver) << c.listed;
    }
}

}  // namespace
