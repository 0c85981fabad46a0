#include "door/config/first_pass.h"

#include "door/config/keywords.h"
#include "door/config/line_words.h"
#include "door/io/text_util.h"

namespace door {

bool ApplyFirstPassLine(std::string_view line) {
    if (LineWordCount(line) == 0) return true;
    const FirstPassKeyword* keyword = FindFirstPassKeyword(CutTo(LineWord(line, 1), kFirstPassWordMax));
    if (!keyword) return true;
    KeyValue value =
        TakeKeyValue(keyword->kind, CutTo(LineWord(line, 2), kFirstPassWordMax),
                     CutTo(LineWord(line, 3), kFirstPassWordMax), CutTo(LineRest(line), kFirstPassWordMax));
    return keyword->set(value);
}

}  // namespace door
