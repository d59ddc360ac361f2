// The settings file "Infos.env": the input is the whole file. The settings
// are read as start-up reads them, and the saved window rectangle is made
// visible on a set of screens.
#include "FuzzSupport.h"

#include "Settings.h"
#include "core/BaseBuffer.h"
#include "core/BaseException.h"

#include <QList>
#include <QRect>

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly size bytes on the heap, so that a read past them is seen.
    std::vector<uint8_t> bytes(data, data + size);
    CAppSettings settings;
    CBaseBuffer in(false, MEDIUM_FICHIER);
    in.SetBuffer(bytes.data(), bytes.size());
    try {
        settings.SerializeInfos(in);
    } catch (const CBaseException&) {
    }
    if (settings.m_Placement) {
        const QList<QRect> screens{QRect(0, 0, 1600, 1000), QRect(1600, -200, 1280, 1024)};
        const QRect shown = settings.m_Placement->VisibleRect(screens);
        if (!screens[0].contains(shown) && !screens[1].contains(shown))
            __builtin_trap(); // a window off every screen
    }
    if (settings.m_strPort.size() > CAppSettings::kPortMax || settings.m_nAcceleration == 0)
        __builtin_trap();
    return 0;
}
