// The letter font: its descriptor and its TGA sheet (the two parts of an input, split at a line
// "----"), then the letter pieces built from them as every game start builds them.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Tga_Picture.h"
#include "fuzz/Fuzz_Input.h"
#include "game/Letter_Font.h"
#include "game/Piece.h"
#include "game/Piece_Queue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> parts = split_parts(data, size, 2);
    Letter_Font font;
    if (!parse_letter_font_descriptor(parts[0], font))
        return 0;
    Tga_Picture picture;
    if (!decode_tga(reinterpret_cast<const uint8_t*>(parts[1].data()), parts[1].size(), picture) ||
        !set_letter_font_sheet(picture, font))
        return 0;
    std::vector<Piece> letters;
    Random_Generator random;
    make_font_pieces(&font, letters, 0, 4, random);
    if (letters.size() != 256)
        __builtin_trap();
    return 0;
}
