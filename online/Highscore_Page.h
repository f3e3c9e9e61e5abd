#pragma once
// "highscore.html": the shown highscore list as a small page, built from a template held in the
// program. Texts of the records (they may come from other players) are escaped for HTML.

#include <cstdint>
#include <string>
#include <vector>

#include "game/Score_Record.h"

// A record's text as HTML text: & < > " ' as entities, the game's Latin-1 letters as numeric
// references (the page then reads the same in any encoding), control bytes left out.
std::string html_text(const char* text, size_t field_size);

// The four cells of one row: place, name, score and date.
std::string html_row(const Score_Record& record, int32_t place);

// The whole page for the list, best first.
std::string highscore_page(const std::vector<Score_Record>& shown);
