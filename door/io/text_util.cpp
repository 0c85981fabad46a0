#include "door/io/text_util.h"

namespace door {

std::string PadTo(std::string_view text, int width) {
    if (width < 0) width = 0;
    std::string out(text.substr(0, std::min(text.size(), static_cast<size_t>(width))));
    out.resize(static_cast<size_t>(width), ' ');
    return out;
}

std::string CutTo(std::string_view text, size_t max) {
    return std::string(text.substr(0, std::min(text.size(), max)));
}

}  // namespace door
