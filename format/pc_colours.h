// The sixteen PC text colours by number; foregrounds 16-31 are the same
// colours blinking, backgrounds are 0-7.
#pragma once

namespace format {

enum PcColour : int {
    kBlack,
    kBlue,
    kGreen,
    kCyan,
    kRed,
    kMagenta,
    kBrown,
    kLightGrey,
    kDarkGrey,
    kLightBlue,
    kLightGreen,
    kLightCyan,
    kLightRed,
    kLightMagenta,
    kYellow,
    kWhite,
};

}  // namespace format
