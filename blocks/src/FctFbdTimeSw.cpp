// The FBD time switch: its program words, event lists and texts.
#include "blocks/FctFbdTimeSw.h"

#include <array>
#include <ctime>

#include "blocks/FctParamBox.h"
#include "blocks/FctPagesBlocs.h"
#include "core/LangString.h"
#include "platform/Text.h"

namespace {

// The entries below this index are fixed: FctResetPlages keeps them, and FctSetNbPlagesNommees
// names entries from here on.
constexpr int kPremierePlage = 3;
constexpr uint32_t kUndoParametres = 39021;

// Stable names of the program entries: "P4" for entry 3, and so on.
const char* NomPlage(int i)
{
    // Built once and kept until the program ends, since the parameters store the returned pointers
    // as their keys. The index is not checked: it must lie between 0 and FCT_NB_PARAMS - 1.
    static const auto noms = [] {
        std::array<std::string, FCT_NB_PARAMS> n;
        for (int k = 0; k < FCT_NB_PARAMS; ++k) {
            n[k] = "P" + std::to_string(k + 1);
        }
        return n;
    }();
    return noms[i].c_str();
}

uint8_t Octet(uint32_t mot)
{
    return static_cast<uint8_t>(mot & 0xFF);
}

// Joins the texts of the set bits with commas, lowest bit first. Mask 21 over 5 bits, with b + 1
// as the text, gives "1,3,5"; bits from nombre up are ignored and an empty mask gives an empty
// text.
std::string Joindre(uint8_t masque, int nombre, auto&& texte)
{
    std::string resultat;
    for (int b = 0; b < nombre; ++b) {
        if (masque & (1u << b)) {
            if (!resultat.empty()) {
                resultat += ',';
            }
            resultat += texte(b);
        }
    }
    return resultat;
}

} // namespace

void FctDateDuJour(int& annee, int& mois, int& jour)
{
    const std::time_t maintenant = std::time(nullptr);
    std::tm t{};
    localtime_r(&maintenant, &t);
    // tm_year counts from 1900 and tm_mon from 0.
    annee = t.tm_year + 1900;
    mois = t.tm_mon + 1;
    jour = t.tm_mday;
}

// A new event falls on today's date and recurs weekly: 31 sets the bits of the five weeks and 127
// those of the seven days.
void InitTimeSwTaquet(CIhmParamFbdTimeSwTaquet& taquet)
{
    int annee = 0;
    int mois = 0;
    int jour = 0;
    FctDateDuJour(annee, mois, jour);
    taquet = CIhmParamFbdTimeSwTaquet{};
    // Only two digits are kept, so 2031 is stored as 31; GetTexteColonne adds 2000 back.
    taquet.nAnnee = static_cast<uint8_t>(annee % 100);
    taquet.nMois = static_cast<uint8_t>(mois);
    taquet.nJour = static_cast<uint8_t>(jour);
    taquet.nSemaines = 31;
    taquet.nJoursSemaine = 127;
    taquet.nGenre = FCT_TAQUET_PERIODIQUE;
    taquet.bPeriodique = 1;
    taquet.nEtat = 1;
}

void FctSetNbPlagesNommees(CFctBase* bloc, int p, int q)
{
    SFctData* data = bloc != nullptr ? bloc->GetData() : nullptr;
    if (data == nullptr) {
        return;
    }
    // The qualified call runs the base version whatever the block's class overrides. nMots is read
    // after it, so that the loop sees the new count.
    bloc->CFctBase::SetNbPlages(p, q);
    for (int i = kPremierePlage; i < data->nMots; ++i) {
        // Entries that already have a key keep both their key and their type.
        if (data->params[i].pCle == nullptr) {
            SFctParam& param = data->params.Slot(static_cast<size_t>(i));
            param.pCle = NomPlage(i);
            param.nType = TYPE_DONNEE_U8;
        }
    }
}

void FctResetPlages(CFctBase* bloc)
{
    SFctData* data = bloc != nullptr ? bloc->GetData() : nullptr;
    if (data == nullptr) {
        return;
    }
    data->params.Tronquer(kPremierePlage);
    // The count is only ever lowered: 20 words become 3, but 2 stay 2.
    data->nMots = static_cast<uint16_t>(std::min<int>(data->nMots, kPremierePlage));
}

// ---------------------------------------------------------------- block

CFctFbdTimeSw::CFctFbdTimeSw()
{
    SetBitmaps(184, {184, 184, 184, 184, 184}, {184, 184, 184, 184, 184});
}

CFctFbdTimeSw::~CFctFbdTimeSw()
{
    // Done in the destructor's body because the base part, which gives access to the data, still
    // exists there.
    FctResetPlages(this);
}

// Gives a default event with this number, owned by the caller, or null when the number is outside
// 0 to FCT_TAQUET_NUMERO_MAX.
std::unique_ptr<CIhmParamFbdTimeSwTaquet> CFctFbdTimeSw::NewTaquet(int numero)
{
    if (numero < 0 || numero > FCT_TAQUET_NUMERO_MAX) {
        return nullptr;
    }
    auto taquet = std::make_unique<CIhmParamFbdTimeSwTaquet>();
    InitTimeSwTaquet(*taquet);
    taquet->nNumero = static_cast<uint8_t>(numero);
    taquet->bPeriodique = 1;
    taquet->nGenre = FCT_TAQUET_PERIODIQUE;
    return taquet;
}

void CFctFbdTimeSw::InsertTaquet(std::unique_ptr<CIhmParamFbdTimeSwTaquet> taquet, CFctTaquets& liste)
{
    if (!taquet) {
        return;
    }
    auto it = liste.begin();
    // Keeps the list sorted by number. An event goes after those of equal number, so insertion
    // order is kept among them, and GetTaquets thus lists dated events before weekly ones. The
    // list takes ownership.
    while (it != liste.end() && (*it)->nNumero <= taquet->nNumero) {
        ++it;
    }
    liste.insert(it, std::move(taquet));
}

// Decodes the program words: word 1 counts the dated events, which take 6 words apiece from word
// 2; then comes the count of weekly events, which take 5 words apiece. With 2 dated events, these
// start at words 2 and 8, the weekly count is word 14 and the first weekly event starts at word
// 15. Events are added to liste, which is not emptied first.
void CFctFbdTimeSw::GetTaquets(CFctTaquets& liste) const
{
    // Counts come from files: only events whose words are all in use are read.
    const long long mots = GetNbParamMots();
    // Indexes are 64 bits wide because a count read from a file, multiplied by 6, could overflow
    // an int; the bound is tested before the index is narrowed.
    auto mot = [this](long long i) { return GetParamMot(static_cast<int>(i)); };
    int annee = 0;
    int mois = 0;
    int jour = 0;
    FctDateDuJour(annee, mois, jour);

    const long long d = mots > 1 ? mot(1) : 0;
    for (long long k = 0; k < d && 2 + 6 * k + 5 < mots; ++k) {
        const long long b = 2 + 6 * k;
        auto taquet = NewTaquet(static_cast<int>(mot(b) & 63));
        if (!taquet) {
            continue;
        }
        taquet->nAnnee = Octet(mot(b + 1));
        taquet->nMois = Octet(mot(b + 2));
        taquet->nJour = Octet(mot(b + 3));
        taquet->nHeure = Octet(mot(b + 4));
        taquet->nMinute = Octet(mot(b + 5));
        // The first word holds the number in its low six bits and the state above: 69 is event 5
        // switching on, 5 is event 5 switching off.
        taquet->nEtat = mot(b) >= 64 ? 1 : 0;
        taquet->bPeriodique = 0;
        // Zeros tell the kind: with a year it is a single date, without one it is yearly, and
        // without a month either it is monthly. The missing fields take today's values, so that
        // the event still holds a full date.
        if (taquet->nAnnee != 0) {
            taquet->nGenre = FCT_TAQUET_DATE;
        } else {
            taquet->nAnnee = static_cast<uint8_t>(annee % 100);
            if (taquet->nMois != 0) {
                taquet->nGenre = FCT_TAQUET_ANNUEL;
            } else {
                taquet->nGenre = FCT_TAQUET_MENSUEL;
                taquet->nMois = static_cast<uint8_t>(mois);
            }
        }
        InsertTaquet(std::move(taquet), liste);
    }
    // Placed by the stored count, not by the events actually read. If that count runs past the
    // words in use, the index does too and no weekly event is read.
    const long long indexW = 2 + 6 * d;
    const long long w = indexW < mots ? mot(indexW) : 0;
    for (long long j = 0; j < w && 3 + 6 * d + 5 * j + 4 < mots; ++j) {
        const long long b = 3 + 6 * d + 5 * j;
        auto taquet = NewTaquet(static_cast<int>(mot(b) & 63));
        if (!taquet) {
            continue;
        }
        taquet->nSemaines = Octet(mot(b + 1));
        taquet->nJoursSemaine = Octet(mot(b + 2));
        taquet->nHeure = Octet(mot(b + 3));
        taquet->nMinute = Octet(mot(b + 4));
        // Weekly events use another threshold: 197 is event 5 switching on, 133 is event 5
        // switching off.
        taquet->nEtat = mot(b) >= 192 ? 1 : 0;
        taquet->bPeriodique = 1;
        taquet->nGenre = FCT_TAQUET_PERIODIQUE;
        InsertTaquet(std::move(taquet), liste);
    }
}

// Columns 0 to 4 are number, state, time, days or date, and weeks. Another column leaves texte as
// it was.
void CFctFbdTimeSw::GetTexteColonne(const CIhmParamFbdTimeSwTaquet& taquet, int colonne, std::string& texte)
{
    const bool periodique = taquet.nGenre == FCT_TAQUET_PERIODIQUE;
    switch (colonne) {
    case 0:
        texte = platform::Format("%02d", taquet.nNumero);
        break;
    case 1:
        texte = LoadLangString(taquet.nEtat != 0 ? IDS_FCT_ON : IDS_FCT_OFF);
        break;
    case 2:
        texte = platform::Format("%02d:%02d", taquet.nHeure, taquet.nMinute);
        break;
    case 3: {
        if (periodique) {
            // Bit 0 is Monday, and the day names must have consecutive identifiers from
            // IDS_FCT_LUNDI.
            texte = Joindre(taquet.nJoursSemaine, 7, [](int b) { return LoadLangString(IDS_FCT_LUNDI + b); });
            break;
        }
        // Only dates need the document, for their format; without one the cell is empty.
        const IFctDocument* document = GetActiveFctDocument();
        if (document == nullptr) {
            texte.clear();
            break;
        }
        const int annee = 2000 + taquet.nAnnee;
        switch (taquet.nGenre) {
        case FCT_TAQUET_ANNUEL: {
            // A month outside 1-12 has no name.
            const std::string mois = taquet.nMois >= 1 && taquet.nMois <= 12
                                         ? LoadLangString(IDS_FCT_MOIS + taquet.nMois)
                                         : std::string();
            texte = FormatLangArgs(IDS_FCT_TIMESW_ANNUEL, {taquet.nJour, mois});
            break;
        }
        case FCT_TAQUET_MENSUEL:
            texte = FormatLangArgs(IDS_FCT_TIMESW_MENSUEL, {taquet.nJour});
            break;
        default:
            // For 5 March 2031, format 1 gives 03.05.2031, format 2 gives 2031.03.05 and the
            // others give 05.03.2031.
            switch (document->GetFormatDate()) {
            case 1:
                texte = platform::Format("%02d.%02d.%d", taquet.nMois, taquet.nJour, annee);
                break;
            case 2:
                texte = platform::Format("%d.%02d.%02d", annee, taquet.nMois, taquet.nJour);
                break;
            default:
                texte = platform::Format("%02d.%02d.%d", taquet.nJour, taquet.nMois, annee);
                break;
            }
            break;
        }
        break;
    }
    case 4:
        texte = periodique ? Joindre(taquet.nSemaines, 5, [](int b) { return std::to_string(b + 1); })
                           : std::string("-");
        break;
    default:
        break;
    }
}

void CFctFbdTimeSw::GetTexteParam(std::string& texte)
{
    texte = platform::FormatArgs("%s\t%s\t%s\t%s\t%s\n",
                                 {LoadLangString(IDS_FCT_TIMESW_NUMERO), LoadLangString(IDS_FCT_TIMESW_PASSAGE),
                                  LoadLangString(IDS_FCT_TIMESW_HORAIRE), LoadLangString(IDS_FCT_TIMESW_JOURS),
                                  LoadLangString(IDS_FCT_TIMESW_SEMAINES)});
    CFctTaquets liste;
    GetTaquets(liste);
    for (const auto& taquet : liste) {
        // Tabs separate the cells and a line break ends the row, as in the heading, so that the
        // table has five columns throughout.
        for (int colonne = 0; colonne < 5; ++colonne) {
            std::string cellule;
            GetTexteColonne(*taquet, colonne, cellule);
            texte += cellule;
            texte += colonne < 4 ? '\t' : '\n';
        }
    }
}

void CFctFbdTimeSw::CalcRectParam(IFctDc& dc, SFctRect& rect)
{
    std::string texte;
    GetTexteParam(texte);
    // Takes the same text and options as DrawParam, so that the measured table is the one drawn.
    CalcRectTableau(dc, texte, rect, 1, false);
}

void CFctFbdTimeSw::DrawParam(IFctDc& dc, const SFctRect& rect)
{
    std::string texte;
    GetTexteParam(texte);
    DrawTableau(dc, texte, rect, 1, false);
}

void CFctFbdTimeSw::EditParam(int ligne)
{
    std::unique_ptr<IFctParamPage> editeur = CreateFctPage(IDD_FCT_TIMESW_EDITEUR);
    std::unique_ptr<IFctParamPage> resume = CreateFctPage(IDD_FCT_TIMESW_RESUME);
    auto* pageResume = dynamic_cast<IFctPageTimeSwResume*>(resume.get());
    if (pageResume != nullptr) {
        pageResume->SetFct(this);
        pageResume->SetMode(GetFctMode(GetActiveFctDocument()));
    }
    // The editor needs the summary page, so that one is created and set up first; it receives null
    // if the summary is not available.
    if (auto* pageEditeur = dynamic_cast<IFctPageTimeSwEditeur*>(editeur.get())) {
        pageEditeur->SetResume(pageResume);
    }
    SPagesParam pages;
    // Only the pages that exist are added, editor first. The sheet gets plain pointers: the pages
    // belong to this method and go when it returns.
    for (IFctParamPage* page : {editeur.get(), resume.get()}) {
        if (page != nullptr) {
            pages.pages[pages.nPages++] = page;
        }
    }
    EditParamSheet(pages, GetTitreLigne(ligne));
}

void CFctFbdTimeSw::ApplyParams(FCTMET_DES_PARAM& record, SPagesParam& pages)
{
    IFctDocument* document = GetActiveFctDocument();
    if (document == nullptr) {
        return;
    }
    bool modifie = false;
    for (int k = 0; k < pages.nPages && k < 5; ++k) {
        IFctParamPage* page = pages.pages[k];
        if (page == nullptr) {
            continue;
        }
        auto* resume = dynamic_cast<IFctPageTimeSwResume*>(page);
        // The undo state is saved once, before the modified summary page writes its events to the
        // record; saved later, it would already hold the new values. Without an active document
        // nothing is stored.
        if (resume != nullptr && !modifie && resume->IsModified()) {
            modifie = true;
            document->SaveUndo(kUndoParametres, 0);
        }
        page->StoreParams(record);
    }
    // Closes the undo step only if one was opened above.
    if (modifie) {
        document->EndUndoStep(0);
    }
}

void RegisterFctFbdTimeSw()
{
    RegisterFbdClasse<CFctFbdTimeSw>();
}
