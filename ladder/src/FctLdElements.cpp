/*
 * Sets up the ladder element blocks: their constructors declare the family letters and
 * sub-elements and, for some, a table that turns a pin into a mnemonic. RegisterBlocsLd ties the
 * type numbers to the classes, so it has to run before the graph can create these blocks by
 * number. Parameter pages come from a hook in the ladder services; the counter and the timer use
 * them to edit values while the program runs. The text block also rebuilds the links of its inputs
 * when it is stored outside a file.
 */
#include "ladder/FctLdElements.h"

#include <iterator>

#include "blocks/FctGraphe.h"
#include "blocks/FctServices.h"
#include "core/BaseBuffer.h"
#include "ladder/FctLdDispatcher.h"
#include "ladder/LdServices.h"

namespace {

// The marker byte of the module's screen character set in the mnemonics.
#define LD_MARQUE "\xC4"

constexpr SMnemoniqueLd kMnemoCompare[] = {
    {2, "A_ X1=A_1V", 14},
    {3, "A_ X2=A_2V", 14},
    {4, "A_ H=A_HV", 14},
    {5, "A_ R=A_RV", 15},
};
// The marker is a separate literal because a hex escape takes in every hex digit that follows:
// written as one string, the C after \xC4 would become part of the escape.
constexpr SMnemoniqueLd kMnemoCounter[] = {
    {2, "C_ P=" LD_MARQUE "C_" LD_MARQUE "P", 8},
    {3, "C_ C=" LD_MARQUE "C_" LD_MARQUE "C", 9},
};
constexpr SMnemoniqueLd kMnemoTimer[] = {
    {2, "T_ PA=T_" LD_MARQUE "PAUUU", 4},
    {3, "T_ CA=T_" LD_MARQUE "CAUUU", 6},
    {4, "T_ PB=T_" LD_MARQUE "PBUUU", 5},
    {5, "T_ CB=T_" LD_MARQUE "CBUUU", 7},
};
constexpr SMnemoniqueLd kMnemoCompareCount[] = {
    {2, "V_ OX=" LD_MARQUE "V_" LD_MARQUE "OX", 10},
    {3, "V_ OY=" LD_MARQUE "V_" LD_MARQUE "OY", 11},
};
constexpr SMnemoniqueLd kMnemoHSCounter[] = {
    {2, "K_ P=" LD_MARQUE "K_" LD_MARQUE "P" LD_MARQUE, 12},
    {3, "K_ C=" LD_MARQUE "K_" LD_MARQUE "C" LD_MARQUE, 13},
    {4, "K_ T=" LD_MARQUE "K_" LD_MARQUE "T", 16},
};

#undef LD_MARQUE

template <uint16_t N, typename Classe>
void Register()
{
    // The lambda captures nothing; type number and class are fixed by the template arguments. Each
    // call creates a new object.
    CFctGraphe::RegisterBloc(N, [] { return static_cast<CFctBase*>(new Classe()); });
}

} // namespace

// Looks up pin k and puts the second character of nom in place of each underscore: the timer table
// with k = 2 and "T1" gives a text starting "T1 PA=T1" and returns 4. An unlisted pin gives "?"
// and 0; a name shorter than two characters leaves the underscores.
int ConvertMnemoniqueLd(const SMnemoniqueLd* table, int count, int k, const std::string& nom, std::string& texte)
{
    texte = "?";
    int code = 0;
    for (int i = 0; table != nullptr && i < count; ++i) {
        if (table[i].nPin == k) {
            texte = table[i].pszMotif;
            code = table[i].nCode;
            break;
        }
    }
    if (nom.size() >= 2) {
        for (char& ch : texte) {
            if (ch == '_') {
                ch = nom[1];
            }
        }
    }
    return code;
}

// Answers null for a null block as well as for one that has no ladder family.
const SEnregistrementLd* FindFamilleLd(const CFctBase* bloc)
{
    const auto* famille = dynamic_cast<const IFctFamilleLd*>(bloc);
    return famille != nullptr ? &famille->GetFamilleLd() : nullptr;
}

// ---------------------------------------------------------------- classes

CFctLdCompare::CFctLdCompare()
{
    SetFamille('A', 'a', {}, 439, 441);
    // The table has static storage, so the pointer stays good after the constructor ends.
    s_pTable = kMnemoCompare;
    s_nTable = static_cast<int>(std::size(kMnemoCompare));
}

CFctLdCounter::CFctLdCounter()
{
    SetFamille('C', 'c', {'C', 'D', 'R'}, 433, 435);
    s_pTable = kMnemoCounter;
    s_nTable = static_cast<int>(std::size(kMnemoCounter));
}

CFctLdTimer::CFctLdTimer()
{
    SetFamille('T', 't', {'T', 'R'}, 436, 438);
    s_pTable = kMnemoTimer;
    s_nTable = static_cast<int>(std::size(kMnemoTimer));
}

namespace {

// The value page of a dialog id in the block's value sheet, while the
// program runs (simulation or monitoring).
void EditerValeurs(CFctBase& bloc, int dialogue)
{
    const int mode = bloc.GetMode();
    if (mode != FCT_MODE_SIMULATION && mode != FCT_MODE_SUPERVISION)
        return;
    std::unique_ptr<IFctParamPage> page = CreePageLd(dialogue, &bloc, true);
    if (!page)
        return;
    SPagesParam pages;
    // The sheet gets a bare pointer; page keeps ownership and has to outlive the EditValeurSheet
    // call.
    pages.pages[0] = page.get();
    pages.nPages = 1;
    bloc.EditValeurSheet(pages, bloc.GetNom(1));
}

constexpr int kPageValeurCompteur = 2051;
constexpr int kPageValeurTempo = 2050;

} // namespace

void CFctLdCounter::EditValeur()
{
    EditerValeurs(*this, kPageValeurCompteur);
}

void CFctLdTimer::EditValeur()
{
    EditerValeurs(*this, kPageValeurTempo);
}

CFctLdText::CFctLdText()
{
    SetFamille('X', 0, {'T', 'R'}, 442, 444);
}

CFctLdMemoireInterne::CFctLdMemoireInterne()
{
    SetFamille('M', 'm', {LD_BOBINE_ETAT, LD_BOBINE_FRONT, 'S', 'R'}, 448, 450);
}

CFctLdCompareCount::CFctLdCompareCount()
{
    SetFamille('V', 'v', {}, 1050, 1051);
    s_pTable = kMnemoCompareCount;
    s_nTable = static_cast<int>(std::size(kMnemoCompareCount));
}

CFctLdInTor::CFctLdInTor()
{
    SetFamille('I', 'i', {}, 429, 426);
}

CFctLdInBtZ::CFctLdInBtZ()
{
    SetFamille('Z', 'z', {}, 451, 453);
}

CFctLdOutTor::CFctLdOutTor()
{
    SetFamille('Q', 'q', {LD_BOBINE_ETAT, LD_BOBINE_FRONT, 'S', 'R'}, 430, 432);
}

CFctLdOutBacklight::CFctLdOutBacklight()
{
    SetFamille('L', 0, {'T'}, 454, 456);
}

CFctLdInEteHiver::CFctLdInEteHiver()
{
    SetFamille('W', 'w', {}, 457, 459);
}

CFctLdHSCounter::CFctLdHSCounter()
{
    SetFamille('K', 'k', {'T', 'R'}, 504, 506);
    s_pTable = kMnemoHSCounter;
    s_nTable = static_cast<int>(std::size(kMnemoHSCounter));
}

// ---------------------------------------------------------------- factory

void RegisterBlocsLd()
{
    // The numbers have to agree with the template arguments of the classes: the text block works
    // through CFctStandardLD<154> and the clock through CFctStandardLD<155>.
    Register<151, CFctLdCompare>();
    Register<152, CFctLdCounter>();
    Register<153, CFctLdTimer>();
    Register<154, CFctLdText>();
    Register<155, CFctLdHorloge>();
    Register<156, CFctLdMemoireInterne>();
    Register<157, CFctLdCompareCount>();
    Register<LD_TYPE_DISPATCHER, CFctLdDispatcher>();
    Register<161, CFctLdInTor>();
    Register<162, CFctLdInBtZ>();
    Register<166, CFctLdOutTor>();
    Register<167, CFctLdOutBacklight>();
    Register<168, CFctLdInEteHiver>();
    Register<173, CFctLdHSCounter>();
    FctServices().convertLienTexteAncien = ConvertLienTexteAncien;
}

// A null result is normal: dialog 0, no hook installed, or a hook that makes no page. The page is
// attached to the block only when liee is true.
std::unique_ptr<IFctParamPage> CreePageLd(int dialogue, CFctBase* bloc, bool liee)
{
    const auto& hook = LdServices().creePage;
    if (dialogue == 0 || !hook) {
        return nullptr;
    }
    std::unique_ptr<IFctParamPage> page = hook(dialogue, bloc);
    if (page && liee) {
        page->SetFct(bloc);
    }
    return page;
}

CFctLdText::~CFctLdText()
{
    // Runs while the data and descriptor can still be reached, ahead of the base destructors; the
    // qualified call takes the base class's count, not an override's.
    if (SFctData* data = GetData(); data != nullptr && GetDescriptor() != nullptr) {
        data->nMots = CFctBase::GetNbParams();
    }
}

bool CFctLdText::Serialize(CBaseBuffer& ar)
{
    CFctStandardLD<154>::Serialize(ar);
    if (ar.IsStoring() && ar.GetMedium() != MEDIUM_FICHIER) {
        // Comes after the base class has stored the block, and is left out for files and for
        // loading.
        BuildLiensEntrees();
    }
    return true;
}

void CFctLdText::BuildLiensEntrees()
{
    CFctGraphe* graphe = GetGraphe();
    // Covers inputs 2 to 9; an input that does not exist is skipped, and without a graph the loop
    // never starts.
    for (int i = 2; graphe != nullptr && i <= 9; ++i) {
        if (const SFctConnexion* entree = GetEntree(i)) {
            graphe->BuildLiens(entree);
        }
    }
}
