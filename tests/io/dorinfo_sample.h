// The sample DORINFO1.DEF of the drop-file tests: thirteen lines, with the
// graphics field (line 10) given.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace door_tests {

inline std::vector<std::string> Dorinfo13(std::string graphics) {
    return {"ZENKOR CLASS BBS",
            "NORVEL",
            "QUILLAN",
            "COM2",
            "19200 BAUD,N,8,1",
            "0",
            "ANN",
            "VAN DYKE",
            "LEWISVILLE, TX",
            std::move(graphics),
            "100",
            "45",
            "-1"};
}

}  // namespace door_tests
