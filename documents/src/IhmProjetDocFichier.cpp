// The project file (".qy2") and the undo snapshots: one routine in both
// directions. A snapshot is the file without its header and picture table.
#include <cstring>

#include "IhmTextes.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctMetier.h"
#include "core/BaseBuffer.h"
#include "core/BaseKinds.h"
#include "core/BaseLoad.h"
#include "core/DevArchive.h"
#include "core/DevExtension.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "core/LangString.h"
#include "core/VersionChecks.h"
#include "documents/IhmDocServices.h"
#include "documents/IhmProjetDoc.h"
#include "ladder/FctLdDispatcher.h"

#ifdef QUARN_DOCUMENTS_GRAPHICS
#include "graphics/GfxBitmapInfo.h"
#endif

namespace {

// The header's reserved bytes.
constexpr size_t kReserve = 61;
// The picture table. Without the graphic objects built in, an empty table is
// written and only an empty one can be read.
void SerializeTableBitmaps(CBaseBuffer& ar)
{
#ifdef QUARN_DOCUMENTS_GRAPHICS
    CGfxBitmapCache::SerializeTable(ar);
#else
    if (ar.IsStoring()) {
        ar.WriteDWord(OBJ_TABLE_BITMAPS);
        ar.WriteDWord(0);
        return;
    }
    uint32_t kind = 0;
    uint32_t count = 0;
    ar.ReadDWord(kind);
    if (kind != OBJ_TABLE_BITMAPS) {
        CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues, "bitmap table");
    }
    ar.ReadDWord(count);
    if (count != 0) {
        CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues, "bitmap table");
    }
#endif
}

// The signature: at most 12 characters and their NUL. A longer run without
// a NUL is no signature of ours; the rest of it is not read.
std::string ReadMarque(CBaseBuffer& ar)
{
    std::string marque;
    for (size_t i = 0; i <= std::strlen(IHM_MARQUE_FICHIER); ++i) {
        uint8_t c = 0;
        ar.ReadByte(c);
        if (c == 0) {
            return marque;
        }
        marque.push_back(static_cast<char>(c));
    }
    return std::string("\x01", 1);
}

} // namespace

bool CIhmProjetDoc::Serialize(CBaseBuffer& ar, bool messages)
{
    if (ar.IsStoring()) {
        ar.SetVersion(2, 0, 0, IHM_FORMAT_FICHIER);
        if (!ar.IsSnapshot()) {
            SerializeEntete(ar);
            SerializeTableBitmaps(ar);
        }
        SerializeParamGeneraux(ar);
        SerializeNom(ar);
        SerializeModule(ar);
        SerializeBloc(ar);
        SerializeGraphiques(ar);
        if (!ar.IsSnapshot()) {
            m_bConverti = false;
        }
        return true;
    }

    int format = IHM_FORMAT_FICHIER;
    if (ar.IsSnapshot()) {
        ar.SetVersion(2, 0, 0, IHM_FORMAT_FICHIER);
        messages = false;
    } else {
        if (!SerializeEntete(ar)) {
            return false;
        }
        format = ar.GetVersion(3);
    }
    m_bConverti = false;
    switch (format) {
    case 7:
        if (!SerializeCorps(ar, format)) {
            return true;
        }
        break;
    case 8:
        if (!SerializeCorps(ar, format)) {
            return true;
        }
        break;
    case 9: case 10: case 11: case 12: case 13: case 14: case 15:
        if (!ar.IsSnapshot()) {
            SerializeTableBitmaps(ar);
        }
        SerializeParamGeneraux(ar);
        if (!SerializeCorps(ar, format)) {
            return true;
        }
        break;
    default:
        return false;
    }
    if (format < IHM_FORMAT_FICHIER) {
        if (messages) {
            MessageBoxLang(IDS_FICHIER_CONVERTI, platform::MB_OK | platform::MB_ICONWARNING);
        }
        m_bConverti = true;
    }
    ApresChargement(messages);
    return true;
}

bool CIhmProjetDoc::SerializeCorps(CBaseBuffer& ar, int format)
{
    SerializeNom(ar);
    if (ar.IsStoring() || !m_pModule) {
        SerializeModule(ar);
    } else {
        m_pModule->Serialize(ar, static_cast<uint32_t>(format));
    }
    if (!ar.IsStoring()) {
        // The blocks read next count against the module's limits.
        AppliquerLimitesModule();
    }
    SerializeBloc(ar);
    if (m_bProgrammeSeul) {
        return false;
    }
    SerializeGraphiques(ar);
    return true;
}

bool CIhmProjetDoc::SerializeEntete(CBaseBuffer& ar)
{
    if (ar.IsStoring()) {
        const std::string marque(IHM_MARQUE_FICHIER);
        ar.WriteString(marque);
        ar.WriteWord(static_cast<uint16_t>(m_nLangage));
        const uint8_t versionA[4] = {0, 0, 0, IHM_FORMAT_FICHIER};
        ar.WriteBytes(versionA, sizeof(versionA));
        ar.SetVersion(2, 0, 0, IHM_FORMAT_FICHIER);
        const uint8_t versionB[5] = {0, 0, 2, 0, 7};
        ar.WriteBytes(versionB, sizeof(versionB));
        const uint8_t reserve[kReserve] = {};
        ar.WriteBytes(reserve, sizeof(reserve));
        return true;
    }
    const std::string marque = ReadMarque(ar);
    const bool notre = marque == IHM_MARQUE_FICHIER;
    if (!notre && marque != IHM_MARQUE_PARTENAIRE) {
        MessageBoxLang(IDS_FORMAT_FICHIER_INVALIDE);
        return false;
    }
    uint16_t langage = 0;
    ar.ReadWord(langage);
    m_nLangage = langage;
    uint8_t versionA[4] = {};
    ar.ReadBytes(versionA, sizeof(versionA));
    const uint8_t format = versionA[3];
    if ((notre && format <= 13) || (!notre && format >= 14)) {
        MessageBoxLang(IDS_FORMAT_FICHIER_INVALIDE);
        return false;
    }
    uint8_t versionB[5] = {};
    ar.ReadBytes(versionB, sizeof(versionB));
    ar.Skip(kReserve);
    if (!CheckProgramVersion(format)) {
        MessageBoxLang(IDS_VERSION_FICHIER_INCOMPATIBLE);
        return false;
    }
    if (!CheckControllerSoftware(versionB[0])) {
        return false;
    }
    ar.SetVersion(versionB[2], versionB[3], versionA[2], format);
    return true;
}

void CIhmProjetDoc::SerializeParamGeneraux(CBaseBuffer& ar)
{
    for (uint32_t& couleur : m_Couleurs) {
        if (ar.IsStoring()) {
            ar.WriteDWord(couleur);
        } else {
            ar.ReadDWord(couleur);
        }
    }
}

void CIhmProjetDoc::SerializeNom(CBaseBuffer& ar)
{
    // File order: enabled, start week, start month, end week, end month,
    // shift; the document keeps shift, enabled, start month, start week,
    // end month, end week.
    static constexpr size_t kOrdre[6] = {1, 3, 2, 5, 4, 0};
    if (ar.IsStoring()) {
        ar.WriteString(m_strTitre);
        ar.WriteWord(6);
        for (size_t i : kOrdre) {
            ar.WriteByte(m_HeureEte[i]);
        }
        ar.WriteDWord(IhmDocServices().workshopLanguage ? IhmDocServices().workshopLanguage() : 0);
        return;
    }
    std::string titre;
    ar.ReadString(titre);
    m_strTitre = titre;
    uint16_t longueur = 0;
    ar.ReadWord(longueur);
    if (longueur == 6) {
        uint8_t octets[6] = {};
        ar.ReadBytes(octets, sizeof(octets));
        for (size_t i = 0; i < 6; ++i) {
            m_HeureEte[kOrdre[i]] = octets[i];
        }
    } else {
        ar.Skip(longueur);
    }
    uint32_t langueAtelier = 0;
    ar.ReadDWord(langueAtelier);
}

void CIhmProjetDoc::SerializeModule(CBaseBuffer& ar)
{
    if (!m_pModule) {
        return;
    }
    if (ar.IsStoring()) {
        m_pModule->Serialize(ar);
    } else {
        m_pModule->Serialize(ar, ar.GetVersion(3));
    }
}

void CIhmProjetDoc::SerializeBloc(CBaseBuffer& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(static_cast<uint32_t>(IHM_TAILLE_IMAGE));
        if (m_bImagePerimee && !ar.IsSnapshot()) {
            // A stored project never carries an image older than its program.
            const std::vector<uint8_t> zeros(IHM_TAILLE_IMAGE, 0);
            ar.WriteBytes(zeros.data(), zeros.size());
        } else {
            ar.WriteBytes(m_Image.data(), IHM_TAILLE_IMAGE);
        }
        return;
    }
    uint32_t longueur = 0;
    ar.ReadDWord(longueur);
    if (longueur != IHM_TAILLE_IMAGE) {
        ar.Skip(longueur);
        return;
    }
    std::vector<uint8_t> image(IHM_TAILLE_IMAGE);
    ar.ReadBytes(image.data(), image.size());
    m_Image.swap(image);
}

void CIhmProjetDoc::SerializeGraphiques(CBaseBuffer& ar)
{
    if (ar.IsStoring()) {
        for (const auto& vue : m_Vues) {
            vue.second->Serialize(ar);
        }
        m_pGraphe->Serialize(ar);
        return;
    }
    CBaseLoadScope scope;
    LoadObjets(ar, 0, this);
    scope.End(ar);
}

void CIhmProjetDoc::SerializeV7(CBaseBuffer& ar)
{
    SerializeCorps(ar, 7);
}

void CIhmProjetDoc::ApresChargement(bool messages)
{
    // A file or a snapshot keeps an extension's description, not its
    // texts: they come back from the catalogue (or from the description
    // when the catalogue lacks it), so its label is whole in the checks
    // below and on the sheet's terminals.
    if (m_pModule) {
        for (CBaseObjet* objet : DevObjets(*m_pModule)) {
            if (auto* extension = dynamic_cast<CDevExtension*>(objet)) {
                extension->RefreshTextes();
            }
        }
    }
    if (m_pModule && IhmDocServices().checkModule) {
        IhmDocServices().checkModule(*this, *m_pModule, messages);
    }
    // The module as read (its mode taken again from the catalogue) has all
    // its slots free: the program's business functions take theirs.
    if (m_pModule) {
        m_pModule->m_nSlotsMetier = m_pModule->GetDesc().nbSlotsMetier;
        ReserveSlotsGraphe(m_pGraphe.get());
    }
    // The extensions find their business-function blocks again.
    if (m_pModule) {
        BindExtensionsMetier(messages);
    }
    // Elements numbered by an earlier catalogue take its letters now.
    if (m_nLangage == FCT_LANGAGE_LADDER && m_pModule && m_pGraphe) {
        if (const CDevModeFonc* mode = m_pModule->FindModeFonc(static_cast<uint16_t>(FCT_LANGAGE_LADDER))) {
            RenumeroteElementsLd(*m_pGraphe, *mode);
        }
    }
    CompleterGroupesLd();
    // The module configuration is whole now: the FBD sheet lays its
    // terminals out from it, keeping those read with their blocks.
    if (IhmDocServices().moduleChanged) {
        IhmDocServices().moduleChanged(*this);
    }
}

void CIhmProjetDoc::CompleterGroupesLd()
{
    // A program read from a file or a snapshot has its elements but not
    // their families: they come back in the module's order, as a new
    // program has them, so that the family buttons and the texts view keep
    // their order through an undo or a reopen.
    if (m_nLangage != FCT_LANGAGE_LADDER || !m_pGraphe || m_pGraphe->GetNbGroupes() != 0) {
        return;
    }
    if (const CDevModeFonc* mode = m_pModule ? m_pModule->FindModeFonc(static_cast<uint16_t>(FCT_LANGAGE_LADDER)) : nullptr) {
        CreateGroupesLd(*m_pGraphe, *mode);
    }
    // Elements of a family the module does not name follow, by type.
    struct SCollecte : IFctVisiteur {
        void Visit(CFctBase* bloc) override { blocs.push_back(bloc); }
        std::vector<CFctBase*> blocs;
    };
    for (uint16_t type = 151; type <= 174; ++type) {
        SCollecte elements;
        if (type != LD_TYPE_DISPATCHER) {
            m_pGraphe->ForEachBlocType(&elements, type);
        }
        if (!elements.blocs.empty()) {
            m_pGraphe->FindOrAddGroupe(type, (elements.blocs.front()->GetNumero() >> 8) & 0x7F);
        }
    }
}
