// The editor of one menu item, as its row of the item table says.
#pragma once

#include "setup/menu_items.h"

namespace setup {

// Runs the item's editor and stores the result unless Esc aborted it.
void RunEditor(const MenuItem& item);

}  // namespace setup
