// SPDX-License-Identifier: MIT
// The window menu (Restore, Minimize, Maximize, Close): a popup over its window, shown modally
// as a message box is, that answers with the command chosen in it. Its window stays the one
// drawn active.
#pragma once

#include <optional>

#include "forms/window_impl.h"

namespace forms {

// Shows the menu for the window, on the first command that applies to it, and returns once it
// is closed: with the command chosen, or none.
std::optional<WindowCommand> ShowWindowMenu(Window::Impl& owner);

}  // namespace forms
