/*
 * Loads, stores and hands out the user settings. SerializeInfos writes the fields in one fixed
 * order; on loading it checks brand and version, then ReadInfos takes the fields in that same
 * order, so a field added or moved on one side must be added or moved on the other. The getters
 * and setters for the refresh period and the cycles per step pick their member from the document
 * in use, asked for afresh at each call through a hook. SendSimulationSpeed packs the cycles and
 * the acceleration and gives them to both simulators.
 */
#include "Settings.h"

#include "Language.h"
#include "core/BaseBuffer.h"
#include "core/DllEnsemble.h"

#include <cstring>

namespace {

std::optional<SDocumentEnCours> AucunDocument()
{
    return std::nullopt;
}

// Holds a function at all times, never null, so GetDocumentEnCours calls it without a test.
FnDocumentEnCours g_documentEnCours = &AucunDocument;

enum : int { kEdition = 3, kSimulation = 2, kSupervision = 1 };
enum : int { kLadder = 1, kFbd = 2 };

} // namespace

bool g_bVitesseSimuActive = false;

void SetDocumentEnCoursHook(FnDocumentEnCours hook)
{
    g_documentEnCours = hook ? hook : &AucunDocument;
}

bool HasDocumentEnCoursHook()
{
    return g_documentEnCours != &AucunDocument;
}

std::optional<SDocumentEnCours> GetDocumentEnCours()
{
    return g_documentEnCours();
}

// The eight colours go to the file without a count, so changing their number would shift every
// field after them.
CAppSettings::CAppSettings()
    : m_CouleursLiens{0x0000FF, 0xFF0000, 0x000000, 0x00FF00, 0xFFC000, 0xC0C0FF, 0xFFFFFF, 0xFFFFFF}
{
}

bool CAppSettings::SerializeInfos(CBaseBuffer& ar)
{
    if (ar.IsStoring()) {
        ar.WriteString(kMarque);
        ar.WriteDWord(kVersion);
        // Two reserved words stand between the version and the folder; SerializeInfos skips them
        // itself, so ReadInfos starts at the folder.
        ar.WriteDWord(0);
        ar.WriteDWord(0);
        ar.WriteString(m_strDossierUtilisateur);
        m_PrintInfo.Serialize(ar);
        ar.WriteBool(m_bModem);
        ar.WriteString(m_strModem);
        ar.WriteString(m_strTelephone);
        ar.WriteString(m_strPort);
        // The length goes first, and for an empty block it is all that is written; ReadInfos
        // likewise reads no bytes after a 0.
        ar.WriteDWord(static_cast<uint32_t>(m_ModemBloc.size()));
        if (!m_ModemBloc.empty())
            ar.WriteBytes(m_ModemBloc.data(), m_ModemBloc.size());
        ar.WriteDWord(SWindowPlacement::kTaille);
        // Without a placement 44 zero bytes are written, which keeps the record at its fixed size.
        std::array<uint8_t, SWindowPlacement::kTaille> placement{};
        if (m_Placement)
            placement = m_Placement->ToBytes();
        ar.WriteBytes(placement.data(), placement.size());
        ar.WriteBool(m_bReserve);
        ar.WriteWord(0);
        for (uint32_t couleur : m_CouleursLiens)
            ar.WriteDWord(couleur);
        ar.WriteBool(m_bResultatsCompilation);
        ar.WriteDWord(m_nLangue2);
        ar.WriteBool(m_bLangue2);
        ar.WriteDWord(m_nLangue3);
        ar.WriteBool(m_bLangue3);
        ar.WriteBool(m_bBienvenue);
        ar.WriteBool(m_bSimuEnPause);
        for (uint16_t v : {m_nPeriodeSimuLd, m_nPeriodeSimuFbd, m_nPeriodeSupervisionLd, m_nPeriodeSupervisionFbd,
                 m_nCyclesLd, m_nCyclesFbd})
            ar.WriteWord(v);
        ar.WriteDWord(m_nAcceleration);
        ar.WriteBool(m_bAffichePeriode);
        return true;
    }
    std::string marque;
    ar.ReadFixedString(marque, std::strlen(kMarque));
    uint32_t version = 0;
    ar.ReadDWord(version);
    if (marque != kMarque || version != kVersion)
        return false;
    uint32_t reserve = 0;
    ar.ReadDWord(reserve);
    ar.ReadDWord(reserve);
    ReadInfos(ar);
    return true;
}

namespace {

// A text of the file replaces the setting only when it has a length the
// setting can have; a longer one leaves the setting as it was.
void ReadBoundedString(CBaseBuffer& ar, std::string& setting, size_t maximum)
{
    // Read whole into a local first: a text too long is still consumed, and the next field is read
    // from its right place.
    std::string text;
    ar.ReadString(text);
    if (text.size() <= maximum)
        setting = std::move(text);
}

// A number of the file replaces the setting only when it lies in the range
// the setting can take.
template <class T>
void Bound(T& setting, T read, T minimum, T maximum)
{
    if (read >= minimum && read <= maximum)
        setting = read;
}

} // namespace

// Two kinds of bad data are treated apart: a value out of range is consumed and dropped, and
// reading goes on, while a wrong block length throws, since the place of the following fields
// would be unknown.
void CAppSettings::ReadInfos(CBaseBuffer& ar)
{
    ReadBoundedString(ar, m_strDossierUtilisateur, kDossierMax);
    m_PrintInfo.Serialize(ar);
    ar.ReadBool(m_bModem);
    ReadBoundedString(ar, m_strModem, kTexteMax);
    ReadBoundedString(ar, m_strTelephone, kTexteMax);
    ReadBoundedString(ar, m_strPort, kPortMax);

    uint32_t longueur = 0;
    ar.ReadDWord(longueur);
    m_ModemBloc.clear();
    if (longueur != 0) {
        // The length comes from the file: never trust it beyond what the
        // file still holds.
        if (longueur > kModemBlocMax || longueur > ar.GetRemaining())
            CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues);
        m_ModemBloc.resize(longueur);
        ar.ReadBytes(m_ModemBloc.data(), longueur);
    }

    ar.ReadDWord(longueur);
    if (longueur != SWindowPlacement::kTaille)
        CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues);
    std::array<uint8_t, SWindowPlacement::kTaille> placement{};
    ar.ReadBytes(placement.data(), placement.size());
    m_Placement = SWindowPlacement::FromBytes(placement.data());

    ar.ReadBool(m_bReserve);
    uint16_t reserve = 0;
    ar.ReadWord(reserve);
    for (uint32_t& couleur : m_CouleursLiens)
        ar.ReadDWord(couleur);
    ar.ReadBool(m_bResultatsCompilation);
    // A language setting names one of the program's languages.
    for (auto [langue, drapeau] : {std::pair{&m_nLangue2, &m_bLangue2}, std::pair{&m_nLangue3, &m_bLangue3}}) {
        uint32_t lue = 0;
        ar.ReadDWord(lue);
        Bound<uint32_t>(*langue, lue, 0, kNombreLangues - 1);
        ar.ReadBool(*drapeau);
    }
    ar.ReadBool(m_bBienvenue);
    ar.ReadBool(m_bSimuEnPause);
    // A period of 0 ms would refresh without pause, and the cycles per step
    // are sent to the simulators as one byte: values beyond keep the default.
    for (uint16_t* v : {&m_nPeriodeSimuLd, &m_nPeriodeSimuFbd, &m_nPeriodeSupervisionLd, &m_nPeriodeSupervisionFbd}) {
        uint16_t periode = 0;
        ar.ReadWord(periode);
        Bound<uint16_t>(*v, periode, 1, UINT16_MAX);
    }
    for (uint16_t* v : {&m_nCyclesLd, &m_nCyclesFbd}) {
        uint16_t cycles = 0;
        ar.ReadWord(cycles);
        // The highest count is 254 because GetKindSetting answers 255 when no count applies.
        Bound<uint16_t>(*v, cycles, 1, 254);
    }
    uint32_t acceleration = 0;
    ar.ReadDWord(acceleration);
    Bound<uint32_t>(m_nAcceleration, acceleration, 1, UINT32_MAX);
    ar.ReadBool(m_bAffichePeriode);
}

void CAppSettings::SetModemBlock(const uint8_t* data, size_t length)
{
    if (data)
        m_ModemBloc.assign(data, data + length);
}

// Gives the getter and the setter one shared choice of member. The pointer leads into this object;
// null means a mode or kind without a period of its own, such as edition.
uint16_t* CAppSettings::PeriodeSelectionnee(const SDocumentEnCours& doc)
{
    if (doc.mode == kSimulation && doc.kind == kLadder)
        return &m_nPeriodeSimuLd;
    if (doc.mode == kSimulation && doc.kind == kFbd)
        return &m_nPeriodeSimuFbd;
    if (doc.mode == kSupervision && doc.kind == kLadder)
        return &m_nPeriodeSupervisionLd;
    if (doc.mode == kSupervision && doc.kind == kFbd)
        return &m_nPeriodeSupervisionFbd;
    return nullptr;
}

uint16_t CAppSettings::GetModeSetting() const
{
    const auto doc = GetDocumentEnCours();
    if (!doc)
        return m_nPeriodeSimuFbd;
    // The cast is needed because the selector is not const; the value is only read through it.
    // With the defaults, a ladder under supervision gives 500, and a ladder in edition gives 100,
    // the FBD simulation period.
    const uint16_t* periode = const_cast<CAppSettings*>(this)->PeriodeSelectionnee(*doc);
    return periode ? *periode : m_nPeriodeSimuFbd;
}

void CAppSettings::SetModeSetting(uint16_t value)
{
    if (const auto doc = GetDocumentEnCours())
        if (uint16_t* periode = PeriodeSelectionnee(*doc))
            *periode = value;
}

// The mode does not count here, unlike for the periods. Counts from ReadInfos and SetKindSetting
// fit one byte, so the cast loses nothing.
uint8_t CAppSettings::GetKindSetting() const
{
    const auto doc = GetDocumentEnCours();
    if (doc && doc->kind == kLadder)
        return static_cast<uint8_t>(m_nCyclesLd);
    if (doc && doc->kind == kFbd)
        return static_cast<uint8_t>(m_nCyclesFbd);
    return 255;
}

void CAppSettings::SetKindSetting(uint8_t value)
{
    if (!g_bVitesseSimuActive)
        return;
    const auto doc = GetDocumentEnCours();
    if (doc && doc->kind == kLadder)
        m_nCyclesLd = value;
    else if (doc && doc->kind == kFbd)
        m_nCyclesFbd = value;
}

// With 10 cycles and an acceleration of 300 (0x12C) the bytes are 10, 0, 0, 1, 44; the first is
// 255 when GetKindSetting finds no ladder or FBD document.
std::array<uint8_t, 5> CAppSettings::VitesseSimu() const
{
    return {GetKindSetting(), static_cast<uint8_t>(m_nAcceleration >> 24), static_cast<uint8_t>(m_nAcceleration >> 16),
        static_cast<uint8_t>(m_nAcceleration >> 8), static_cast<uint8_t>(m_nAcceleration)};
}

void CAppSettings::SendSimulationSpeed() const
{
    for (int32_t cible : {1, 2}) {
        std::array<uint8_t, 5> vitesse = VitesseSimu();
        uint32_t out = 0;
        g_DllChargeur.SetVitesseSimu(cible, vitesse.data(), &out);
    }
}

CAppSettings& AppSettings()
{
    static CAppSettings settings;
    return settings;
}
