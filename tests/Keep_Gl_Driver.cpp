// Test helper for the sanitizer build, preloaded by test.sh: the OpenGL driver (Mesa's
// *_dri.so) stays loaded until the process ends. Mesa unloads it when the window closes, and
// the leak check at exit can then neither name the blocks that its globals held nor leave
// them out by the library's name; kept loaded, its blocks stay reachable.
#include <dlfcn.h>
#include <link.h>

#include <cstring>

extern "C" int dlclose(void* handle)
{
    using Close = int (*)(void*);
    static const Close real_close = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr) {
        const char* suffix = "_dri.so";
        const size_t n = std::strlen(map->l_name), k = std::strlen(suffix);
        if (n >= k && std::strcmp(map->l_name + n - k, suffix) == 0)
            return 0;
    }
    return real_close(handle);
}
