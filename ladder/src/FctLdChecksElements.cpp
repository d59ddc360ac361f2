// The coherence checks (slot 10) of the ladder element classes.
#include <algorithm>
#include <cctype>
#include <set>

#include "LdChecksDetail.h"
#include "blocks/FctGraphe.h"
#include "core/BaseAbonne.h"
#include "core/BaseKinds.h"
#include "core/LangString.h"
#include "ladder/FctLdElements.h"

namespace {

constexpr uint16_t kTypeInTor = 161;
// The X1 or X2 selection that stands for the reference value instead of an input; it is also the
// upper limit of the input selections.
constexpr uint32_t kReference = 255;

} // namespace

// Finds the element that feeds an input by comparing the addresses of its output and auxiliary
// pins with the link's source. An unlinked input, or a source that belongs to no element of the
// graph, gives null.
CFctBase* FindBlocSource(CFctGraphe* graphe, const SFctConnexion* entree)
{
    if (graphe == nullptr || entree == nullptr || (entree->pSource == nullptr && entree->pSourceAux == nullptr)) {
        return nullptr;
    }
    for (POSITION pos = graphe->GetBlocs().GetHeadPosition(); pos != nullptr;) {
        // GetNext moves the position on before the element is examined, so the early continue
        // below cannot loop on the same one.
        auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        const SFctData* data = bloc != nullptr ? bloc->GetData() : nullptr;
        if (data == nullptr) {
            continue;
        }
        // The element's own pin count is also capped by the array size, here and for the auxiliary
        // pins.
        for (int i = 0; i < data->nSorties && i < FCT_NB_SORTIES; ++i) {
            if (entree->pSource != nullptr && bloc->GetSortie(i) == entree->pSource) {
                return bloc;
            }
        }
        for (int i = 0; i < data->nPinsAux && i < FCT_NB_PINS_AUX; ++i) {
            if (entree->pSourceAux != nullptr && bloc->GetPinAux(i) == entree->pSourceAux) {
                return bloc;
            }
        }
    }
    return nullptr;
}

namespace {

// Files the message at every program cell; 0 when any cell got it.
int WarnPartout(const CContexteLd& ctx, CListeWarnings* warnings, const std::string& message)
{
    // The checks share one convention: 1 means nothing to report, 0 means a message was filed, and
    // callers combine results with &=. An element without cells therefore yields 1.
    for (const SCelluleLd& cell : ctx.Cellules()) {
        CContexteLd::Warn(warnings, cell, message);
    }
    return ctx.Cellules().empty() ? 1 : 0;
}

} // namespace

std::string NomMinuscules(std::string s)
{
    // The first character keeps its case: "IB" becomes "Ib". The cast to unsigned char is needed
    // because tolower is undefined for negative values.
    for (size_t i = 1; i < s.size(); ++i) {
        s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
    }
    return s;
}

namespace {

bool ListNomsS16(IFctDocument* document, std::vector<std::string>& noms)
{
    // An unset hook gives false, the same answer as a document without a module configuration, so
    // the analogue checks are skipped.
    const auto& hook = LdServices().listNomsS16;
    return hook && hook(document, noms);
}

} // namespace

// Looks for a parameter with this key first, then for an auxiliary pin whose name starts with it.
// On false the caller's variable is untouched, so the value it was initialised with acts as the
// default.
bool GetValeurLd(const CFctBase* bloc, const char* cle, int32_t& valeur)
{
    const int i = bloc->FindParam(cle);
    if (i >= 0) {
        valeur = static_cast<int32_t>(bloc->GetParam(i));
        return true;
    }
    const int k = bloc->FindPinAuxPrefixe(cle);
    if (k >= 0) {
        // Pin values are read as signed 16-bit numbers: 0xFFFF comes back as -1.
        valeur = static_cast<int16_t>(bloc->GetValeurPinAux(k));
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- comparator

int CFctLdCompare::CheckParamLd(CListeWarnings* warnings)
{
    const CContexteLd ctx(this);
    if (!ctx.IsActif()) {
        return 1;
    }
    int32_t type = 0, x1 = 0, x2 = 0, h = 0, ref = 0;
    GetValeurLd(this, "P1_TYPE_COMP", type);
    GetValeurLd(this, "P2_ENTREE_ANAL_X1", x1);
    GetValeurLd(this, "P3_ENTREE_ANAL_X2", x2);
    const bool hasH = GetValeurLd(this, "O4R_VALEUR_HYSTERESIS", h);
    const bool hasRef = GetValeurLd(this, "O5R_VALEUR_REF", ref);
    int result = 1;
    // The value alone is not enough: a hysteresis missing from the record also leaves h at 0, and
    // hasH keeps that case silent.
    if (type == 7 && hasH && h == 0) {
        result &= WarnPartout(ctx, warnings, LoadLangString(IDS_LD_HYSTERESIS_NULLE));
    }
    if ((x1 == static_cast<int32_t>(kReference) || x2 == static_cast<int32_t>(kReference)) && hasRef && ref == 0) {
        result &= WarnPartout(ctx, warnings, LoadLangString(IDS_LD_REFERENCE_NULLE));
    }
    std::vector<std::string> noms;
    std::vector<std::string> choisis;
    if (ListNomsS16(ctx.Document(), noms)) {
        for (int32_t x : {x1, x2}) {
            // Selections count the analogue inputs from 2, so 2 is the first name and 5 the
            // fourth. Lower values and the reference name no input, and the size test drops a
            // selection beyond the module's list.
            if (x >= 2 && x < static_cast<int32_t>(kReference) && static_cast<size_t>(x - 2) < noms.size()) {
                choisis.push_back(noms[static_cast<size_t>(x - 2)]);
            }
        }
    }
    if (choisis.empty()) {
        return result;
    }
    std::vector<CFctBase*> entrees;
    for (POSITION pos = ctx.Graphe()->GetBlocs().GetHeadPosition(); pos != nullptr;) {
        auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        // Looks for digital input elements that carry the name of a chosen analogue input, since
        // one physical input cannot serve as both.
        if (bloc != nullptr && bloc->GetType() == kTypeInTor &&
            std::find(choisis.begin(), choisis.end(), bloc->GetNom(1)) != choisis.end()) {
            entrees.push_back(bloc);
        }
    }
    const std::string nom = GetNom(1);
    // One message is filed for each pair of cell and conflicting input: two cells and one input
    // give two messages. Without cells the result keeps its earlier value.
    for (const SCelluleLd& cell : ctx.Cellules()) {
        for (CFctBase* entree : entrees) {
            CContexteLd::Warn(warnings, cell,
                              CContexteLd::Message(IDS_LD_ENTREE_TOR, nom, NomMinuscules(entree->GetNom(1))));
            result = 0;
        }
    }
    return result;
}

// ---------------------------------------------------------------- counters

int CFctLdCounter::CheckParamLd(CListeWarnings* warnings)
{
    // Each check runs even after another has failed, because &= does not short-circuit; the user
    // gets all the messages in one pass.
    int result = CheckReset(false, warnings);
    const CContexteLd ctx(this);
    int32_t preset = 0;
    // Requires the preset to have been read, so a counter without one is not reported as having a
    // preset of zero.
    if (ctx.IsActif() && GetValeurLd(this, "O2R", preset) && preset == 0) {
        result &= WarnPartout(ctx, warnings, LoadLangString(IDS_LD_PRESELECTION_NULLE));
    }
    result &= CheckBobinesConnectees(warnings, 'C');
    result &= CheckContactUtilise(warnings);
    result &= CheckBobinesUniques(warnings);
    return result;
}

int32_t CFctLdCounter::GetPlageValeur(int, int32_t& mini, int32_t& maxi)
{
    mini = 0;
    maxi = 32767;
    return 1;
}

int CFctLdCompareCount::CheckParamLd(CListeWarnings* warnings)
{
    const CContexteLd ctx(this);
    if (!ctx.IsActif()) {
        return 1;
    }
    CFctBase* x = FindBlocSource(ctx.Graphe(), GetEntree(0));
    CFctBase* y = FindBlocSource(ctx.Graphe(), GetEntree(1));
    // The null test keeps two unconnected inputs, which both give null, from counting as the same
    // counter.
    if (x != nullptr && x == y) {
        return WarnPartout(ctx, warnings, LoadLangString(IDS_LD_COMPTEURS_IDENTIQUES));
    }
    return 1;
}

// ---------------------------------------------------------------- timer

bool CFctLdTimer::IsModeReset(int mode)
{
    return mode == 2 || mode == 7 || mode == 8 || mode == 11;
}

bool CFctLdTimer::IsModeDeuxDurees(int mode)
{
    // Modes 9 to 11 use a second duration; CheckConsignes tests O4R for these alone.
    return mode >= 9 && mode <= 11;
}

int CFctLdTimer::CheckParamLd(CListeWarnings* warnings)
{
    int32_t mode = 0;
    GetValeurLd(this, "P2_MODE", mode);
    // The modes a, d, T and l need a connected reset coil.
    int result = IsModeReset(mode) ? CheckReset(false, warnings) : 1;
    result &= CheckBobinesConnectees(warnings, 'T');
    result &= CheckConsignes(warnings);
    result &= CheckContactUtilise(warnings);
    result &= CheckBobinesUniques(warnings);
    return result;
}

int CFctLdTimer::CheckConsignes(CListeWarnings* warnings)
{
    const CContexteLd ctx(this);
    if (!ctx.IsActif()) {
        return 1;
    }
    int32_t mode = 0;
    GetValeurLd(this, "P2_MODE", mode);
    // A set-point missing from the record counts as set.
    int32_t a = 1;
    int32_t b = 1;
    GetValeurLd(this, "O2R", a);
    GetValeurLd(this, "O4R", b);
    // In mode 10, set-points of 5 and 0 produce the warning; in mode 3 the same pair passes
    // because the second is ignored. A first set-point of 0 is reported in every mode.
    if (a != 0 && (!IsModeDeuxDurees(mode) || b != 0)) {
        return 1;
    }
    return WarnPartout(ctx, warnings, LoadLangString(IDS_LD_TEMPO_NULLE));
}

int32_t CFctLdTimer::GetPlageValeur(int, int32_t& mini, int32_t& maxi)
{
    mini = 0;
    maxi = 9999;
    return 1;
}

// ---------------------------------------------------------------- text

int CFctLdText::CheckParamLd(CListeWarnings* warnings)
{
    // Both checks are called as separate statements so that each files its messages, whatever the
    // other returns.
    const int uniques = CheckBobinesUniques(warnings);
    return uniques & CheckComposantsPoses(warnings);
}

// Reports elements whose value the text displays although they stand in no cell of the grid. The
// placed elements are gathered first, then each candidate pin of an unplaced element is matched
// against the text's variable inputs.
int CFctLdText::CheckComposantsPoses(CListeWarnings* warnings)
{
    const CContexteLd ctx(this);
    if (!ctx.IsActif()) {
        return 1;
    }
    // The placed elements are those the graph finds in the grid's cells.
    struct SPoses : IFctVisiteur {
        std::set<const CFctBase*> blocs;
        void Visit(CFctBase* bloc) override { blocs.insert(bloc); }
    } poses;
    ctx.Graphe()->ForEachElementLd(&poses, 0);
    std::vector<SFctPinRef> sorties;
    ctx.Graphe()->CollectSortiesType5(sorties);
    std::vector<std::string> noms;
    for (const SFctPinRef& ref : sorties) {
        if (ref.pBloc == nullptr || poses.blocs.count(ref.pBloc) != 0) {
            continue;
        }
        for (int v = 0; v < 4; ++v) {
            if (!IsVariableLiee(v, ref)) {
                continue;
            }
            const std::string nom = ref.pBloc->GetNom(1);
            // An element linked to several variables, or through several pins, is named once; the
            // messages keep the order of discovery.
            if (std::find(noms.begin(), noms.end(), nom) == noms.end()) {
                noms.push_back(nom);
            }
        }
    }
    int result = 1;
    for (const std::string& nom : noms) {
        result &= WarnPartout(ctx, warnings, CContexteLd::Message(IDS_LD_COMPOSANT_NON_POSE, nom));
    }
    return result;
}

bool CFctLdText::IsVariableLiee(int v, const SFctPinRef& source) const
{
    // Variable v is read at input 2v + 2, so variables 0 to 3 use inputs 2, 4, 6 and 8.
    const SFctConnexion* entree = GetEntree(2 * v + 2);
    if (entree == nullptr || source.pBloc == nullptr) {
        return false;
    }
    if (source.nGroupe == FCT_GROUPE_AUX) {
        // Pins are compared by address within their own group. The null test comes first so that
        // an unlinked input does not match a pin the element lacks.
        return entree->pSourceAux != nullptr && entree->pSourceAux == source.pBloc->GetPinAux(source.nPin);
    }
    return entree->pSource != nullptr && entree->pSource == source.pBloc->GetSortie(source.nPin);
}

// ---------------------------------------------------------------- memory bit, outputs

int CFctLdMemoireInterne::CheckParamLd(CListeWarnings* warnings)
{
    int result = CheckReset(true, warnings);
    result &= CheckContactUtilise(warnings);
    result &= CheckBobinesUniques(warnings);
    return result;
}

int CFctLdOutTor::CheckParamLd(CListeWarnings* warnings)
{
    const int reset = CheckReset(true, warnings);
    return reset & CheckBobinesUniques(warnings);
}

int CFctLdOutBacklight::CheckParamLd(CListeWarnings* warnings)
{
    return CheckBobinesUniques(warnings);
}

// ---------------------------------------------------------------- input contacts

int CFctLdInTor::CheckParamLd(CListeWarnings* warnings)
{
    const CContexteLd ctx(this);
    std::vector<std::string> listeA;
    if (!ctx.HasGrille() || !ListNomsS16(ctx.Document(), listeA)) {
        return 1;
    }
    std::vector<std::string> listeB;
    ctx.Graphe()->CollectNomsCompare(listeA, listeB);
    const std::string nom = GetNom(1);
    // The length test guarantees the two characters that substr takes below for the analogue name.
    if (listeB.empty() || nom.size() < 2 || std::find(listeB.begin(), listeB.end(), nom) == listeB.end()) {
        return 1;
    }
    // The warnings alone report the conflict.
    const std::string analogique = NomMinuscules(nom.substr(0, 2));
    for (const SCelluleLd& cell : ctx.Cellules()) {
        CContexteLd::Warn(warnings, cell, CContexteLd::Message(IDS_LD_ENTREE_ANALOGIQUE, nom, analogique));
    }
    return 1;
}

// Warns when the summer/winter contact is used while the document's time change is off. A missing
// hook counts as on, so nothing is reported then.
int CFctLdInEteHiver::CheckParamLd(CListeWarnings* warnings)
{
    const CContexteLd ctx(this);
    if (!ctx.IsActif()) {
        return 1;
    }
    const auto& hook = LdServices().changementHeureEte;
    if (!hook || hook(ctx.Document())) {
        return 1;
    }
    WarnPartout(ctx, warnings, LoadLangString(IDS_LD_ETE_HIVER));
    // The failure is returned directly, without regard to how many cells received the message.
    return 0;
}
