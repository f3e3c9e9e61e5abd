#pragma once
// Piece_Rate: how fast pieces enter the well, in pieces per minute: the raw rate of every new
// piece, the mean of the last ten and a smoothed rate (which the Flow Mode gravity follows).

#include <cstdint>
#include <vector>

class Piece_Rate {
public:
    double last_piece_ms = -1.0;   // time of the last piece; -1 before the first
    std::vector<float> raw;        // 60 / seconds since the previous piece
    std::vector<float> means;      // mean of the last ten raw rates (fewer at the start)
    std::vector<float> smoothed;   // the smoothed rate after each piece
    float smoothed_rate = 0.0f;    // 0 before the first value

    void reset();
    // A new piece at now_ms (milliseconds). The first piece records nothing; a piece less than
    // 0.1 ms after the previous one is ignored.
    void record_piece_rate(double now_ms);
};
