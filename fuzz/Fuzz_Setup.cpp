// Start-up of every fuzz target: progress lines are not wanted at thousands of inputs a second
// (failures still go to standard error, beside libFuzzer's own report).
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        std::perror("fuzz: /dev/null");
    return 0;
}
