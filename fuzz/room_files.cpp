// What other nodes leave in the chat directory, read by a node in the
// room: presence files of two others, their history files for this node,
// their mailboxes to it, and the characters those carry (the received
// stream goes through the same line rules as typing). Whatever they hold,
// the cursor stays on the screen, windows keep their lines within bounds,
// the outgoing queues within theirs, the room within four people, and what
// goes to the caller holds no escape sequence but the door's own colour and
// cursor controls and no 8-bit control byte.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "door/io/keys.h"
#include "door/io/door_state.h"
#include "door/io/output.h"
#include "door/io/serial.h"
#include "door/room/chat_screen.h"
#include "door/room/line_entry.h"
#include "door/room/mailbox.h"
#include "door/room/presence.h"
#include "door/room/room_state.h"
#include "door/room/run_reset.h"
#include "fuzz/fuzz_door.h"

using door::Room;

namespace {

std::string toCaller;  // everything sent to the caller in this run
std::string fromCaller;  // keys the caller has typed that the door has not read

// The door's own sequences: CSI, numbers and ";", then a colour, cursor or
// erase command. Anything else after an ESC came from a room file. Of the
// bytes 128-159, which a terminal taking 8-bit controls reads as controls,
// only the code page 437 letters a caller can type may reach this (code
// page 437) caller, as the glyphs they are there; none that opens a
// sequence or string or makes a terminal answer.
bool OnlyOwnControls(const std::string& out) {
    static constexpr std::string_view kOwnFinals = "mHfABCDJKsu";
    for (size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<uint8_t>(out[i]);
        if (c >= 128 && c <= 159 && !door::IsCp437Letter(c)) return false;
        if (c != 27) continue;
        if (i + 1 >= out.size() || out[i + 1] != '[') return false;
        size_t j = i + 2;
        while (j < out.size() && ((out[j] >= '0' && out[j] <= '9') || out[j] == ';')) ++j;
        if (j >= out.size() || kOwnFinals.find(out[j]) == std::string_view::npos) return false;
        i = j;
    }
    return true;
}

void Check() {
    FUZZ_CHECK(fuzz::CursorOnScreen());
    FUZZ_CHECK(Room.RoomCount >= 1 && Room.RoomCount <= 4);
    FUZZ_CHECK(Room.ShownCount >= 1 && Room.ShownCount <= 4);
    for (int slot = 0; slot < door::kSlotCount; ++slot) {
        FUZZ_CHECK(Room.SlotName[slot].size() <= 255);
        FUZZ_CHECK(Room.Queue[slot].first.size() <= door::kQueueFirstStage);
        FUZZ_CHECK(Room.Queue[slot].overflow.size() <= door::kQueueOverflow);
        const door::ChatWindow& w = Room.Window[slot];
        for (const std::string& line : w.WindowText) FUZZ_CHECK(line.size() <= 255);
        FUZZ_CHECK(w.CurLine >= 0 && w.CurLine < door::kWindowTextLines);
        FUZZ_CHECK(w.CursorCol >= 1 && w.CursorCol <= 2 + 255);  // after a line of 255
    }
    door::FlushCallerOutput();
    FUZZ_CHECK(OnlyOwnControls(toCaller));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz::FreshDoor();
    toCaller.clear();
    fromCaller.clear();
    door::SerialDriver caller = door::Serial();
    caller.sendByte = [](uint8_t b) { toCaller += static_cast<char>(b); };
    caller.sendBytes = [](std::string_view bytes) { toCaller.append(bytes); };
    caller.byteWaiting = [] { return !fromCaller.empty(); };
    caller.receiveByte = [] {
        const auto key = static_cast<uint8_t>(fromCaller.front());
        fromCaller.erase(0, 1);
        return key;
    };
    door::SetSerialDriver(caller);
    door::Door.LocalMode = false;
    fuzz::InWorkDir here;
    door::ResetRoomRun();
    const std::string chat = fuzz::WorkDir() + "/chat";
    std::error_code ignored;
    std::filesystem::remove_all(chat, ignored);
    ::mkdir(chat.c_str(), 0700);

    door::Door.FirstName = "ANN";
    door::Door.NodeNumber = 1;
    door::Door.SecurityLevel = 100;
    Room.ChatDir = chat + "/";
    Room.MyNodeText = "1";
    Room.AnsiOk = true;
    // The room as the opening sequence leaves it: alone, the frame drawn.
    static constexpr int16_t kEntryTops[4] = {2, 13, 16, 17};
    for (int w = 1; w <= 4; ++w) Room.Window[w].WindowTop = kEntryTops[w - 1];
    door::DrawChatFrame();
    door::CreatePresenceFile(1);

    // Two others, each with a presence file, a history and a mailbox to this node.
    for (const char* node : {"2", "3"}) {
        fuzz::WriteWorkFile("chat/ONNOW" + std::string(node) + ".DAT", input.ConsumeRandomLengthString(300));
        fuzz::WriteWorkFile("chat/DB1." + std::string(node), input.ConsumeRandomLengthString(2000));
        fuzz::WriteWorkFile("chat/FNODC" + std::string(node) + ".1", input.ConsumeBytesAsString(1));
    }
    door::RoomChangeCheck();
    Check();
    // The stream from node 2, a byte at a time through its mailbox, and
    // typing of this node's own caller in between. Each byte costs a whole
    // mailbox exchange: a few dozen are enough to reach every rule.
    for (int n = 0; n < 32 && input.remaining_bytes() > 0; ++n) {
        uint8_t byte = input.ConsumeIntegral<uint8_t>();
        if (byte == 0xFE && input.remaining_bytes() > 0) {
            // A key of this node's caller, taken as the room takes keys.
            fromCaller.assign(1, static_cast<char>(input.ConsumeIntegral<uint8_t>()));
            door::HandleLocalKey();
            fromCaller.clear();
        } else {
            fuzz::WriteWorkFile("chat/FNODC2.1", std::string(1, static_cast<char>(byte)));
            door::ReceivePending(door::RoomExchangeSteps());
        }
        door::SendPending(door::RoomExchangeSteps());
        Check();
    }
    door::RemovePresenceFile(1);
    return 0;
}
