#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "door/config/line_words.h"

namespace {

using door::LineRest;
using door::LineWord;
using door::LineWordCount;

struct CutCase {
    std::string line;
    int count;
    std::string word1, word2, word3, rest;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.line); }

class LineCutting : public ::testing::TestWithParam<CutCase> {};

TEST_P(LineCutting, WordsCountAndRest) {
    const CutCase& c = GetParam();
    EXPECT_EQ(LineWordCount(c.line), c.count);
    EXPECT_EQ(LineWord(c.line, 1), c.word1);
    EXPECT_EQ(LineWord(c.line, 2), c.word2);
    EXPECT_EQ(LineWord(c.line, 3), c.word3);
    EXPECT_EQ(LineRest(c.line), c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineCutting,
    ::testing::Values(CutCase{"", 0, "", "", "", ""}, CutCase{"     ", 0, "", "", "", ""},
                      CutCase{";MONO", 0, ";MONO", "", "", ""},
                      // A ";" in the second column makes a comment, whatever stands in the first.
                      CutCase{" ;MONO", 0, ";MONO", "", "", ""}, CutCase{"X;MONO", 0, "X;MONO", "", "", ""},
                      // Further in, ";" is an ordinary character.
                      CutCase{"  ;MONO", 1, ";MONO", "", "", ""},
                      CutCase{"MONO ;x", 2, "MONO", ";X", "", ";x"}, CutCase{"mono", 1, "MONO", "", "", ""},
                      CutCase{"  Status   off  ", 2, "STATUS", "OFF", "", "off"},
                      CutCase{"SYSOPFIRST   Mary  Ann   ", 3, "SYSOPFIRST", "MARY", "ANN", "Mary  Ann"},
                      CutCase{"PORT1 02e8 4 extra words", 3, "PORT1", "02E8", "4", "02e8 4 extra words"},
                      // Only the blank separates words; a tab belongs to the word.
                      CutCase{"MAXTIME\t60", 1, "MAXTIME\t60", "", "", ""},
                      CutCase{"MAXTIME 60\t", 2, "MAXTIME", "60\t", "", "60\t"},
                      CutCase{"\tMONO", 1, "\tMONO", "", "", ""},
                      // Only ASCII letters change case; code page 437 bytes stay.
                      CutCase{"bbsname caf\x82 \x9a", 3, "BBSNAME", "CAF\x82", "\x9a", "caf\x82 \x9a"},
                      CutCase{std::string("a\0b c", 5), 2, std::string("A\0B", 3), "C", "", "c"}));

TEST(LineWord, WordsBeyondTheThirdAreReachable) {
    EXPECT_EQ(LineWord("a b c d", 4), "D");
    EXPECT_EQ(LineWord("a b c d", 5), "");
    EXPECT_EQ(LineWordCount("a b c d"), 3);
}

struct NumberCase {
    std::string word;
    int32_t value;
    bool ok;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.word); }

class NumberRule : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberRule, Reads) {
    const NumberCase& c = GetParam();
    format::NumberValue n = format::ReadNumber(c.word);
    EXPECT_EQ(n.ok, c.ok) << "word \"" << c.word << "\"";
    EXPECT_EQ(n.value, c.value) << "word \"" << c.word << "\"";
    EXPECT_EQ(format::NumberOr0(c.word), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Words, NumberRule,
    ::testing::Values(NumberCase{"0", 0, true}, NumberCase{"14", 14, true}, NumberCase{"+14", 14, true},
                      NumberCase{"-14", -14, true}, NumberCase{"007", 7, true}, NumberCase{"$E", 14, true},
                      NumberCase{"$e", 14, true}, NumberCase{"$2F8", 0x2F8, true},
                      NumberCase{"$02e8", 0x2E8, true}, NumberCase{"2147483647", INT32_MAX, true},
                      NumberCase{"-2147483648", INT32_MIN, true},
                      NumberCase{"000000000000000000002147483647", INT32_MAX, true},
                      NumberCase{"$7FFFFFFF", INT32_MAX, true},
                      // Outside the 32-bit signed range.
                      NumberCase{"2147483648", 0, false}, NumberCase{"-2147483649", 0, false},
                      NumberCase{"99999999999999999999", 0, false}, NumberCase{"$80000000", 0, false},
                      NumberCase{"$FFFFFFFF", 0, false},
                      // Anything else.
                      NumberCase{"", 0, false}, NumberCase{"+", 0, false}, NumberCase{"-", 0, false},
                      NumberCase{"$", 0, false}, NumberCase{"$$E", 0, false}, NumberCase{"-$E", 0, false},
                      NumberCase{"$-E", 0, false}, NumberCase{"E", 0, false}, NumberCase{"2F8", 0, false},
                      NumberCase{"12a", 0, false}, NumberCase{"1.5", 0, false}, NumberCase{"100 ", 0, false},
                      NumberCase{" 100", 0, false}, NumberCase{"100\t", 0, false},
                      NumberCase{"--1", 0, false}, NumberCase{"$G", 0, false}));

}  // namespace
