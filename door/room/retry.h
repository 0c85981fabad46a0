// The one way the room retries an operation on a shared file: a bounded
// number of tries, with something done after each (the room serves the
// keyboard between the tries on a mailbox, so typing stays live while
// another node holds a file).
#pragma once

#include <functional>

namespace door {

// Runs attempt up to `tries` times until it succeeds, and afterEach (when
// given) after every try that failed; true when a try succeeded. A termination or
// hang-up signal that arrives meanwhile ends the run at once.
bool Retry(int tries, const std::function<bool()>& attempt, const std::function<void()>& afterEach = {});

}  // namespace door
