#pragma once
// TEMPORARY: stand-ins for the piece sets, clear finders and cascades, which are being written
// on another branch. Each does nothing; every call site is replaced by the real function when
// that branch is merged, and this file is deleted then.

#include <cstdint>

class Playfield;

inline bool pending_spawn_piece(Playfield&, uint32_t) { return false; }
inline void pending_build_queues(Playfield&, uint32_t /*players*/) {}
inline void pending_prefill_random(Playfield&, int32_t /*row_limit*/) {}
inline bool pending_find_squares(Playfield&, int32_t, int32_t, int32_t, int32_t, uint32_t, bool) { return false; }
inline bool pending_fuse_pieces(Playfield&) { return false; }
inline bool pending_clear_full_planes(Playfield&) { return false; }
inline bool pending_clear_full_lines(Playfield&) { return false; }
inline bool pending_clear_color_strides(Playfield&) { return false; }
inline void pending_merge_pending_pieces(Playfield&) {}
inline void pending_collapse_empty_rows(Playfield&) {}
inline bool pending_split_broken_pieces(Playfield&) { return false; }
inline void pending_drop_cleared_cubes(Playfield&) {}
inline bool pending_settle_step(Playfield&) { return false; }
inline void pending_play_drop_sound(Playfield&) {}
inline void pending_record_piece_rate(Playfield&) {}
