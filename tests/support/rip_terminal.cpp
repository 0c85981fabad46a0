#include "tests/support/rip_terminal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace support {

namespace {

constexpr const char* kMediaFiles[] = {"LOGO2.ICN",    "LOGO2.BMP",   "DCEARTH.ICN", "NONE.jpg",
                                       "comcodes.wav", "COMM_ON.WAV", "COMM_off.WAV"};

std::string ReadSample(const std::string& name) {
    std::ifstream in(std::string(PARLOUR_SOURCE_DIR) + "/sample/" + name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Leaves out the CSI sequences at the start of the text.
std::string_view SkipLeadingCsi(std::string_view line) {
    while (line.size() >= 2 && line[0] == '\x1b' && line[1] == '[') {
        size_t i = 2;
        while (i < line.size() && !(line[i] >= 0x40 && line[i] <= 0x7e)) ++i;
        if (i >= line.size()) break;
        line.remove_prefix(i + 1);
    }
    return line;
}

// A line as a RIPscrip terminal takes it: a command that follows a cursor
// move or a colour change starts the line, whatever text came before.
std::string_view RipLine(std::string_view line) {
    line = SkipLeadingCsi(line);
    size_t bang = line.find("!|");
    if (bang == std::string_view::npos || bang == 0) return line;
    if (line[bang - 1] >= 0x40 && line[bang - 1] <= 0x7e &&
        line.substr(0, bang).find("\x1b[") != std::string_view::npos)
        return line.substr(bang);
    return line;
}

}  // namespace

DoorOptions RipOptions(char version, FileAnswerer answer) {
    DoorOptions options;
    options.rip_answer = version == '2' ? kRipVersion2 : kRipVersion1;
    options.rip.on = true;
    options.rip.answer = std::move(answer);
    return options;
}

std::string Query(std::string_view text) {
    return "!|1\x1b"
           "0000" +
           std::string(text);
}

DoorFiles SampleMedia() {
    DoorFiles files;
    for (const char* name : kMediaFiles) files.emplace_back(name, ReadSample(name));
    return files;
}

std::vector<std::string> StreamLines(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = bytes.find("\r\n", from)) != std::string_view::npos; from = at + 2)
        lines.emplace_back(RipLine(bytes.substr(from, at - from)));
    if (from < bytes.size()) lines.emplace_back(RipLine(bytes.substr(from)));
    return lines;
}

std::vector<std::string> LinesFrom(const std::vector<std::string>& lines, std::string_view first) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == first)
            return std::vector<std::string>(lines.begin() + static_cast<long>(i), lines.end());
    return {};
}

std::vector<std::string> FirstLines(const std::vector<std::string>& lines, size_t count) {
    return std::vector<std::string>(lines.begin(),
                                    lines.begin() + static_cast<long>(std::min(count, lines.size())));
}

std::string HostKeys(std::string_view command) {
    std::string keys;
    for (size_t i = 0; i < command.size(); ++i) {
        if (command[i] == '^' && i + 1 < command.size() && command[i + 1] == 'M') {
            keys += '\r';
            ++i;
        } else {
            keys += command[i];
        }
    }
    return keys;
}

bool Click(DoorProcess& door, std::string_view command) {
    // RIP_MOUSE: "!|1M", number, x0, y0, x1, y1 (two digits each), click and
    // clear flags, five reserved digits, then the host command.
    constexpr size_t kFieldHead = 4 + 10 + 2 + 5;
    bool found = false;
    for (const std::string& line : StreamLines(door.Bytes(Side::kCaller)))
        if (line.rfind("!|1M", 0) == 0 && line.size() >= kFieldHead && line.substr(kFieldHead) == command)
            found = true;
    if (!found) {
        ADD_FAILURE() << "no mouse field sends " << command << "\n" << door.Dump();
        return false;
    }
    return door.SendCaller(HostKeys(command));
}

int Asked(const Terminal& caller, std::string_view name) {
    int n = 0;
    for (const FileQuestion& q : caller.questions)
        if (q.name == name) ++n;
    return n;
}

bool EnterRipRoom(ChatNode& node) {
    DoorProcess& door = node.Door();
    const bool version2 = door.Options().rip_answer == kRipVersion2;
    // The door waits for the click once the title screen is out and, on a
    // version-2 terminal, the last sound has been asked for and answered.
    bool ready = door.WaitFor([&](const Terminal& caller, const Terminal&) {
        if (caller.bytes.find(std::string(kTitleField) + "\r\n") == std::string::npos) return false;
        if (!version2) return true;
        const std::string last = "!|1F030000COMM_off.WAV\r\n";
        size_t at = caller.bytes.rfind(last);
        return Asked(caller, "COMM_off.WAV") >= 2 && at != std::string::npos &&
               caller.bytes.find("\r\n", at + last.size()) != std::string::npos;
    });
    if (!ready) {
        ADD_FAILURE() << "no RIPscrip title screen\n" << door.Dump();
        return false;
    }
    if (!Click(door, "^M")) return false;
    if (!door.WaitText(Side::kCaller, "[" + node.FirstName() + "]")) {
        ADD_FAILURE() << "no room frame\n" << door.Dump();
        return false;
    }
    return true;
}

}  // namespace support
