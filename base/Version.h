#pragma once
// The version signature stored in the settings, profiles and score records.

#include <cstdint>

constexpr int32_t quillmarn_version = 20090305;

// The product's web address, shown at the start of the window caption.
constexpr const char* product_web_address = "www.quillmarn.example";
