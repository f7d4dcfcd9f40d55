// SPDX-License-Identifier: MIT
// The glyphs and small drawing helpers shared by the windows and controls.
#pragma once

#include <cstdint>
#include <string_view>

#include "forms/layout.h"
#include "forms/screen.h"

namespace forms::chrome {

// Code-page 437 line-drawing and symbol bytes.
inline constexpr std::uint8_t kHorizontal = 0xC4;
inline constexpr std::uint8_t kVertical = 0xB3;
inline constexpr std::uint8_t kTopLeft = 0xDA;
inline constexpr std::uint8_t kTopRight = 0xBF;
inline constexpr std::uint8_t kBottomLeft = 0xC0;
inline constexpr std::uint8_t kBottomRight = 0xD9;
inline constexpr std::uint8_t kDoubleHorizontal = 0xCD;
inline constexpr std::uint8_t kDoubleVertical = 0xBA;
inline constexpr std::uint8_t kDoubleTopLeft = 0xC9;
inline constexpr std::uint8_t kDoubleTopRight = 0xBB;
inline constexpr std::uint8_t kDoubleBottomLeft = 0xC8;
inline constexpr std::uint8_t kDoubleBottomRight = 0xBC;
inline constexpr std::uint8_t kLightShade = 0xB0;
inline constexpr std::uint8_t kBlock = 0xFE;
inline constexpr std::uint8_t kMenuGlyph = 0xF0;  // three bars
inline constexpr std::uint8_t kUpTriangle = 0x1E;
inline constexpr std::uint8_t kDownTriangle = 0x1F;
inline constexpr std::uint8_t kUpDownArrow = 0x12;
inline constexpr std::uint8_t kUpArrow = 0x18;
inline constexpr std::uint8_t kDownArrow = 0x19;
inline constexpr std::uint8_t kBullet = 0x07;

// The colours of a title bar: the window that takes the input stands out.
inline constexpr Color kActiveTitleFore = Color::kWhite;
inline constexpr Color kActiveTitleBack = Color::kBlue;
inline constexpr Color kInactiveTitleFore = Color::kLightGrey;
inline constexpr Color kInactiveTitleBack = Color::kDarkGrey;
// The desktop behind every window.
inline constexpr Color kDesktopFore = Color::kLightGrey;
inline constexpr Color kDesktopBack = Color::kBlue;

// A box outline on the rectangle, single or double lined.
void DrawBox(Screen& screen, Rect rect, bool double_line, Color fore, Color back);

// A colour that stands out on the background, for access letters.
Color AccentOn(Color back);

// How many cells in from the left the text starts when it is centred in `width` cells; 0 when
// it does not fit.
int CentredOffset(int width, std::string_view text);

}  // namespace forms::chrome
