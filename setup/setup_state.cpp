#include "setup/setup_state.h"

namespace setup {

SetupState& Setup() {
    static SetupState state;
    return state;
}

}  // namespace setup
