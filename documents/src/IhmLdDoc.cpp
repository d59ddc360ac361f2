// The ladder project document: rung checks, element statistics, live
// refresh of the rung view and the links between its cells and elements.
#include "documents/IhmLdDoc.h"

#include <cstring>

#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "documents/IhmTransfertServices.h"
#include "core/LangString.h"
#include "ladder/FctLdDispatcher.h"
#include "ladder/FctStandardLD.h"
#include "platform/Text.h"

namespace {

enum : uint32_t {
    IDS_NON_CONNECTE_GAUCHE = 41007,
    IDS_NON_CONNECTE_GAUCHE_ANONYME = 41008,
    IDS_NON_CONNECTE_DROITE = 41009,
    IDS_NON_CONNECTE_DROITE_ANONYME = 41010,
    IDS_VERTICALE_NON_CONNECTEE = 41011,
    IDS_COHERENCE_PROGRAMME = 36353,
};

constexpr uint16_t kVerticales = LD_CELLULE_LIEN_A | LD_CELLULE_LIEN_B;

// The cell holds something: a wire (1) or an element (2 and up).
bool Occupee(uint16_t mot)
{
    return (mot & LD_CELLULE_ITEM) != 0;
}

// The forcing states that leave a pin free.
bool IsForcageLibre(uint32_t etat)
{
    return etat == 2 || etat == 4;
}

} // namespace

CIhmLdDoc::CIhmLdDoc() : CIhmProjetDoc(FCT_LANGAGE_LADDER) {}

CIhmLdDoc::~CIhmLdDoc() = default;

CFctLdDispatcher* CIhmLdDoc::GetGrille() const
{
    CFctGraphe* graphe = GetGraphe();
    return graphe != nullptr ? dynamic_cast<CFctLdDispatcher*>(graphe->FindLdDispatcher()) : nullptr;
}

int CIhmLdDoc::GetNbLignes() const
{
    const CFctLdDispatcher* grille = GetGrille();
    return grille != nullptr ? grille->GetNbLignes() : 0;
}

void CIhmLdDoc::AfficherVues()
{
    UpdateLiensLd();
    UpdateBarres();
}

void CIhmLdDoc::OnDocModifie(int dropLast)
{
    CIhmProjetDoc::OnDocModifie(dropLast);
    UpdateBarres();
}

void CIhmLdDoc::UpdateBarres()
{
    if (m_pVueLd != nullptr) {
        m_pVueLd->UpdateBarres();
    }
}

void CIhmLdDoc::UpdateLiensLd()
{
    if (m_pVueLd != nullptr && GetGrille() != nullptr) {
        m_pVueLd->UpdateLiensLd();
    }
}

bool CIhmLdDoc::CheckLiensLd(std::vector<SIhmResultatCheck>& resultats) const
{
    const CFctLdDispatcher* grille = GetGrille();
    if (grille == nullptr) {
        return true;
    }
    bool ok = true;
    const auto ajouter = [&](uint32_t id, uint32_t idAnonyme, int r, int c) {
        SIhmResultatCheck resultat;
        resultat.ligne = r;
        resultat.colonne = c;
        CFctBase* bloc = grille->GetBlocCellule(r, c);
        if (bloc != nullptr && id != idAnonyme) {
            // The element is named as the rungs and the bars name it (its
            // letter and its number character: "VF", not "V15").
            resultat.id = id;
            resultat.texte = LoadLangString(id);
            if (const size_t nom = resultat.texte.find("%c%d"); nom != std::string::npos) {
                resultat.texte.replace(nom, 4, bloc->GetNom(1));
            } else {
                const uint16_t numero = bloc->GetNumero();
                resultat.texte = platform::FormatTextOrShow(resultat.texte, static_cast<int>((numero >> 8) & 0x7F),
                                                            static_cast<int>(numero & 0xFF) + 1);
            }
        } else {
            resultat.id = idAnonyme;
            resultat.texte = LoadLangString(idAnonyme);
        }
        resultats.push_back(std::move(resultat));
        ok = false;
    };
    const int lignes = grille->GetNbLignes();
    for (int r = 0; r < lignes; ++r) {
        for (int c = 0; c < LD_NB_COLONNES; ++c) {
            const uint16_t mot = grille->GetCellule(r, c);
            if (Occupee(mot)) {
                // The left edge is the rail in column 0, otherwise the left
                // cell's content or its vertical wire.
                if (c > 0) {
                    const uint16_t gauche = grille->GetCellule(r, c - 1);
                    if (!Occupee(gauche) && (gauche & kVerticales) == 0) {
                        ajouter(IDS_NON_CONNECTE_GAUCHE, IDS_NON_CONNECTE_GAUCHE_ANONYME, r, c);
                    }
                }
                // The right edge is the rail after the coil column, or the
                // cell's own vertical wire.
                if (c < LD_COLONNE_BOBINE && (mot & kVerticales) == 0 && !Occupee(grille->GetCellule(r, c + 1))) {
                    ajouter(IDS_NON_CONNECTE_DROITE, IDS_NON_CONNECTE_DROITE_ANONYME, r, c);
                }
            }
            // A vertical wire runs on the cell's right edge: it must meet
            // the cell itself, the matching wire of the next row or the
            // cell on its right.
            if ((mot & kVerticales) != 0) {
                const bool droite = c + 1 < LD_NB_COLONNES && Occupee(grille->GetCellule(r, c + 1));
                const bool bas = (mot & LD_CELLULE_LIEN_B) != 0 && grille->IsLienA(r + 1, c);
                const bool haut = (mot & LD_CELLULE_LIEN_A) != 0 && grille->IsLienB(r - 1, c);
                if (!Occupee(mot) && !droite && !bas && !haut) {
                    ajouter(IDS_VERTICALE_NON_CONNECTEE, IDS_VERTICALE_NON_CONNECTEE, r, c);
                }
            }
        }
    }
    return ok;
}

bool CIhmLdDoc::CheckProgramme(std::vector<SIhmResultatCheck>& resultats, CListeWarnings* warnings)
{
    const bool liens = CheckLiensLd(resultats);
    const bool elements = VerifierElementsLd(warnings);
    return liens && elements;
}

bool CIhmLdDoc::ControlerProgramme()
{
    std::vector<SIhmResultatCheck> resultats;
    CListeWarnings warnings;
    if (CheckProgramme(resultats, &warnings)) {
        return true;
    }
    std::string texte = LoadLangString(IDS_COHERENCE_PROGRAMME);
    texte += "\n";
    // A coil is named as it reads in plain text: a code that has no letter
    // shows as the sign it stands for.
    for (const SIhmResultatCheck& r : resultats) {
        texte += "\n" + LdTexteLisible(r.texte);
    }
    for (const CWarning& w : warnings) {
        texte += "\n" + LdTexteLisible(w.m_Message);
    }
    MessageBoxStr(texte, platform::MB_OK | platform::MB_ICONERROR);
    return false;
}

void CIhmLdDoc::RefreshLdValeurs()
{
    if (m_pVueLd == nullptr) {
        return;
    }
    // A forced rung grid: the cells follow the grid again.
    for (POSITION pos = GetGraphe()->GetBlocs().GetHeadPosition(); pos != nullptr;) {
        auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (bloc == nullptr || bloc->GetType() != LD_TYPE_DISPATCHER) {
            continue;
        }
        for (int i = 0; i < bloc->GetNbPinsAux(); ++i) {
            if (!IsForcageLibre(bloc->GetPinEtat(i, FCT_GROUPE_AUX))) {
                m_pVueLd->UpdateLiensLd();
                m_pVueLd->RedrawEtats();
                return;
            }
        }
    }
    const SValeursCible* live = GetValeursLive();
    if (m_bPrecedentsValides) {
        for (size_t i = 0; i < kMotsCompares; ++i) {
            if (live->bits[i] != m_Precedents[i]) {
                m_pVueLd->MarquerElement(static_cast<uint16_t>(i));
            }
        }
    } else {
        m_bPrecedentsValides = true;
    }
    m_Precedents.assign(std::begin(live->bits), std::end(live->bits));
    m_pVueLd->RedrawEtats();
}

bool CIhmLdDoc::ComputeStatistiquesES(CStatistiqueLadder& stats) const
{
    stats.Reset();
    const CFctLdDispatcher* grille = GetGrille();
    if (grille == nullptr) {
        return false;
    }
    const int lignes = grille->GetNbLignes();
    stats.m_nTotal1 = static_cast<uint32_t>(lignes);
    stats.m_nTotal2 = static_cast<uint32_t>(lignes);
    for (int r = 0; r < lignes; ++r) {
        bool occupee = false;
        for (int c = 0; c < LD_NB_COLONNES; ++c) {
            CFctBase* bloc = grille->GetBlocCellule(r, c);
            if (bloc == nullptr) {
                continue;
            }
            // The second total counts the rows holding no element.
            if (!occupee) {
                occupee = true;
                --stats.m_nTotal2;
            }
            const uint16_t numero = bloc->GetNumero();
            CStatistiqueComposantLadder& composant = stats.GetComposant((numero >> 8) & 0x7F);
            auto& table = composant.m_Map[0];
            if (!table) {
                table = std::make_unique<CStatistiqueComposantLadder::MapES>();
            }
            auto& record = (*table)[numero];
            if (!record) {
                auto nouveau = std::make_unique<CIhmStatistiqueESLd>();
                nouveau->m_strTexte = bloc->GetNom(1);
                nouveau->m_nIdObjet = static_cast<uint16_t>(bloc->GetId());
                record = std::move(nouveau);
                // An element of an extension the module lacks uses none of
                // what the module offers.
                if (GetModule() == nullptr || !IsObjetSurExtension(bloc, *GetModule())) {
                    ++composant.m_nNombre;
                }
            }
            if (c == LD_COLONNE_BOBINE) {
                ++record->m_nSorties;
            } else {
                ++record->m_nEntrees;
            }
        }
    }
    return true;
}

namespace {

// The elements of a letter that the module's ladder mode offers: the limit
// of the block its catalogue names with that letter (0 when none does).
int ElementsOfferts(const CDevQ2* module, uint32_t lettre)
{
    const CDevModeFonc* mode = module ? module->FindModeFonc(FCT_LANGAGE_LADDER) : nullptr;
    if (!mode)
        return 0;
    for (const auto& remarque : mode->GetRemarques()) {
        const auto* bloc = dynamic_cast<const CDevRemarqBloc*>(remarque.get());
        uint32_t valeur = 0;
        if (bloc && bloc->GetPropVal(PROP_LETTRE, &valeur) && valeur == lettre)
            return bloc->m_nLimite;
    }
    return 0;
}

} // namespace

void CIhmLdDoc::RemplirRapport(SIhmRapportCompilation& rapport) const
{
    CIhmProjetDoc::RemplirRapport(rapport);
    CStatistiqueLadder stats;
    if (!ComputeStatistiquesES(stats))
        return;
    rapport.lignes = static_cast<int>(stats.m_nTotal1);
    rapport.lignesUtilisees = static_cast<int>(stats.m_nTotal1 - stats.m_nTotal2);
    for (const auto& [lettre, composant] : stats.m_Map) {
        SIhmRapportCompilation::SComposant c;
        c.lettre = static_cast<char>(lettre);
        c.utilise = static_cast<int>(composant->m_nNombre);
        c.disponible = ElementsOfferts(GetModule(), lettre);
        rapport.composants.push_back(c);
    }
}
