/*
 * Gathers the grid cells that show one ladder element, then judges their wiring, contact use and
 * coil duplication. A check builds a CContexteLd from the block, returns 1 at once when that
 * context is inactive, and otherwise returns 1 for a coherent element or 0 for a faulty one, with
 * or without a warning list. The context reads the grid once, in its constructor, so its cells
 * don't follow later grid edits. LdServices gives the whole program one shared, replaceable set of
 * services.
 */
#include <algorithm>

#include "LdChecksDetail.h"
#include "blocks/FctGraphe.h"
#include "core/BaseAbonne.h"
#include "core/BaseKinds.h"
#include "core/LangString.h"
#include "ladder/FctLdElements.h"
#include "platform/Text.h"

// ---------------------------------------------------------------- services

SLdServices& LdServices()
{
    static SLdServices services;
    return services;
}

void ResetLdServices()
{
    // Assigns over the single static object, so references obtained earlier from LdServices stay
    // valid and see the defaults.
    LdServices() = SLdServices{};
}

// ---------------------------------------------------------------- context

CContexteLd::CContexteLd(CFctBase* bloc) : m_pBloc(bloc)
{
    m_pDocument = GetActiveFctDocument();
    m_pGraphe = bloc != nullptr ? bloc->GetGraphe() : nullptr;
    // Leaving here keeps m_pGrille null and the cell list empty, so IsActif is false and the
    // checks pass.
    if (m_pDocument == nullptr || m_pGraphe == nullptr) {
        return;
    }
    m_pGrille = dynamic_cast<CFctLdDispatcher*>(m_pGraphe->FindLdDispatcher());
    if (m_pGrille == nullptr) {
        return;
    }
    const SEnregistrementLd* famille = FindFamilleLd(bloc);
    CBaseGestObjet liste(false);
    CollectAbonnes(bloc, &liste, 65535, OBJ_GFX_LD_CELLULE);
    for (POSITION pos = liste.GetHeadPosition(); pos != nullptr;) {
        const auto* graphique = dynamic_cast<const IFctLdCellule*>(CBaseGestObjet::GetNext(pos));
        if (graphique == nullptr || graphique->IsIconeLd()) {
            continue;
        }
        SCelluleLd cell;
        cell.r = graphique->GetLigneLd();
        cell.c = graphique->GetColonneLd();
        cell.bobine = cell.c == LD_COLONNE_BOBINE;
        uint8_t sub = 0;
        if (!m_pGrille->DecodeCellule(cell.r, cell.c, cell.key, cell.p, &sub)) {
            // Key 0 marks a cell that did not decode: Texte then falls back on the block's own
            // name, and sub 0 keeps the coil letter at 0.
            cell.key = 0;
            cell.p = 0;
            sub = 0;
        }
        // The decoded sub counts from 1, so sub 3 reads sousElements[2]. Without a family, or with
        // sub out of range, code stays 0 and matches neither 'R' nor 'S'.
        if (cell.bobine && famille != nullptr && sub >= 1 && sub <= famille->nSousElements) {
            cell.code = famille->sousElements[sub - 1];
        }
        m_Cellules.push_back(cell);
    }
}

std::string CContexteLd::Texte(const SCelluleLd& cell, bool code) const
{
    std::string nom;
    if (cell.key != 0) {
        nom.push_back(static_cast<char>(cell.key));
        nom.push_back(static_cast<char>(CFctGraphe::GetCaractereNumero(cell.p)));
    } else if (m_pBloc != nullptr) {
        nom = m_pBloc->GetNom(1);
    }
    // Key 'Q' at position 0 with coil letter 'S' gives "SQ1"; a coil with code 0 keeps the plain
    // name.
    if (code && cell.bobine && cell.code != 0) {
        nom.insert(nom.begin(), static_cast<char>(cell.code));
    }
    return nom;
}

bool CContexteLd::IsGaucheConnectee(const SCelluleLd& cell, uint16_t liens) const
{
    if (m_pGrille == nullptr) {
        return false;
    }
    const int c = cell.c - 1;
    uint32_t key = 0;
    uint8_t p = 0;
    if (m_pGrille->DecodeCellule(cell.r, c, key, p)) {
        return true;
    }
    const uint16_t voisin = m_pGrille->GetCellule(cell.r, c);
    return (voisin & LD_CELLULE_ITEM) == 1 || (voisin & liens) != 0;
}

void CContexteLd::Warn(CListeWarnings* warnings, const SCelluleLd& cell, const std::string& message)
{
    if (warnings == nullptr) {
        return;
    }
    CWarning warning;
    warning.Reset();
    warning.m_Message = message;
    // Column 5, row 1 gives 0x0501; both are cut to 8 bits.
    warning.m_nPosition = static_cast<uint16_t>(((cell.c & 0xFF) << 8) | (cell.r & 0xFF));
    warning.m_nCle = static_cast<uint8_t>(cell.key);
    warning.m_nNumero = cell.p;
    warnings->push_back(warning);
}

std::string CContexteLd::Message(uint32_t id, const std::string& a)
{
    return FormatLang(id, a);
}

std::string CContexteLd::Message(uint32_t id, const std::string& a, const std::string& b)
{
    return FormatLang(id, a, b);
}

// ---------------------------------------------------------------- shared checks

namespace LdChecks {

// Passes when an R coil has its left side connected, through either link bit. With flag set, an
// element without an S coil passes too, since it then needs no reset. Otherwise the fault belongs
// to the whole element, so each of its cells gets a warning.
int CheckReset(CFctBase* bloc, bool flag, CListeWarnings* warnings)
{
    const CContexteLd ctx(bloc);
    if (!ctx.IsActif()) {
        return 1;
    }
    bool found = false;
    bool set = false;
    for (const SCelluleLd& cell : ctx.Cellules()) {
        if (cell.bobine && cell.code == 'R' && ctx.IsGaucheConnectee(cell, LD_CELLULE_LIEN_A | LD_CELLULE_LIEN_B)) {
            found = true;
        }
        if (cell.bobine && cell.code == 'S') {
            set = true;
        }
    }
    if ((flag && !set) || found) {
        return 1;
    }
    for (const SCelluleLd& cell : ctx.Cellules()) {
        CContexteLd::Warn(warnings, cell, CContexteLd::Message(IDS_LD_RESET_NON_CONNECTE, ctx.Texte(cell, false)));
    }
    return 0;
}

// Accepts only link A on the left cell, where CheckReset also takes link B, and warns only at the
// coils that fail.
int CheckBobinesConnectees(CFctBase* bloc, CListeWarnings* warnings, uint32_t code)
{
    const CContexteLd ctx(bloc);
    if (!ctx.IsActif()) {
        return 1;
    }
    int result = 1;
    for (const SCelluleLd& cell : ctx.Cellules()) {
        if (cell.bobine && cell.code == code && !ctx.IsGaucheConnectee(cell, LD_CELLULE_LIEN_A)) {
            CContexteLd::Warn(warnings, cell, CContexteLd::Message(IDS_LD_ENTREE_NON_CONNECTEE, ctx.Texte(cell, true)));
            result = 0;
        }
    }
    return result;
}

int CheckContactUtilise(CFctBase* bloc, CListeWarnings* warnings)
{
    const CContexteLd ctx(bloc);
    if (!ctx.IsActif()) {
        return 1;
    }
    const auto& cells = ctx.Cellules();
    const bool bobine = std::any_of(cells.begin(), cells.end(), [](const SCelluleLd& c) { return c.bobine; });
    const bool contact = std::any_of(cells.begin(), cells.end(), [](const SCelluleLd& c) { return !c.bobine; });
    // Only an element made of coils alone fails; one shown just as contacts passes.
    if (!bobine || contact) {
        return 1;
    }
    for (const SCelluleLd& cell : cells) {
        CContexteLd::Warn(warnings, cell, CContexteLd::Message(IDS_LD_CONTACT_INUTILISE, ctx.Texte(cell, false)));
    }
    return 0;
}

int CheckBobinesUniques(CFctBase* bloc, CListeWarnings* warnings)
{
    const CContexteLd ctx(bloc);
    if (!ctx.IsActif()) {
        return 1;
    }
    // One pass per coil letter, in the order the letters are first met.
    std::vector<const SCelluleLd*> restantes;
    for (const SCelluleLd& cell : ctx.Cellules()) {
        if (cell.bobine) {
            // The pointers refer to the context's own vector, which stays unchanged while ctx
            // lives.
            restantes.push_back(&cell);
        }
    }
    int result = 1;
    // The front cell always joins groupe, so restantes shrinks on each pass and the loop ends.
    while (!restantes.empty()) {
        const uint32_t code = restantes.front()->code;
        std::vector<const SCelluleLd*> groupe;
        std::vector<const SCelluleLd*> autres;
        for (const SCelluleLd* cell : restantes) {
            (cell->code == code ? groupe : autres).push_back(cell);
        }
        if (groupe.size() > 1) {
            for (const SCelluleLd* cell : groupe) {
                CContexteLd::Warn(warnings, *cell, CContexteLd::Message(IDS_LD_BOBINE_MULTIPLE, ctx.Texte(*cell, true)));
            }
            result = 0;
        }
        restantes.swap(autres);
    }
    return result;
}

} // namespace LdChecks
