// SPDX-License-Identifier: MIT
// The toolkit's own help on F1: the keys that work in the window that has the focus, in a
// modal OK box. No procedure of the program runs for it.
#pragma once

#include <string>
#include <vector>

#include "forms/window_impl.h"

namespace forms {

// The lines of the help for a window: moving between controls, its access letters, the keys
// of the kinds of control it holds, its window menu and Close.
std::vector<std::string> KeyHelpLines(const Window::Impl& window);

// Shows the help for the window in a modal box titled "Keys" and returns once it is closed.
void ShowKeyHelp(Desktop& desktop, const Window::Impl& window);

}  // namespace forms
