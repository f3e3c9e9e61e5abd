#pragma once
// Writes pictures in the formats the game reads: TGA, JPEG, PNG and GIF. Each returns false
// with a message on stderr when the file cannot be written.

#include <string>

#include "tools/Picture.h"

// Uncompressed TGA. The game keeps a TGA file's row order as it stands (it ignores the origin
// bit), so the first file row becomes texture row 0 (t = 0): font sheets, whose glyph
// coordinates count from the top, are written top row first; pictures drawn with t = 0 at the
// bottom of a quad are written bottom row first (the usual TGA order). The origin bit is set to
// match, so that other viewers show the picture upright too. Depth 8 stores the alpha channel
// as grey (type 3); 24 RGB and 32 RGBA (type 2).
enum class Tga_Rows { top_first, bottom_first };
bool write_tga(const std::string& path, const Picture& picture, int depth, Tga_Rows rows);

// Baseline JPEG, RGB, the picture flattened onto black.
bool write_jpeg(const std::string& path, const Picture& picture, int quality);

// 8-bit PNG, RGB or RGBA, rows top first in the file.
bool write_png(const std::string& path, const Picture& picture, bool with_alpha);

// GIF89a with a global colour table of at most 256 colours, one image, not interlaced.
bool write_gif(const std::string& path, const Picture& picture);
