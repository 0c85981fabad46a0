// The test's side of a telnet connection, written apart from the door's
// library so that each checks the other: splits what arrives into data for
// the screen and telnet commands, and answers the door's option requests as
// an ordinary client that agrees to them does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace support {

inline constexpr char kIac = '\xff', kWill = '\xfb', kWont = '\xfc', kDo = '\xfd', kDont = '\xfe',
                      kSb = '\xfa', kSe = '\xf0';
inline constexpr char kOptBinary = '\x00', kOptEcho = '\x01', kOptSga = '\x03', kOptNaws = '\x1f';

// "IAC cmd opt" as bytes.
std::string TelnetCommand(char cmd, char opt);

class TelnetDecoder {
public:
    // The data bytes in raw (IAC IAC gives one 0xFF); commands are kept aside.
    std::string Feed(std::string_view raw);
    // Every command seen, whole ("IAC WILL BINARY", "IAC SB ... IAC SE").
    const std::vector<std::string>& Commands() const { return commands_; }
    bool Saw(std::string_view command) const;
    // What a client sends back for the requests seen so far: DO for each WILL,
    // WILL for each DO (binary and suppress-go-ahead), each once; a
    // character-set request is rejected.
    std::string TakeAnswers();

private:
    enum class State { kData, kCommand, kOption, kSub, kSubIac };
    State state_ = State::kData;
    std::string current_;
    std::vector<std::string> commands_;
    std::string answers_;
    std::vector<std::string> answered_;
};

}  // namespace support
