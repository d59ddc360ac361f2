#pragma once
// The few archive and object-list operations the device model uses, in one
// place: little-endian words and raw blocks through CBaseBuffer, the
// "unexpected data" error for a refused stream, and the objects of a list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BaseBuffer.h"
#include "core/BaseGestObjet.h"

inline bool DevIsStoring(CBaseBuffer& ar) { return ar.IsStoring(); }
inline void DevWriteByte(CBaseBuffer& ar, uint8_t v) { ar.WriteByte(v); }
inline void DevWriteWord(CBaseBuffer& ar, uint16_t v) { ar.WriteWord(v); }
inline void DevWriteDWord(CBaseBuffer& ar, uint32_t v) { ar.WriteDWord(v); }
inline void DevWriteBytes(CBaseBuffer& ar, const void* data, size_t size) { ar.WriteBytes(data, size); }
inline uint8_t DevReadByte(CBaseBuffer& ar) { return ar.ReadByte(); }
inline uint16_t DevReadWord(CBaseBuffer& ar) { return ar.ReadWord(); }
inline uint32_t DevReadDWord(CBaseBuffer& ar) { return ar.ReadDWord(); }
inline void DevReadBytes(CBaseBuffer& ar, void* data, size_t size) { ar.ReadBytes(data, size); }
// A stored device that does not read as expected.
[[noreturn]] inline void DevThrowDonnees() { throw new CBaseException(2); }

inline std::vector<CBaseObjet*> DevObjets(const CBaseGestObjet& gest)
{
    return {gest.GetObjets().begin(), gest.GetObjets().end()};
}

// The catalogue reader's file and its error reports.
#include "core/BaseCatalogue.h"

struct DevFichierInaccessible {
    std::string path;
};
inline bool DevOpenCatalogue(CBaseCatalogue& catalogue, const std::string& path) { return catalogue.OpenFile(path); }
inline void DevCloseCatalogue(CBaseCatalogue& catalogue) { catalogue.CloseFile(); }
inline std::string DevCatalogMessage(const CBaseCatalogException& e) { return e.GetErrorMessage(); }
inline int DevCatalogCode(const CBaseCatalogException& e) { return e.m_nCode; }
inline int DevCatalogLine(const CBaseCatalogException& e) { return e.m_nLigne; }
inline std::string DevExceptionMessage(const CBaseException&) { return {}; }
