// Loading the simulated module's libraries for tests and benchmarks.
#include "fbdasm/SimModule.h"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>

namespace quarn::fbdasm {

namespace {

// True when the library at `path` is still mapped in this process.
bool StillLoaded(const std::string& path)
{
    // RTLD_NOLOAD loads nothing: it gives a handle only when the library is already resident.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h == nullptr)
        return false;
    // A successful probe also takes a reference. Without this close, the probe itself would keep
    // the library mapped.
    dlclose(h);
    return true;
}

} // namespace

// A failed load does not throw: it leaves a message in Error() and Loaded() false, so callers must
// test Loaded() before Entry(). Since the constructor still completes, the destructor runs and
// closes whatever had been opened.
SimModule::SimModule(const std::string& binDir, const char* flavour, const char* entry)
{
    // Fresh module memory needs both libraries unloaded by the last instance;
    // one that the loader could not unload would carry its state over.
    const std::string sharedPath = binDir + "/sharedvars.so";
    const std::string flavourPath = binDir + "/" + flavour + ".so";
    for (const std::string& path : {sharedPath, flavourPath}) {
        if (StillLoaded(path)) {
            m_error = path + " is still loaded: its memory would not be fresh";
            return;
        }
    }
    m_shared = dlopen(sharedPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_shared == nullptr) {
        // Read at once, because dlerror() reports only the latest failure and a further dl call
        // could replace it.
        m_error = dlerror();
        return;
    }
    m_flavour = dlopen(flavourPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_flavour == nullptr) {
        m_error = dlerror();
        return;
    }
    m_entry = reinterpret_cast<SimulatorEntry>(dlsym(m_flavour, entry));
    if (m_entry == nullptr)
        m_error = std::string("no entry ") + entry;
}

SimModule::~SimModule()
{
    // Closed in the reverse of the loading order. Pointers obtained from Var() or FlavourSymbol()
    // must not be used after this.
    if (m_flavour != nullptr)
        dlclose(m_flavour);
    if (m_shared != nullptr)
        dlclose(m_shared);
}

uint8_t* SimModule::Var(const char* name) const
{
    // Looked up by name on each call. An unknown name throws, so the accessors can add their
    // offset to the result without testing it.
    auto* p = static_cast<uint8_t*>(dlsym(m_shared, name));
    if (p == nullptr)
        throw std::runtime_error(std::string("no shared variable ") + name);
    return p;
}

void* SimModule::FlavourSymbol(const char* name) const { return dlsym(m_flavour, name); }

uint16_t SimModule::U16(const char* name, uint32_t off) const
{
    uint16_t v;
    // Copied with memcpy because an offset may leave the value unaligned. The bytes are taken in
    // the host's order.
    std::memcpy(&v, Var(name) + off, 2);
    return v;
}

uint32_t SimModule::U32(const char* name, uint32_t off) const
{
    uint32_t v;
    std::memcpy(&v, Var(name) + off, 4);
    return v;
}

uint64_t SimModule::U64(const char* name, uint32_t off) const
{
    uint64_t v;
    std::memcpy(&v, Var(name) + off, 8);
    return v;
}

void SimModule::SetU16(const char* name, uint32_t off, uint16_t v) const { std::memcpy(Var(name) + off, &v, 2); }
void SimModule::SetU32(const char* name, uint32_t off, uint32_t v) const { std::memcpy(Var(name) + off, &v, 4); }

void SimModule::SetBytes(const char* name, uint32_t off, const std::vector<uint8_t>& bytes) const
{
    // The size of the variable is not known here, so the caller must keep off plus the byte count
    // inside it.
    std::memcpy(Var(name) + off, bytes.data(), bytes.size());
}

void SimModule::SetBitOf(const char* name, uint32_t n, bool v) const
{
    // Bit 19 is in byte 2 (19 / 8) under mask 0x08 (19 & 7 = 3), and the byte's other bits are
    // kept.
    uint8_t& b = Var(name)[n / 8];
    const uint8_t mask = static_cast<uint8_t>(1u << (n & 7));
    b = v ? (b | mask) : (b & static_cast<uint8_t>(~mask));
}

void SimModule::SetArea(const char* name, uint32_t room, const std::vector<uint8_t>& list) const
{
    if (list.size() > room)
        throw std::runtime_error("function list larger than its area");
    uint8_t* area = Var(name);
    // The whole area is cleared first, so nothing of a longer earlier list remains behind a
    // shorter one. It also puts a 0 code byte after a list passed without its end mark, unless
    // that list fills the area.
    std::memset(area, 0, room);
    std::memcpy(area, list.data(), list.size());
}

} // namespace quarn::fbdasm
