// The display files shipped in the sample door directory, drawn as a
// caller's terminal draws them: every escape sequence complete, nothing
// past column 80 or below row 25, action pictures inside their window, and
// room left where the door writes into a screen after showing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/door_process.h"
#include "tests/support/vterm_screen.h"

namespace {

namespace fs = std::filesystem;
using support::VtermScreen;

const fs::path kSample = fs::path(PARLOUR_SOURCE_DIR) / "sample";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::vector<fs::path> DisplayFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kSample)) {
        const std::string ext = Lower(entry.path().extension().string());
        if (ext == ".ans" || ext == ".clr") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The first escape sequence that is not a whole control sequence (ESC [,
// parameters, intermediates, one final byte), as an offset; npos when none.
size_t BrokenEscape(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\x1b') continue;
        size_t j = i + 1;
        if (j >= bytes.size() || bytes[j] != '[') return i;
        ++j;
        while (j < bytes.size() && bytes[j] >= 0x30 && bytes[j] <= 0x3f) ++j;
        while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x2f) ++j;
        if (j >= bytes.size() || bytes[j] < 0x40 || bytes[j] > 0x7e) return i;
        // Blanks as intermediates are what a broken "ESC [" followed by spaces gives.
        if (bytes.substr(i, j - i).find(' ') != std::string::npos) return i;
        i = j;
    }
    return std::string::npos;
}

// Rows and columns a file writes on a screen far wider and taller than the caller's.
struct Extent {
    int lastRow = 0, firstCol = 999, lastCol = 0;
};

Extent Drawn(const std::string& bytes, int startRow = 1) {
    VtermScreen screen(160, 60);
    screen.Feed("\x1b[" + std::to_string(startRow) + ";1H");
    screen.FeedCp437(bytes);
    Extent e;
    for (int row = 1; row <= screen.Rows(); ++row) {
        for (int col = 1; col <= screen.Cols(); ++col) {
            if (screen.Cell(col, row).text == " ") continue;
            e.lastRow = row;
            e.firstCol = std::min(e.firstCol, col);
            e.lastCol = std::max(e.lastCol, col);
        }
    }
    return e;
}

// The picture files actions.dat names (every fourth line, "NONE" for none).
std::vector<std::string> PictureFiles() {
    std::istringstream in(ReadAll(kSample / "actions.dat"));
    std::vector<std::string> names;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (n % 4 == 0 && line != "NONE") names.push_back(line);
    }
    return names;
}

TEST(SampleArt, EveryFileDrawsWholeInEightyColumnsAndTwentyFiveRows) {
    const std::vector<fs::path> files = DisplayFiles();
    ASSERT_GE(files.size(), 8u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string bytes = ReadAll(file);
        const size_t broken = BrokenEscape(bytes);
        EXPECT_EQ(broken, std::string::npos)
            << "at " << broken << ": "
            << support::Escaped(bytes.substr(broken == std::string::npos ? 0 : broken, 20));
        const Extent e = Drawn(bytes);
        EXPECT_LE(e.lastCol, 80);
        EXPECT_LE(e.lastRow, 25);
        EXPECT_GT(e.lastRow, 0) << "draws nothing";
    }
}

TEST(SampleArt, ActionPicturesStayInsideTheirWindow) {
    // A picture is shown from the first row of a ten-row window; typing goes
    // on in its last two rows, and the frame is in columns 1 and 79.
    const std::vector<std::string> pictures = PictureFiles();
    ASSERT_FALSE(pictures.empty());
    for (const std::string& name : pictures) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(kSample / name));
        const Extent e = Drawn(ReadAll(kSample / name), 13);
        EXPECT_LE(e.lastRow, 13 + 7);
        EXPECT_GE(e.firstCol, 2);
        EXPECT_LE(e.lastCol, 78);
    }
}

TEST(SampleArt, TheGoodbyePageLeavesRoomForTheNames) {
    // The door writes the sysop's name from row 4 column 44 and the board's
    // from row 5 column 21 over the page.
    VtermScreen screen(160, 60);
    screen.FeedCp437(ReadAll(kSample / "PAGE2.ANS"));
    for (int col = 44; col <= 160; ++col) EXPECT_EQ(screen.Cell(col, 4).text, " ") << "row 4 col " << col;
    for (int col = 21; col <= 160; ++col) EXPECT_EQ(screen.Cell(col, 5).text, " ") << "row 5 col " << col;
}

TEST(SampleArt, TheTitlePageEndsOnItsPrompt) {
    // A caller who presses Enter as soon as the prompt shows must find no
    // bytes still to come: the door reads keys between them.
    const std::string bytes = ReadAll(kSample / "PAGE.ANS");
    const std::string prompt = "Press ENTER to step inside";
    ASSERT_GE(bytes.size(), prompt.size());
    EXPECT_EQ(bytes.substr(bytes.size() - prompt.size()), prompt);
}

}  // namespace
