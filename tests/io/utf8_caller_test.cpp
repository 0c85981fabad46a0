// A caller on a UTF-8 terminal: code page 437 goes out as UTF-8, UTF-8 keys
// come in as code page 437, and RIPscrip callers and the local screen see
// the bytes as they are.
#include <gtest/gtest.h>

#include "door/io/door_state.h"
#include "door/io/keys.h"
#include "door/io/output.h"
#include "door/io/utf8_codec.h"
#include "platform/screen.h"
#include "tests/io/scripted_caller.h"

using door::Door;

namespace {

struct EncodeCase {
    std::string name;
    std::string cp437;
    std::string utf8;
};

TEST(Utf8Caller, CodePage437GoesOutAsItsGlyphs) {
    const EncodeCase cases[] = {
        {"ascii", "Hello, world!", "Hello, world!"},
        {"frame", "\xc9\xcd\xbb\xba\xc8\xbc\xb3\xc4\xda\xbf", "╔═╗║╚╝│─┌┐"},
        {"shades and blocks", "\xb0\xb1\xb2\xdb\xdc\xdf", "░▒▓█▄▀"},
        {"letters", "\x82\x81\x9c\xa4\xab\xe1\x80", "éü£ñ½ßÇ"},
        {"the last byte", "\xff", "\u00a0"},
        {"terminal controls stay", std::string("\x1b[1;33m\r\n\b\a\t\x0c\0x", 15),
         std::string("\x1b[1;33m\r\n\b\a\t\x0c\0x", 15)},
        {"control glyphs in art", "\x10 in \x11\x01\x02\x03\x04\x05\x06\x0e\x1e\x1f", "► in ◄☺☻♥♦♣♠♫▲▼"},
        {"more glyphs", "\x0b\x0f\x1a\x1c\x7f", "♂☼→∟⌂"},
    };
    for (const EncodeCase& c : cases) EXPECT_EQ(door::Cp437ToCallerUtf8(c.cp437), c.utf8) << c.name;
}

struct DecodeCase {
    std::string name;
    std::string utf8;
    std::string keys;
};

std::string Decode(std::string_view bytes) {
    door::Utf8KeyDecoder d;
    std::string keys;
    for (char c : bytes) door::Utf8DecodeByte(d, static_cast<uint8_t>(c), keys);
    return keys;
}

TEST(Utf8Caller, KeysComeInAsCodePage437) {
    const DecodeCase cases[] = {
        {"ascii and controls", "abc\r\n\x1b[A\b", "abc\r\n\x1b[A\b"},
        {"accented letters", "éüñÑÇ", "\x82\x81\xa4\xa5\x80"},
        {"signs", "£½¼¿«»", "\x9c\xab\xac\xa8\xae\xaf"},
        {"greek and maths", "ßπΣ±°²", "\xe1\xe3\xe4\xf1\xf8\xfd"},
        {"box drawing", "─║╬", "\xc4\xba\xce"},
        {"no-break space", "\u00a0", "\xff"},
        {"no code", "€ő", "??"},
        {"beyond the basic plane", "a😀b", "a?b"},
        // Their codes are controls or DEL: read as such they would act.
        {"control glyphs", "☺♪◘←⌂", "?????"},
        {"lone continuation", "\x80\xbf", "??"},
        {"never in UTF-8", "\xc0\xc1\xf5\xff", "????"},
        {"overlong slash", "\xc0\xaf", "??"},
        {"overlong three bytes", "\xe0\x80\xaf", "???"},
        {"surrogate", "\xed\xa0\x80", "???"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", "????"},
        {"cut off by ascii", std::string("\xc3") + "a", "?a"},
        {"cut off by a new sequence", "\xe2\x94\xc3\xa9", "?\x82"},
        {"cut off by Enter", "\xf0\x9f\x98\r", "?\r"},
    };
    for (const DecodeCase& c : cases) EXPECT_EQ(Decode(c.utf8), c.keys) << c.name;
}

std::shared_ptr<testing_support::ScriptedCaller> Utf8Door(uint8_t graphics = door::kAnsiGraphics) {
    auto caller = testing_support::FreshDoor();
    Door.Utf8Caller = true;
    Door.GraphicsMode = graphics;
    return caller;
}

TEST(Utf8Caller, OutputIsTranslatedForTheCallerOnly) {
    auto caller = Utf8Door();
    door::GotoXY(1, 1);
    door::SendText("\xc9\xcd\x82");
    door::SendChar(0xbb);
    EXPECT_EQ(caller->TakeSent(), "\x1b[1;1f╔═é╗");
    // The local screen keeps code page 437 and renders it itself.
    const platform::Screen& s = platform::LocalScreen();
    EXPECT_EQ(platform::ScreenChar(s, 1, 1), 0xc9);
    EXPECT_EQ(platform::ScreenChar(s, 3, 1), 0x82);
    EXPECT_EQ(platform::ScreenChar(s, 4, 1), 0xbb);
}

TEST(Utf8Caller, RipscripAndCodePage437CallersGetTheBytes) {
    for (bool utf8 : {false, true}) {
        auto caller = Utf8Door(utf8 ? door::kRipGraphics : door::kAnsiGraphics);
        Door.Utf8Caller = utf8;
        door::SendText("\xc9\xcd\x82\x10");
        EXPECT_EQ(caller->TakeSent(), "\xc9\xcd\x82\x10") << (utf8 ? "RIPscrip" : "code page 437");
        caller->Type("\xc3\xa9");
        EXPECT_EQ(door::WaitKey(), 0xc3);
        EXPECT_EQ(door::WaitKey(), 0xa9);
    }
}

TEST(Utf8Caller, BufferedOutputNeverCutsASequence) {
    auto caller = Utf8Door();
    door::SetCallerOutputBuffered(true);
    // More than one buffer's worth: it goes out in pieces on the way.
    std::string line(5000, '\xc4');
    door::SendText(line);
    door::FlushCallerOutput();
    std::string expected;
    for (int i = 0; i < 5000; ++i) expected += "─";
    EXPECT_EQ(caller->TakeSent(), expected);
}

TEST(Utf8Caller, ASequenceCutBetweenTwoReadsWaitsForItsEnd) {
    auto caller = Utf8Door();
    caller->Type("\xe2\x94");
    EXPECT_FALSE(door::KeyWaiting());
    EXPECT_TRUE(caller->typed.empty()) << "the bytes were taken into the decoder";
    caller->Type(std::string("\x80") + "x");
    EXPECT_TRUE(door::KeyWaiting());
    EXPECT_EQ(door::WaitKey(), 0xc4);
    EXPECT_EQ(door::WaitKey(), 'x');
}

TEST(Utf8Caller, InvalidBytesBecomeKeysAndNeverStallTheWait) {
    auto caller = Utf8Door();
    caller->Type("\xff\xc3\r");
    EXPECT_EQ(door::WaitKey(), '?');
    EXPECT_EQ(door::WaitKey(), '?');
    EXPECT_EQ(door::WaitKey(), '\r');
    EXPECT_FALSE(door::KeyWaiting());
}

TEST(Utf8Caller, TypedLettersPassTheRoomsFilterDrawingDoesNot) {
    struct Case {
        uint8_t in, out;
    };
    const Case cases[] = {{0x82, 0x82}, {0x81, 0x81}, {0x9c, 0x9c}, {0xa4, 0xa4}, {0xab, 0xab}, {0xaf, 0xaf},
                          {0xe0, 0xe0}, {0xfe, 0xfe}, {0xb0, '.'},  {0xc4, '.'},  {0xdb, '.'},  {0xdf, '.'},
                          {0xff, '.'},  {7, '.'},     {'a', 'a'},   {13, 13},     {27, 27},     {8, 8}};
    for (const Case& c : cases) {
        auto caller = testing_support::FreshDoor();
        caller->typed.push_back(c.in);
        EXPECT_EQ(door::WaitTextKey(), c.out) << int(c.in);
    }
}

}  // namespace
