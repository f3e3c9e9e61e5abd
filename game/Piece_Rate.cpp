// The piece rate series.
#include "game/Piece_Rate.h"

#include <algorithm>

void Piece_Rate::reset()
{
    *this = Piece_Rate{};
}

void Piece_Rate::record_piece_rate(double now_ms)
{
    // The first call only stores the time.
    if (last_piece_ms >= 0.0) {
        const double dt = (now_ms - last_piece_ms) * 0.001;
        // A gap under 0.1 ms would give a huge rate; the stored time is left unchanged as well.
        if (dt < 0.0001)
            return;
        // A 2 s gap gives 30 pieces per minute.
        raw.push_back(static_cast<float>(60.0 / dt));
        const size_t n = std::min<size_t>(raw.size(), 10);
        double sum = 0.0;
        for (size_t i = raw.size() - n; i < raw.size(); ++i)
            sum += raw[i];
        const double mean = sum / static_cast<double>(n);
        means.push_back(static_cast<float>(mean));
        // The first mean is taken whole, so the smoothing starts from it rather than from 0.
        if (smoothed_rate == 0.0f)
            smoothed_rate = static_cast<float>(mean);
        smoothed_rate = static_cast<float>(0.05 * mean + 0.95 * smoothed_rate);
        smoothed.push_back(smoothed_rate);
    }
    last_piece_ms = now_ms;
}
