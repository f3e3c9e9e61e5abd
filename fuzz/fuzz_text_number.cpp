// Text to number: the conversions of the shared helpers, for every number type they serve.
#include <cstdint>
#include <string>

#include "base/Shared_Helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    int i = 7;
    unsigned u = 7;
    int64_t l = 7;
    uint32_t w = 7;
    float f = 7;
    double d = 7;
    if (!from_string(text, i) && i != 7)
        __builtin_trap();
    from_string(text, u);
    from_string(text, l);
    from_string(text, w);
    if (!from_string(text, f) && f != 7)
        __builtin_trap();
    from_string(text, d);
    // What a number turns back into is read back as the same number.
    if (from_string(to_string(i), l) && l != i)
        __builtin_trap();
    return 0;
}
