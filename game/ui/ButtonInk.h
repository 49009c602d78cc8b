#pragma once
// How a button's label reads on its plate: white on the blue face, dark ink on the pale stone,
// white with a dark border on the green. The scene builder and the windows that change a
// button's plate (the settings window's toggles) both dress their labels through it.

#include <string>

#include "engine/ui/Text.h"

namespace button_ink {

// The dark ink of the help icons' outline.
inline const Color kInk = Color::Hex(0x1b1b2f);
inline constexpr float kBorder = 2.0f;  // canvas units, on the green face

inline void Dress(Text& label, const std::string& style) {
    label.color = style == "button_stone" || style == "button_stone_pressed" ? kInk : Color(1, 1, 1, 1);
    label.outlineWidth = style == "button_green" || style == "button_green_pressed" ? kBorder : 0.0f;
}

}  // namespace button_ink
