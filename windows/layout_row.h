// The rows of the windows' design tables, written one control a line:
//
//   Row(kind, name, index, top, left, height, width, tab, back, fore, caption, frame)
//
// positions in cells of the container's interior, tab -1 for a control that never takes the
// focus, fore none for command buttons, frame empty for a control on the window itself.
#pragma once

#include <optional>
#include <string_view>

#include "forms/layout.h"

namespace windows {

inline forms::ControlLayout Row(forms::ControlKind kind, std::string_view name, int index, int top,
                                int left, int height, int width, int tab, forms::Color back,
                                std::optional<forms::Color> fore, std::string_view caption,
                                std::string_view frame = {}) {
  return {.kind = kind,
          .name = name,
          .index = index,
          .container = frame,
          .top = top,
          .left = left,
          .height = height,
          .width = width,
          .tab_index = tab,
          .back = back,
          .fore = fore,
          .caption = caption};
}

// A label whose caption is centred in its width.
inline forms::ControlLayout Centred(forms::ControlLayout row) {
  row.align = forms::Align::kCenter;
  return row;
}

// An option button selected as designed.
inline forms::ControlLayout Selected(forms::ControlLayout row) {
  row.selected = true;
  return row;
}

inline constexpr std::nullopt_t kNoColor = std::nullopt;

}  // namespace windows
