// The graph's section of the project file and of the clipboard, and the
// link records that carry ladder connections through them.
#include "blocks/FctGraphe.h"

#include <algorithm>

#include "core/BaseBuffer.h"
#include "core/BaseException.h"
#include "core/BaseLoad.h"

namespace {

// Destination block type whose links from formats before 15 go through the convertLienTexteAncien
// hook in RelinkLiens instead of being reconnected directly.
constexpr uint16_t kTypeLdText = 154;
constexpr uint8_t kFormatLiens = 12;    // link-list id stored from the next format on
// Format 15 is the first to store a plain length followed by the header bytes. Format 14 and older
// are left to the readEnteteAncien hook.
constexpr uint8_t kFormatEntete = 14;   // header of its own form up to this format
// Tested for equality: only format 11 has one more length-prefixed block after the header, and it
// is skipped.
constexpr uint8_t kFormatEnteteCourt = 11;
constexpr uint8_t kFormatLadder = 15;

} // namespace

// Copies at most FCT_TAILLE_ENTETE_STOCKEE bytes, so entete must have room for that many, and
// skips any surplus so that the stream ends right after the stored header. A shorter header leaves
// the tail of entete as it was.
void ReadEnteteAncienGraphe(CBaseBuffer& ar, uint8_t* entete)
{
    uint16_t n = 0;
    ar.ReadWord(n);
    const uint16_t lus = std::min<uint16_t>(n, FCT_TAILLE_ENTETE_STOCKEE);
    ar.ReadBytes(entete, lus);
    ar.Skip(n - lus);
}

// A file store writes counters, list ids, header and then the lists themselves. A file load reads
// only as far as the ids here; AfterLoad later takes the loaded lists by those ids. On other media
// the graph carries nothing but its links.
bool CFctGraphe::Serialize(CBaseBuffer& ar)
{
    CBaseObjet::Serialize(ar);
    const uint8_t format = ar.GetVersion(3);
    if (ar.GetMedium() == MEDIUM_FICHIER) {
        if (ar.IsStoring()) {
            if (!m_pEntete) {
                m_pEntete = std::make_unique<SFctEntete>();
            }
            ar.WriteWord(m_nNextNumero);
            ar.WriteWord(m_nNextLibelle);
            ar.WriteDWord(m_Blocs.GetId());
            ar.WriteDWord(m_BlocsExt.GetId());
            ar.WriteWord(FCT_TAILLE_ENTETE_STOCKEE);
            ar.WriteBytes(m_pEntete->octets.data(), FCT_TAILLE_ENTETE_STOCKEE);
            // The id goes out before the link records exist. That works because it belongs to the
            // list, not to its content, which is built further down.
            ar.WriteDWord(m_Liens.GetId());
            m_Blocs.Serialize(ar);
            m_Blocs.SerializeObjets(ar, 0);
            m_BlocsExt.Serialize(ar);
            m_BlocsExt.SerializeObjets(ar, 0);
            // Link records exist only for the time of the store: they are built here from the live
            // connections, and SerializeLiens empties the list again, so a second save starts from
            // nothing.
            if (m_pDocument != nullptr && m_pDocument->GetLangage() == FCT_LANGAGE_LADDER) {
                BuildLiens(nullptr);
            }
            SerializeLiens(ar);
            return true;
        }
        uint16_t word = 0;
        ar.ReadWord(word);
        // Only the low byte of the stored word is kept: 0x0103 comes back as 3.
        m_nNextNumero = static_cast<uint8_t>(word & 0xFF);
        ar.ReadWord(m_nNextLibelle);
        ar.ReadDWord(m_nIdBlocs);
        ar.ReadDWord(m_nIdBlocsExt);
        if (!m_pEntete) {
            m_pEntete = std::make_unique<SFctEntete>();
        }
        if (format > kFormatEntete) {
            uint16_t n = 0;
            ar.ReadWord(n);
            // A header of another length is stepped over rather than partly read, so m_pEntete
            // keeps what it held and the following fields still line up.
            if (n == FCT_TAILLE_ENTETE_STOCKEE) {
                ar.ReadBytes(m_pEntete->octets.data(), FCT_TAILLE_ENTETE_STOCKEE);
            } else {
                ar.Skip(n);
            }
        } else {
            const auto& ancien = FctServices().readEnteteAncien;
            // The old header can't be stepped over without the hook that knows its form, so the
            // load ends here. ThrowError must not return, since the hook is called next.
            if (!ancien) {
                CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues, "graph header of an old format");
            }
            ancien(ar, m_pEntete->octets.data());
        }
        if (format == kFormatEnteteCourt) {
            uint16_t n = 0;
            ar.ReadWord(n);
            ar.Skip(n);
        }
        // 0xFFFFFFFF means that no link list was stored, and RelinkLiens tests for it. Format 13
        // is the first to carry a real id.
        m_nIdLiens = 0xFFFFFFFF;
        if (format > kFormatLiens) {
            ar.ReadDWord(m_nIdLiens);
        }
        return true;
    }
    // BuildLiens is not called on this path: the records to copy must already be in m_Liens, and
    // they are gone afterwards.
    if (ar.IsStoring()) {
        ar.WriteDWord(m_Liens.GetId());
        SerializeLiens(ar);
        return true;
    }
    m_nIdLiens = 0xFFFFFFFF;
    if (format > kFormatLiens) {
        ar.ReadDWord(m_nIdLiens);
    }
    return true;
}

void CFctGraphe::SerializeLiens(CBaseBuffer& ar)
{
    m_Liens.Serialize(ar);
    m_Liens.SerializeObjets(ar, 0);
    m_Liens.DeleteAll();
}

// Makes one record per connection, found from the output and auxiliary pin side. With a null
// filter all connections are recorded; with a filter the walk stops at the first record made for
// that connection.
void CFctGraphe::BuildLiens(const SFctConnexion* filtre)
{
    if (m_pDocument == nullptr || m_pDocument->GetLangage() != FCT_LANGAGE_LADDER) {
        return;
    }
    // The blocks are gathered first so that the loops below can leave the whole function; a return
    // inside the ForEach callback would only end that one call.
    std::vector<CFctBase*> blocs;
    ForEach([&](CFctBase* bloc) { blocs.push_back(bloc); });
    auto add = [&](CFctBase* bloc, int pin, uint32_t kind, SFctConnexion* e) {
        if (filtre != nullptr && e != filtre) {
            return false;
        }
        auto* lien = new CFctLien();
        lien->m_nSource = bloc->GetNumero();
        lien->m_nPinSource = static_cast<uint8_t>(pin);
        lien->m_nKindLien = kind;
        int entree = 0;
        // When no block owns the connection as an input, the record is still filed, with its
        // destination fields at their initial values.
        if (CFctBase* destination = FindEntreeSource(e, entree)) {
            lien->m_nDestination = destination->GetNumero();
            lien->m_nEntree = static_cast<uint8_t>(entree);
        }
        m_Liens.AddObjet(lien);
        // True tells the caller to stop, which happens only when a single connection was asked
        // for.
        return filtre != nullptr;
    };
    for (CFctBase* bloc : blocs) {
        for (int i = 0; i < bloc->GetNbSorties(); ++i) {
            const SFctSortieRec* rec = bloc->GetSortie(i);
            for (int k = 0; rec != nullptr && k < rec->nLiens; ++k) {
                if (add(bloc, i, FCT_LIEN_SORTIE, rec->liens[k])) {
                    return;
                }
            }
        }
        for (int i = 0; i < bloc->GetNbPinsAux(); ++i) {
            const SFctPinAuxRec* rec = bloc->GetPinAux(i);
            for (int k = 0; rec != nullptr && k < rec->nLiens; ++k) {
                if (add(bloc, i, FCT_LIEN_PIN_AUX, rec->liens[k])) {
                    return;
                }
            }
        }
    }
}

namespace {

// The live objects of a loaded list, in order (a block may have deleted
// itself meanwhile).
std::vector<CBaseObjet*> Vivants(const CBaseGestObjet& liste)
{
    std::vector<CBaseObjet*> objets;
    for (POSITION pos = liste.GetHeadPosition(); pos != nullptr; pos = pos->pNext) {
        if (pos->pObjet != nullptr && IsObjetAlive(pos->pObjet, pos->nId)) {
            objets.push_back(pos->pObjet);
        }
    }
    return objets;
}

// The loaded manager filed under a stored id, taken out of the load map.
std::unique_ptr<CBaseGestObjet> TakeListe(uint32_t id)
{
    // The entry leaves the load map only after both the kind and the cast are confirmed, so a
    // wrong id changes nothing. From then on the caller owns the list.
    CBaseObjet* objet = FindLoadedObjet(id);
    if (objet == nullptr || objet->GetKind() != OBJ_GEST_OBJET) {
        return nullptr;
    }
    auto* liste = dynamic_cast<CBaseGestObjet*>(objet);
    if (liste == nullptr) {
        return nullptr;
    }
    TakeLoadedObjet(id);
    return std::unique_ptr<CBaseGestObjet>(liste);
}

} // namespace

// Blocks go into the graph before the links are remade, because RelinkLiens finds both ends by
// block number through GetBloc.
void CFctGraphe::AfterLoad(CBaseBuffer& ar)
{
    if (auto liste = TakeListe(m_nIdBlocs)) {
        const std::vector<CBaseObjet*> objets = Vivants(*liste);
        // The list object is destroyed at the end of this scope while its blocks live on in the
        // graph, so it must let go of them without deleting them.
        liste->SetAutoDelete(false);
        liste->RemoveAll();
        for (CBaseObjet* objet : objets) {
            auto* bloc = dynamic_cast<CFctBase*>(objet);
            if (bloc == nullptr) {
                continue;
            }
            if (bloc->GetModeType() == FCT_MODE_TYPE_METIER) {
                const auto& check = FctServices().checkSlotsMetier;
                // A block refused for lack of module slots is not added to the graph.
                if (check && !check(this, bloc)) {
                    continue;
                }
            }
            // Remembers whether a message was there before AddBloc, so that only a block refused
            // by AddBloc itself is resolved below.
            const bool dejaSignale = bloc->GetMessageChargement() != nullptr;
            AddBloc(bloc, 0);
            // A block past the module's limit or the full table: its
            // message is filed and it goes now, whether or not it has
            // resolved its references already.
            if (!dejaSignale && bloc->GetMessageChargement() != nullptr) {
                bloc->ResolveReferences();
            }
        }
    }
    if (auto liste = TakeListe(m_nIdBlocsExt)) {
        const std::vector<CBaseObjet*> objets = Vivants(*liste);
        liste->SetAutoDelete(false);
        liste->RemoveAll();
        for (CBaseObjet* objet : objets) {
            if (auto* bloc = dynamic_cast<CFctBase*>(objet)) {
                AddBloc(bloc, 0);
            }
        }
    }
    RelinkLiens(ar);
}

void CFctGraphe::RelinkLiens(CBaseBuffer& ar)
{
    auto liste = m_nIdLiens != 0xFFFFFFFF ? TakeListe(m_nIdLiens) : nullptr;
    if (liste) {
        const std::vector<CBaseObjet*> objets = Vivants(*liste);
        liste->SetAutoDelete(false);
        liste->RemoveAll();
        for (CBaseObjet* objet : objets) {
            auto* lien = dynamic_cast<CFctLien*>(objet);
            if (lien == nullptr) {
                continue;
            }
            CFctBase* source = GetBloc(lien->m_nSource);
            CFctBase* destination = GetBloc(lien->m_nDestination);
            // The connection object belongs to the destination's input; relinking ties this same
            // object to the source pin.
            SFctConnexion* c = destination ? destination->GetEntree(lien->m_nEntree) : nullptr;
            const bool ancienTexte = ar.GetVersion(3) < kFormatLadder && destination != nullptr &&
                                     destination->GetType() == kTypeLdText;
            const auto& convertit = FctServices().convertLienTexteAncien;
            if (ancienTexte && source != nullptr && convertit) {
                convertit(source, lien->m_nPinSource, lien->m_nKindLien, destination);
            } else if (!ancienTexte && c != nullptr && source != nullptr) {
                if (lien->m_nKindLien == FCT_LIEN_SORTIE && source->GetSortie(lien->m_nPinSource) != nullptr) {
                    // The connection is detached on both sides before being attached, so that a
                    // pair already linked does not end up listed twice. The input is then pointed
                    // at the source's output record.
                    source->RemoveLien(lien->m_nPinSource, FCT_GROUPE_SORTIE, c);
                    destination->RemoveLien(lien->m_nEntree, FCT_GROUPE_ENTREE, c);
                    source->AddLienSortie(lien->m_nPinSource, c);
                    destination->SetLienEntree(lien->m_nEntree, source->GetSortie(lien->m_nPinSource));
                } else if (lien->m_nKindLien == FCT_LIEN_PIN_AUX && source->GetPinAux(lien->m_nPinSource) != nullptr) {
                    source->RemoveLien(lien->m_nPinSource, FCT_GROUPE_AUX, c);
                    destination->RemoveLien(lien->m_nEntree, FCT_GROUPE_ENTREE, c);
                    source->AddLienPinAux(lien->m_nPinSource, c);
                    destination->SetLienEntreeAux(lien->m_nEntree, source->GetPinAux(lien->m_nPinSource));
                }
            }
            // The records were only the stored form of the links.
            TakeLoadedObjet(lien->GetId());
            // The record had to leave the load map first, or the map would keep a pointer to a
            // deleted object.
            delete lien;
        }
    }
    m_Liens.DeleteAll();
}
