#pragma once
// The version signature stored in the settings, profiles and score records.

#include <cstdint>

constexpr int32_t quillmarn_version = 20090305;
