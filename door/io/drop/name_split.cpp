#include "door/io/drop/name_split.h"

#include "door/io/text_util.h"

namespace door {

void NameSplit(std::string_view fullName, std::string& first, std::string& last) {
    size_t blank = fullName.find(' ');
    first = fullName.substr(0, blank);
    last.clear();
    if (blank != std::string_view::npos) {
        for (char c : fullName.substr(blank + 1))
            if (c != ' ') last += c;
    }
    first = CutTo(UpperCase(first), 30);
    last = CutTo(UpperCase(last), 30);
}

}  // namespace door
