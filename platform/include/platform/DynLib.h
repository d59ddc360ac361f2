#pragma once
// Dynamic libraries loaded by full path. A module handle is the pointer the
// loader returns; null means "not loaded".
#include <string>

namespace platform {

using ModuleHandle = void*;

// Loads the library with every symbol bound now and kept private to it;
// null on failure, with the reason in LastLibraryError().
ModuleHandle LoadLibrary(const std::string& path);
// The address of an exported symbol, or null (reason in LastLibraryError()).
void* FindSymbol(ModuleHandle module, const char* name);
// Releases a handle from LoadLibrary; a null handle is ignored. False when
// the loader refused (reason in LastLibraryError()).
bool FreeLibrary(ModuleHandle module);
// The reason of this thread's last failure of the three calls above.
std::string LastLibraryError();

template <class Function>
Function FindFunction(ModuleHandle module, const char* name)
{
    return reinterpret_cast<Function>(FindSymbol(module, name));
}

} // namespace platform
