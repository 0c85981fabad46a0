#include "setup/crunch_encode.h"

namespace setup {

namespace {

// The codes that change the colours from `now` to `want`.
void ColourCodes(std::vector<uint8_t>& out, uint8_t& now, uint8_t want) {
    if ((now & 0x0F) != (want & 0x0F)) out.push_back(want & 0x0F);
    if ((now & 0x70) != (want & 0x70)) out.push_back(static_cast<uint8_t>(16 + ((want >> 4) & 7)));
    if ((now & 0x80) != (want & 0x80)) out.push_back(27);
    now = want;
}

}  // namespace

std::vector<uint8_t> Crunch(const ArtImage& image) {
    std::vector<uint8_t> out;
    uint8_t attr = 0x07;  // the decoder's starting colours
    for (int r = 0; r < image.height; ++r) {
        if (r > 0) out.push_back(24);
        const size_t rowStart = static_cast<size_t>(r * image.width);
        for (int c = 0; c < image.width;) {
            const uint8_t ch = image.chars[rowStart + c];
            const uint8_t want = image.attrs[rowStart + c];
            int run = 1;
            while (c + run < image.width && run < 256 && image.chars[rowStart + c + run] == ch &&
                   image.attrs[rowStart + c + run] == want)
                ++run;
            ColourCodes(out, attr, want);
            if (ch == ' ' && run >= 3) {
                out.push_back(25);
                out.push_back(static_cast<uint8_t>(run - 1));
            } else if (ch < 32 || run >= 4) {
                // Bytes below 32 are codes, so they can only be written as a run.
                out.push_back(26);
                out.push_back(static_cast<uint8_t>(run - 1));
                out.push_back(ch);
            } else {
                out.insert(out.end(), static_cast<size_t>(run), ch);
            }
            c += run;
        }
    }
    return out;
}

}  // namespace setup
