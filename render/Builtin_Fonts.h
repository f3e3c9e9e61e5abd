#pragma once
// The glyph sheets of the two fonts built into the program, as 1-bit bitmaps (bit 0 of each
// byte first, rows top to bottom), made by tools/qm_make_builtin_fonts.

#include <cstdint>

// The console's fixed font: 128 x 128, 6 x 8 cells, 16 a row.
extern const uint8_t builtin_fixed_font_bits[2048];
// The menu font: 256 x 256, 16 x 16 cells, each glyph centred in its cell.
extern const uint8_t builtin_menu_font_bits[8192];
// The menu font's advance per character code.
extern const uint8_t builtin_menu_font_widths[256];
