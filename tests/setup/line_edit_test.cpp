// The line editor's keys, without a screen: each case starts from a value,
// plays keys and checks the text, the cursor and what the box shows.
#include "setup/line_edit.h"

#include <gtest/gtest.h>

#include <string>

namespace setup {
namespace {

// Keys as a string: <L> <R> <H> <E> the arrows, Home and End, <D> Delete,
// <B> Backspace, <I> Insert; any other character is typed.
void Play(LineEdit& e, std::string_view keys, int width) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == '<' && i + 2 < keys.size() && keys[i + 2] == '>') {
            const char k = keys[i + 1];
            const uint8_t ext = k == 'L'   ? kLeftKey
                                : k == 'R' ? kRightKey
                                : k == 'H' ? kHomeKey
                                : k == 'E' ? kEndKey
                                : k == 'D' ? kDeleteKey
                                : k == 'I' ? kInsertKey
                                           : 0;
            EXPECT_TRUE(EditKeyPress(e, ext == 0 ? 8 : 0, ext, width)) << keys;
            i += 2;
        } else {
            EditKeyPress(e, static_cast<uint8_t>(keys[i]), 0, width);
        }
    }
}

struct KeyCase {
    const char* name;
    const char* initial;
    int width;
    bool number;
    const char* keys;
    const char* text;   // afterwards
    size_t cursor;      // afterwards
    const char* shown;  // what the box shows
};

TEST(LineEdit, KeysAsATable) {
    const KeyCase cases[] = {
        {"typing appends at the end", "Nor", 15, false, "vel", "Norvel", 6, "Norvel"},
        {"the first letter of an empty field is upper-cased", "", 15, false, "norvel", "Norvel", 6, "Norvel"},
        {"Left twice then typing goes over", "Norvel", 15, false, "<L><L>XY", "NorvXY", 6, "NorvXY"},
        {"Insert, and typing pushes the rest on", "Norvel", 15, false, "<H><I>Mr ", "Mr Norvel", 3,
         "Mr Norvel"},
        {"Home and Delete", "xNorvel", 15, false, "<H><D>", "Norvel", 0, "Norvel"},
        {"Delete at the end does nothing", "abc", 15, false, "<D>", "abc", 3, "abc"},
        {"Backspace in the middle", "Norxvel", 15, false, "<L><L><L><B>", "Norvel", 3, "Norvel"},
        {"Backspace at the start does nothing", "abc", 15, false, "<H><B>", "abc", 0, "abc"},
        {"Right stops at the end, Left at the start", "ab", 15, false, "<R><R><L><L><L>", "ab", 0, "ab"},
        {"End after Home", "abc", 15, false, "<H><E>", "abc", 3, "abc"},
        {"a full field takes no more, in insert mode either", "abc", 3, false, "d<H><I>e", "abc", 0, "abc"},
        {"but overtype works in a full field", "abc", 3, false, "<H>X", "Xbc", 1, "Xbc"},
        {"typing into a number replaces it", "5", 3, true, "15", "15", 2, "15"},
        {"a number edited with a key first is kept", "5", 3, true, "<E>1", "51", 2, "51"},
        {"Backspace on a number takes one digit", "120", 3, true, "<B>", "12", 2, "12"},
        {"a long value shows its end, cursor after it", "abcdefghij", 4, false, "", "abcdefghij", 10, "ghij"},
        {"and scrolls back with Home", "abcdefghij", 4, false, "<H>", "abcdefghij", 0, "abcd"},
        {"and can be shortened", "abcdefghij", 4, false, "<B><B><B><B><B><B>", "abcd", 4, "abcd"},
        {"Right walks the window along", "abcdefghij", 4, false, "<H><R><R><R><R><R>", "abcdefghij", 5,
         "bcde"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        LineEdit e = StartEdit(c.initial, c.width, c.number);
        Play(e, c.keys, c.width);
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.cursor, c.cursor);
        EXPECT_EQ(ShownPart(e, c.width), c.shown);
        EXPECT_GE(ShownCursor(e), 0);
        EXPECT_LE(ShownCursor(e), c.width);
    }
}

TEST(LineEdit, OtherKeysAreNotEditing) {
    LineEdit e = StartEdit("5", 3, true);
    for (uint8_t key : {uint8_t{13}, uint8_t{27}, uint8_t{3}}) EXPECT_FALSE(EditKeyPress(e, key, 0, 3));
    EXPECT_FALSE(EditKeyPress(e, 0, 59, 3));  // F1
    // None of them took the fresh start away: typing still replaces.
    EditKeyPress(e, '7', 0, 3);
    EXPECT_EQ(e.text, "7");
}

}  // namespace
}  // namespace setup
