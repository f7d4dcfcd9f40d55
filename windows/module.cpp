// SPDX-License-Identifier: MIT
#include "windows/module.h"

namespace windows {

// Turns a module tag into its report name, and wraps a window's event procedure so that a failure
// leaving it carries that tag.
std::string_view ModuleName(Module module) {
  switch (module) {
    case Module::kAbout:
      return "ABOUT";
    case Module::kListarea:
      return "LISTAREA";
    case Module::kMain:
      return "MAIN";
    case Module::kAll:
      return "ALL";
    case Module::kNone:
      break;
  }
  return "";
}

forms::EventBinding BindInModule(Module module, std::string_view control, forms::Event event,
                                 std::function<void(int index)> procedure, CodePosition where) {
  // The closure owns the procedure and a copy of the position, since both are needed when the
  // event fires, after this call returns.
  return {.control = control,
          .event = event,
          .procedure = [module, where, procedure = std::move(procedure)](int index) {
            InModule(
                module, [&] { procedure(index); }, where);
          }};
}

}  // namespace windows
