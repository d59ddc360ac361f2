/*
 * Wraps dlopen, dlsym and dlclose, keeping the text of a failure per thread; a later success
 * leaves that text in place.
 */
#include "platform/DynLib.h"

#include <dlfcn.h>

namespace platform {

namespace {

thread_local std::string t_lastError;

void KeepError(const char* fallback)
{
    // dlerror forgets its message once read, and gives null when a symbol's address is itself
    // null.
    const char* text = dlerror();
    t_lastError = text ? text : fallback;
}

} // namespace

ModuleHandle LoadLibrary(const std::string& path)
{
    // Discards a message left by an earlier call, so KeepError cannot report it for this one.
    dlerror();
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        KeepError("cannot load the library");
    return module;
}

void* FindSymbol(ModuleHandle module, const char* name)
{
    if (!module || !name) {
        t_lastError = "no library or no symbol name";
        return nullptr;
    }
    dlerror();
    void* address = dlsym(module, name);
    if (!address)
        KeepError("symbol not found");
    return address;
}

bool FreeLibrary(ModuleHandle module)
{
    if (!module)
        return true;
    dlerror();
    if (dlclose(module) != 0) {
        KeepError("cannot release the library");
        return false;
    }
    return true;
}

std::string LastLibraryError()
{
    return t_lastError;
}

} // namespace platform
