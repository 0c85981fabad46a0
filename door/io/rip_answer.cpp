#include "door/io/rip_answer.h"

namespace door {

RipAnswer ReadRipAnswer(std::string_view kept) {
    RipAnswer answer;
    if (kept.substr(0, 3) != "RIP") return answer;
    answer.rip = true;
    answer.version = kept.find('2') != std::string_view::npos ? '2' : '1';
    return answer;
}

}  // namespace door
