// Which telnet callers get the door's /U: what their client said of its
// terminal, and the sysop's setting for clients that said nothing useful.
#include "frontend/caller_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using frontend::ClientCharset;
using platform::TelnetClientFacts;

struct Case {
    const char* what;
    TelnetClientFacts facts;
    ClientCharset told;
};

TelnetClientFacts Types(std::vector<std::string> types) {
    TelnetClientFacts f;
    f.terminalTypes = std::move(types);
    return f;
}

TelnetClientFacts Env(std::vector<std::pair<std::string, std::string>> env,
                      std::vector<std::string> types = {}) {
    TelnetClientFacts f;
    f.environment = std::move(env);
    f.terminalTypes = std::move(types);
    return f;
}

TelnetClientFacts Charset(std::string name, std::vector<std::pair<std::string, std::string>> env = {}) {
    TelnetClientFacts f;
    f.charset = std::move(name);
    f.environment = std::move(env);
    return f;
}

const Case kCases[] = {
    {"nothing told (a raw client)", TelnetClientFacts{}, ClientCharset::kUnknown},
    {"inetutils telnet: terminal type only", Types({"XTERM-256COLOR"}), ClientCharset::kUnknown},
    {"a BBS terminal's plain type", Types({"ANSI"}), ClientCharset::kUnknown},
    {"LANG in UTF-8", Env({{"LANG", "C.UTF-8"}}, {"XTERM-256COLOR"}), ClientCharset::kUtf8},
    {"LANG written utf8", Env({{"LANG", "en_US.utf8"}}), ClientCharset::kUtf8},
    {"LC_ALL wins over LANG", Env({{"LANG", "en_US.UTF-8"}, {"LC_ALL", "C"}}), ClientCharset::kUnknown},
    {"LC_ALL in UTF-8 wins over a plain LANG", Env({{"LANG", "C"}, {"LC_ALL", "de_DE.UTF-8"}}),
     ClientCharset::kUtf8},
    {"LC_CTYPE wins over LANG", Env({{"LANG", "C.UTF-8"}, {"LC_CTYPE", "POSIX"}}), ClientCharset::kUnknown},
    {"a locale that is not UTF-8", Env({{"LANG", "en_US.ISO-8859-1"}}), ClientCharset::kUnknown},
    {"another variable naming UTF-8 is not a locale", Env({{"USER", "UTF-8"}}), ClientCharset::kUnknown},
    {"MTTS with the UTF-8 bit", Types({"MUDLET", "ANSI-TRUECOLOR", "MTTS 2317"}), ClientCharset::kUtf8},
    {"MTTS without the UTF-8 bit", Types({"SOMECLIENT", "ANSI", "MTTS 9"}), ClientCharset::kCp437},
    {"MTTS without the bit over a UTF-8 locale", Env({{"LANG", "C.UTF-8"}}, {"MTTS 1"}),
     ClientCharset::kCp437},
    {"MTTS that is not a number", Types({"MTTS lots"}), ClientCharset::kUnknown},
    {"a terminal type naming UTF-8", Types({"xterm-utf8"}), ClientCharset::kUtf8},
    {"charset accepted UTF-8", Charset("UTF-8"), ClientCharset::kUtf8},
    {"charset accepted IBM437", Charset("IBM437"), ClientCharset::kCp437},
    {"charset CP437 over a UTF-8 locale", Charset("CP437", {{"LANG", "C.UTF-8"}}), ClientCharset::kCp437},
    {"charset that is neither", Charset("ISO-8859-1"), ClientCharset::kUnknown},
};

TEST(CallerCharset, WhatTheClientTells) {
    for (const Case& c : kCases) EXPECT_EQ(frontend::CharsetFromClient(c.facts), c.told) << c.what;
}

// The door gets /U when the client says UTF-8, never when it says CP437,
// and otherwise as the sysop set it.
TEST(CallerCharset, TheClientsWordOverTheSetting) {
    for (const Case& c : kCases) {
        for (bool setting : {false, true}) {
            const bool expected =
                c.told == ClientCharset::kUtf8 || (c.told == ClientCharset::kUnknown && setting);
            EXPECT_EQ(frontend::Utf8ForCaller(c.facts, setting), expected)
                << c.what << ", setting " << setting;
        }
    }
}

TEST(CallerCharset, TheConsoleLineNamesWhatWasTold) {
    EXPECT_EQ(frontend::DescribeClient(TelnetClientFacts{}), "the client told nothing of its terminal");
    EXPECT_EQ(frontend::DescribeClient(Env({{"LANG", "C.UTF-8"}}, {"XTERM-256COLOR"})),
              "terminal XTERM-256COLOR; locale C.UTF-8");
}

}  // namespace
