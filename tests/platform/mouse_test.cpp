// Mouse reports and the full-screen modes the setup utility asks of the
// terminal: decoding, the driver's press and release counts, the cursor
// style, and the modes turned off again when the console is put back.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "platform/screen_render.h"

namespace platform {
namespace {

std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

struct ReportCase {
    const char* name;
    std::string bytes;
    std::string keys;                  // key bytes that come out
    std::vector<MouseReport> reports;  // button, press, motion, wheel, col, row
};

TEST(MouseReports, DecodedOutOfTheKeyStream) {
    const std::string csi = "\x1b[";
    const ReportCase cases[] = {
        {"SGR left press", csi + "<0;10;5M", "", {{0, true, false, false, 10, 5}}},
        {"SGR left release", csi + "<0;80;25m", "", {{0, false, false, false, 80, 25}}},
        {"SGR right press with shift", csi + "<6;3;4M", "", {{2, true, false, false, 3, 4}}},
        {"SGR wheel", csi + "<64;1;1M", "", {{0, true, false, true, 1, 1}}},
        {"SGR motion", csi + "<32;7;7M", "", {{0, true, true, false, 7, 7}}},
        {"keys around a report", "a" + csi + "<0;2;3Mb", "ab", {{0, true, false, false, 2, 3}}},
        {"normal press and release",
         csi + "M" + "\x20\x2a\x25" + csi + "M" + "\x23\x2a\x25",
         "",
         {{0, true, false, false, 10, 5}, {-1, false, false, false, 10, 5}}},
        // Any byte is a coordinate there, even ESC (a row below 1 counts as row 1).
        {"normal form with bytes that look like keys",
         csi + "M" + "\x20\x41\x1b",
         "",
         {{0, true, false, false, 33, 1}}},
        {"a broken SGR report is an unknown key", csi + "<0;5M", Ext(0), {}},
        {"a known key still decodes", csi + "A", Ext(72), {}},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyDecoder d;
        d.mouseReports = true;
        std::string out;
        for (char ch : c.bytes) KeyDecoderFeed(d, static_cast<uint8_t>(ch), 0, out);
        EXPECT_EQ(out, c.keys);
        ASSERT_EQ(d.mouse.size(), c.reports.size());
        for (size_t i = 0; i < c.reports.size(); ++i) {
            EXPECT_EQ(d.mouse[i].button, c.reports[i].button) << i;
            EXPECT_EQ(d.mouse[i].press, c.reports[i].press) << i;
            EXPECT_EQ(d.mouse[i].motion, c.reports[i].motion) << i;
            EXPECT_EQ(d.mouse[i].wheel, c.reports[i].wheel) << i;
            EXPECT_EQ(d.mouse[i].col, c.reports[i].col) << i;
            EXPECT_EQ(d.mouse[i].row, c.reports[i].row) << i;
        }
    }
}

// The door never asks for reports: what a terminal sends then decodes as before.
TEST(MouseReports, WithoutReportingTheyStayUnknownKeys) {
    KeyDecoder d;
    std::string out;
    for (char ch : std::string("\x1b[<0;10;5M\x1b[Mxyz")) KeyDecoderFeed(d, static_cast<uint8_t>(ch), 0, out);
    EXPECT_EQ(out, Ext(0) + Ext(0) + "xyz");
    EXPECT_TRUE(d.mouse.empty());
}

TEST(MouseReports, NormalFormCutOffByTheTimeoutIsDropped) {
    KeyDecoder d;
    d.mouseReports = true;
    std::string out;
    for (char ch : std::string("\x1b[M\x20")) KeyDecoderFeed(d, static_cast<uint8_t>(ch), 0, out);
    KeyDecoderTick(d, kEscTimeoutMs, out);
    EXPECT_EQ(out, Ext(0));
    EXPECT_TRUE(d.mouse.empty());
    KeyDecoderFeed(d, 'q', 100, out);
    EXPECT_EQ(out, Ext(0) + "q");
}

TEST(CursorStyle, SentOnceWhenSetAndNeverWhenLeftAlone) {
    RenderState state;
    Screen screen;
    ScreenReset(screen);
    EXPECT_EQ(RenderDiff(state, screen).find(" q"), std::string::npos);
    screen.cursorStyle = 1;
    EXPECT_EQ(RenderDiff(state, screen), "\x1b[1 q");
    EXPECT_EQ(RenderDiff(state, screen), "");
    screen.cursorStyle = 3;
    EXPECT_EQ(RenderDiff(state, screen), "\x1b[3 q");
}

// The console on a pseudo-terminal named by PARLOUR_CONSOLE; the test is the terminal.
class FullScreenConsole : public ::testing::Test {
protected:
    void SetUp() override {
        char name[256];
        ASSERT_EQ(::openpty(&master_, &slave_, name, nullptr, nullptr), 0);
        ::setenv("PARLOUR_CONSOLE", name, 1);
        ScreenReset(LocalScreen());
        ConsoleOpen(true);
        ASSERT_EQ(ConsoleKindNow(), ConsoleKind::NamedTerminal);
    }
    void TearDown() override {
        ConsoleRestore();
        ::unsetenv("PARLOUR_CONSOLE");
        ScreenReset(LocalScreen());
        LocalScreen().cursorStyle = 0;
        ::close(master_);
        ::close(slave_);
    }

    void Type(const std::string& bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Everything the terminal received, once it holds `text` (or after the patience).
    std::string ReceivedUntil(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (received_.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            struct pollfd p {
                master_, POLLIN, 0
            };
            if (::poll(&p, 1, 50) <= 0) continue;
            char buf[4096];
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) break;
            received_.append(buf, static_cast<size_t>(n));
        }
        return received_;
    }

    // The presses once at least one is counted (or after the patience).
    MouseButtonInfo Presses(int button) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            MouseButtonInfo info = MousePressInfo(button);
            if (info.count > 0 || std::chrono::steady_clock::now() >= deadline) return info;
            ::usleep(5000);
        }
    }

    int master_ = -1, slave_ = -1;
    std::string received_;
};

TEST_F(FullScreenConsole, ModesOnAndOffAgainWhenRestored) {
    ConsoleUseAlternateScreen();
    EXPECT_TRUE(MouseReset());
    LocalScreen().cursorStyle = 1;
    ConsoleFlush();
    EXPECT_NE(ReceivedUntil("\x1b[1 q").find("\x1b[?1049h"), std::string::npos);
    EXPECT_NE(received_.find("\x1b[?1000h\x1b[?1006h"), std::string::npos);
    ConsoleRestore();
    const std::string all = ReceivedUntil("\x1b[?1049l");
    const std::string tail = all.substr(all.find("\x1b[1 q"));
    EXPECT_NE(tail.find("\x1b[?1006l\x1b[?1000l"), std::string::npos) << tail;
    EXPECT_NE(tail.find("\x1b[0 q"), std::string::npos) << tail;
    EXPECT_EQ(tail.substr(tail.size() - 8), "\x1b[?1049l");
}

TEST_F(FullScreenConsole, ClicksCountedInDriverUnits) {
    ASSERT_TRUE(MouseReset());
    Type("\x1b[<0;10;5M\x1b[<0;12;6m\x1b[<2;1;1M");
    MouseButtonInfo press = Presses(0);
    EXPECT_EQ(press.count, 1);
    EXPECT_FALSE(press.down);
    EXPECT_EQ(press.x, 9 * 8);
    EXPECT_EQ(press.y, 4 * 8);
    MouseButtonInfo release = MouseReleaseInfo(0);
    EXPECT_EQ(release.count, 1);
    EXPECT_EQ(release.x, 11 * 8);
    EXPECT_EQ(release.y, 5 * 8);
    // Counts go back to zero once told; the right button is held now.
    EXPECT_EQ(MousePressInfo(0).count, 0);
    EXPECT_EQ(MouseReleaseInfo(0).count, 0);
    EXPECT_TRUE(MousePressInfo(1).down);
    EXPECT_EQ(MousePosition().buttons, 2);
    EXPECT_FALSE(ConsoleKeyPressed());  // reports are no keys
}

TEST(Mouse, NoMouseWithoutATerminal) {
    ConsoleRestore();
    EXPECT_FALSE(MouseReset());
    EXPECT_EQ(MousePressInfo(0).count, 0);
}

}  // namespace
}  // namespace platform
