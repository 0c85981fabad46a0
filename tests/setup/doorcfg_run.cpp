#include "tests/setup/doorcfg_run.h"

namespace setup_test {

using support::Side;

std::string Click(int col, int row) {
    const std::string at = std::to_string(col) + ";" + std::to_string(row);
    return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

void DoorcfgRun::Start(std::vector<std::string> args, int rows) {
    support::DoorOptions options;
    options.rows = rows;
    options.program = DOORCFG_BIN;
    options.args = std::move(args);
    options.work_dir = dir_.Path();
    options.caller = support::CallerLink::kNone;
    run_ = std::make_unique<support::DoorProcess>(options);
}

void DoorcfgRun::StartThroughShell(const std::string& prelude, const std::string& arg) {
    support::DoorOptions options;
    options.program = "/bin/sh";
    options.args = {"-c", prelude + "; exec \"$0\" \"$1\"", DOORCFG_BIN, arg};
    options.work_dir = dir_.Path();
    options.caller = support::CallerLink::kNone;
    run_ = std::make_unique<support::DoorProcess>(options);
}

bool DoorcfgRun::See(std::string_view text) {
    if (run_->WaitText(Side::kConsole, text)) return true;
    ADD_FAILURE() << "never shown: \"" << text << "\"\n" << run_->Dump();
    return false;
}

bool DoorcfgRun::SeeAt(int col, int row, std::string_view text) {
    // Cells of one character each: the text's characters, counted as UTF-8 sequences.
    size_t cells = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++cells;
    const bool seen = run_->WaitFor([&](const support::Terminal&, const support::Terminal& console) {
        std::string shown;
        for (size_t i = 0; i < cells; ++i) shown += console.screen.Cell(col + static_cast<int>(i), row).text;
        return shown == text;
    });
    if (!seen) {
        ADD_FAILURE() << "never shown at (" << col << "," << row << "): \"" << text << "\" but \""
                      << At(col, row, cells) << "\"\n"
                      << run_->Dump();
    }
    return seen;
}

bool DoorcfgRun::Gone(std::string_view text) {
    const bool gone = run_->WaitFor([&](const support::Terminal&, const support::Terminal& console) {
        return !console.screen.Contains(text);
    });
    if (!gone) ADD_FAILURE() << "still shown: \"" << text << "\"\n" << run_->Dump();
    return gone;
}

void DoorcfgRun::Send(std::string_view keys) { run_->SendConsole(keys); }

bool DoorcfgRun::Play(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (!See(step.see)) return false;
        Send(step.keys);
    }
    return true;
}

int DoorcfgRun::ExitCode() {
    std::optional<support::ExitStatus> status = run_->WaitExit();
    if (!status || status->signal != 0) {
        ADD_FAILURE() << "doorcfg did not end by itself\n" << run_->Dump();
        return -1;
    }
    return status->code;
}

std::string DoorcfgRun::Row(int row) const { return run_->RowText(Side::kConsole, row); }

std::string DoorcfgRun::At(int col, int row, size_t count) const {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += Cell(col + static_cast<int>(i), row).text;
    return text;
}

support::ScreenCell DoorcfgRun::Cell(int col, int row) const { return run_->Cell(Side::kConsole, col, row); }

size_t DoorcfgRun::Bells() const {
    const std::string bytes = run_->Bytes(Side::kConsole);
    return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\a'));
}

std::vector<std::string> SampleLines() {
    return {"Sysopfirst Norvel",
            "SysopLast Quillan",
            "BBSName Zenkor Class BBS",
            ";MONO",
            "BBSTYPE DOORSYS",
            "SYSSEC 100",
            "LOCKBAUD ",
            ";port1",
            ";port2",
            ";port3",
            ";port4",
            "Maxtime 120",
            "Status ON",
            ";Statfore",
            ";Statback",
            ";Color1",
            "EXTRA /dev/shm/parlour/"};
}

void ExpectTerminalPutBack(const std::string& bytes) {
    const size_t start = bytes.rfind("\x1b[?1006l");
    ASSERT_NE(start, std::string::npos) << "mouse reporting never turned off: " << support::Escaped(bytes);
    const std::string tail = bytes.substr(start);
    EXPECT_EQ(tail.rfind("\x1b[?1006l\x1b[?1000l", 0), 0u) << support::Escaped(tail);
    for (const char* put_back : {"\x1b[0 q", "\x1b[0m", "\x1b[?25h", "\x1b[?7h"})
        EXPECT_NE(tail.find(put_back), std::string::npos)
            << support::Escaped(put_back) << " in " << support::Escaped(tail);
    EXPECT_TRUE(tail.ends_with("\x1b[?1049l")) << support::Escaped(tail);
}

}  // namespace setup_test
