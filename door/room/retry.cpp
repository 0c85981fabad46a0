#include "door/room/retry.h"

namespace door {

bool Retry(int tries, const std::function<bool()>& attempt, const std::function<void()>& afterEach) {
    for (int n = 0; n < tries; ++n) {
        bool done = attempt();
        if (afterEach) afterEach();
        if (done) return true;
    }
    return false;
}

}  // namespace door
