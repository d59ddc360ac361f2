/*
 * Stores the events of a clock block in its parameter words and converts them to and from one
 * record per channel, and into text and warnings. Word 1 counts the dated events, which follow in
 * groups of six words; then come the weekly count and groups of five. Readers need the dated count
 * before they can find anything weekly. Entries past the three fixed words are made and dropped
 * here, so SetNbPlages has to run before events are written.
 */
#include <algorithm>
#include <array>
#include <cstdio>

#include "LdChecksDetail.h"
#include "core/LangString.h"
#include "ladder/FctLdElements.h"

#include "blocks/FctPlages.h"

#include <vector>
#include "ladder/LdServices.h"
#include "platform/Text.h"

namespace {

// Word 0 and the two counts. The total is 3 + 6 * dated + 5 * weekly, so one dated and two weekly
// events take 19 words.
constexpr int kMotsFixes = 3;

// Channel and day texts are reached by adding an offset, so four ids from IDS_LD_CANAL_A and seven
// from IDS_LD_LUNDI have to stay consecutive.
enum : uint32_t {
    IDS_LD_HEBDOMADAIRE = 36172,
    IDS_LD_CANAL_A = 36276,
    IDS_LD_LUNDI = 38111,
    IDS_LD_ON = 38119,
    IDS_LD_OFF = 38120,
    IDS_LD_HORLOGE = 40002,
    IDS_LD_UNDO_PARAMETRES = 39021,
};

// "P1" ... "P2048": the names of the entries the clock makes itself.
const char* NomEntree(int i)
{
    // Entries keep only a pointer to their name, so the names live in a static table built once on
    // first use.
    static const auto noms = [] {
        std::array<std::array<char, 8>, FCT_NB_PARAMS> t{};
        for (int k = 0; k < FCT_NB_PARAMS; ++k) {
            std::snprintf(t[k].data(), t[k].size(), "P%d", k + 1);
        }
        return t;
    }();
    return noms[i].data();
}

// Channel and ON/OFF texts of an event; none for a code past channel D.
std::string TexteEvenement(uint32_t code)
{
    // The low six bits hold twice the channel number plus 1 for OFF: code 131 gives 3, the second
    // channel, OFF. Four channels end at 7.
    if ((code & 63) > 7) {
        return {};
    }
    return LoadLangString(IDS_LD_CANAL_A + (code & 63) / 2) + ", " +
           LoadLangString((code & 1) ? IDS_LD_OFF : IDS_LD_ON) + ", ";
}

} // namespace

CFctLdHorloge::CFctLdHorloge()
{
    SetFamille('H', 'h', {}, 445, 447);
}

CFctLdHorloge::~CFctLdHorloge()
{
    // Drops the entries made by SetNbPlages before the base destructors run.
    ResetParams();
}

void CFctLdHorloge::InitData()
{
    CFctStandardLD<155>::InitData();
    InitPlages();
}

// Sizes the block for a dated and b weekly events. Negative counts are taken as 0 and the total
// stops at FCT_NB_PARAMS. Entries that already have a value are kept with their contents; only
// missing ones are made.
void CFctLdHorloge::SetNbPlages(int a, int b)
{
    SFctData* data = GetData();
    if (data == nullptr) {
        return;
    }
    const int count = std::clamp(kMotsFixes + 6 * std::max(a, 0) + 5 * std::max(b, 0), 0, FCT_NB_PARAMS);
    data->nMots = static_cast<uint16_t>(count);
    if (count < 4) {
        return;
    }
    for (int i = kMotsFixes; i < count; ++i) {
        SFctParam& param = data->params.Slot(static_cast<size_t>(i));
        if (param.pValeur) {
            continue;
        }
        param.pCle = NomEntree(i);
        param.nType = 7;
        param.pValeur = std::make_unique<SFctValeur>();
        param.pValeur->mot[2] = FCT_ETAT_INITIAL;
    }
}

void CFctLdHorloge::ResetParams()
{
    SFctData* data = GetData();
    if (data == nullptr) {
        return;
    }
    for (size_t i = kMotsFixes; i < data->params.size(); ++i) {
        SFctParam& param = data->params.Slot(i);
        param.pCle = nullptr;
        param.pValeur.reset();
    }
    data->nMots = kMotsFixes;
}

// An index out of range reads as 0 and sets bit 0 of erreur, which is never cleared here, so one
// variable can gather the errors of many reads.
uint16_t CFctLdHorloge::GetMot(int i, uint8_t& erreur) const
{
    if (i < 0 || i >= GetNbParamMots()) {
        erreur |= 1;
        return 0;
    }
    return static_cast<uint16_t>(GetParamMot(i));
}

void CFctLdHorloge::InitPlages()
{
    // Emptying first makes SetNbPlages create fresh entries; it would otherwise keep old values.
    ResetParams();
    SetNbPlages(0, 8);
    SetParamMot(1, 0);
    SetParamMot(2, 8);
    for (int j = 0; j < 8; ++j) {
        const int o = 3 + 5 * j;
        // Weekly ON and OFF events alternate, a pair per channel: j = 2 gives 194 (128 + 64 + 2)
        // and j = 3 gives 131 (128 + 3), both for the second channel. The day mask stays 0, so no
        // day is chosen.
        SetParamMot(o, static_cast<uint32_t>((j % 2 == 0 ? 192 : 128) + j));
        SetParamMot(o + 1, 31);
        SetParamMot(o + 2, 0);
        SetParamMot(o + 3, 0);
        SetParamMot(o + 4, 0);
    }
}

namespace {

// Event codes: + 64 for an ON event, + 128 for a weekly one.
constexpr uint8_t kHebdoHorloge = 128;
constexpr uint8_t kOnHorloge = 64;

} // namespace

// Makes an ON and an OFF event from each channel record. canaux must hold NB_CANAUX_HORLOGE
// records, and the codes are formed by addition, so nCanal must come in without the ON and OFF
// bits: 130 gives 194 and 131.
void CFctLdHorloge::SetPlages(CFctBase& horloge, const SCanalHorloge* canaux)
{
    std::vector<SEvenementPlage> evenements;
    for (int c = 0; c < NB_CANAUX_HORLOGE; ++c) {
        const SCanalHorloge& canal = canaux[c];
        SEvenementPlage on;
        on.bPeriodique = (canal.nCanal & kHebdoHorloge) != 0;
        on.nCode = static_cast<uint8_t>(canal.nCanal + kOnHorloge);
        on.nHeure = canal.nHeureOn;
        on.nMinute = canal.nMinuteOn;
        SEvenementPlage off = on;
        off.nCode = static_cast<uint8_t>(canal.nCanal + 1);
        off.nHeure = canal.nHeureOff;
        off.nMinute = canal.nMinuteOff;
        if (on.bPeriodique) {
            // Bit d stands for day d, so days 0 and 4 give 1 + 16 = 17.
            uint8_t masque = 0;
            for (int d = 0; d < 7; ++d)
                masque |= canal.jours[d] != 0 ? uint8_t(1u << d) : 0;
            on.nSemaines = off.nSemaines = 31;
            on.nJours = off.nJours = masque;
        } else {
            on.nMois = canal.nMoisOn;
            on.nJour = canal.nJourOn;
            off.nMois = canal.nMoisOff;
            off.nJour = canal.nJourOff;
        }
        evenements.push_back(on);
        evenements.push_back(off);
    }
    EcritPlages(horloge, evenements);
}

void CFctLdHorloge::GetPlages(SCanalHorloge* table, int count) const
{
    if (table == nullptr || count <= 0) {
        return;
    }
    for (int k = 0; k < count; ++k) {
        table[k] = SCanalHorloge{};
        // Even a channel without events comes back with its own code: 0, 2, 4 and so on.
        table[k].nCanal = static_cast<uint8_t>(2 * k);
    }
    uint8_t erreur = 0;
    const int a = GetMot(1, erreur);
    // A channel past the caller's table (a damaged program) is skipped.
    auto canal = [&](uint16_t code) -> SCanalHorloge* {
        const int k = (code & 63) >> 1;
        return k < count ? &table[k] : nullptr;
    };
    // One event into its channel record: ON or OFF by bit 0 of the code.
    auto poser = [](SCanalHorloge& rec, uint16_t code, uint16_t jour, uint16_t mois, uint16_t heure, uint16_t minute) {
        const bool off = (code & 1) != 0;
        // Both events of a pair lead to the same code, 194 - 64 and 131 - 1 giving 130, the form
        // SetPlages takes.
        rec.nCanal = static_cast<uint8_t>(off ? code - 1 : code - 64);
        (off ? rec.bOff : rec.bOn) = 1;
        (off ? rec.nJourOff : rec.nJourOn) = static_cast<uint8_t>(jour);
        (off ? rec.nMoisOff : rec.nMoisOn) = static_cast<uint8_t>(mois);
        (off ? rec.nHeureOff : rec.nHeureOn) = static_cast<uint8_t>(heure);
        (off ? rec.nMinuteOff : rec.nMinuteOn) = static_cast<uint8_t>(minute);
    };
    for (int i = 0; i < a; ++i) {
        const int o = 2 + 6 * i;
        const uint16_t code = GetMot(o, erreur);
        if (SCanalHorloge* rec = canal(code)) {
            poser(*rec, code, GetMot(o + 3, erreur), GetMot(o + 2, erreur), GetMot(o + 4, erreur),
                  GetMot(o + 5, erreur));
        }
    }
    // The weekly count sits right after the dated events: word 2 without any, word 8 with one.
    const int b = GetMot(2 + 6 * a, erreur);
    for (int j = 0; j < b; ++j) {
        const int o = 3 + 6 * a + 5 * j;
        const uint16_t code = GetMot(o, erreur);
        SCanalHorloge* rec = canal(code);
        if (rec == nullptr) {
            continue;
        }
        // A weekly event leaves the dates as they are.
        const bool off = (code & 1) != 0;
        poser(*rec, code, off ? rec->nJourOff : rec->nJourOn, off ? rec->nMoisOff : rec->nMoisOn,
              GetMot(o + 3, erreur), GetMot(o + 4, erreur));
        const uint16_t masque = GetMot(o + 2, erreur);
        // Days are only added, so a channel ends up with the days of its ON and OFF events
        // together.
        for (int d = 0; d < 7; ++d) {
            if (masque & (1u << d)) {
                rec->jours[d] = 1;
            }
        }
    }
}

std::string CFctLdHorloge::GetTexteParam()
{
    std::string texte;
    uint8_t erreur = 0;
    const int a = GetMot(1, erreur);
    for (int i = 0; i < a; ++i) {
        const int o = 2 + 6 * i;
        texte += TexteEvenement(GetMot(o, erreur));
        // Day and month are stored the other way round, month first, hence o + 3 before o + 2.
        texte += platform::Format("%d/%d, %02d:%02d.\n", GetMot(o + 3, erreur), GetMot(o + 2, erreur),
                                  GetMot(o + 4, erreur), GetMot(o + 5, erreur));
    }
    texte += LoadLangString(IDS_LD_HEBDOMADAIRE) + " :\n";
    const int b = GetMot(2 + 6 * a, erreur);
    for (int j = 0; j < b; ++j) {
        const int o = 3 + 6 * a + 5 * j;
        texte += TexteEvenement(GetMot(o, erreur));
        const uint16_t masque = GetMot(o + 2, erreur);
        for (int d = 0; d < 7; ++d) {
            if (masque & (1u << d)) {
                texte += LoadLangString(IDS_LD_LUNDI + static_cast<uint32_t>(d)) + " ";
            }
        }
        texte += platform::Format(", %02d:%02d.\n", GetMot(o + 3, erreur), GetMot(o + 4, erreur));
    }
    return texte;
}

std::string CFctLdHorloge::GetTexteColonne(int colonne)
{
    return colonne == 1 ? LoadLangString(IDS_LD_HORLOGE) : TexteColonneLd(this, colonne);
}

int CFctLdHorloge::CheckParamLd(CListeWarnings* warnings)
{
    // The answer is whether the program switches the clock off somewhere
    // in a cell: a clock shown in no cell answers 0. The program check
    // visits only the elements shown in cells, so it is not refused for it.
    const CContexteLd ctx(this);
    if (!ctx.HasGrille()) {
        return 1;
    }
    uint8_t erreur = 0;
    const int a = GetMot(1, erreur);
    const int b = GetMot(2 + 6 * a, erreur);
    bool on = false;
    bool off = false;
    for (const SCelluleLd& cell : ctx.Cellules()) {
        for (int i = 0; i < a; ++i) {
            ((GetMot(2 + 6 * i, erreur) & 1) ? off : on) = true;
        }
        for (int j = 0; j < b; ++j) {
            ((GetMot(3 + 6 * a + 5 * j, erreur) & 1) ? off : on) = true;
        }
        // Warns when the clock has ON events but no OFF event, so nothing ever switches it off.
        if (!off && on) {
            CContexteLd::Warn(warnings, cell, LoadLangString(IDS_LD_HORLOGE_TOUJOURS_ACTIVE));
        }
        // Word 2 is the weekly count only because word 1 was found to be 0 first; with dated
        // events it would be an event code.
        if (GetMot(1, erreur) == 0 && GetMot(2, erreur) == 0) {
            CContexteLd::Warn(warnings, cell, LoadLangString(IDS_LD_HORLOGE_NON_PROGRAMMEE));
            off = false;
        }
    }
    return off ? 1 : 0;
}

void CFctLdHorloge::ApplyParams(FCTMET_DES_PARAM& record, SPagesParam& pages)
{
    IFctDocument* document = GetActiveFctDocument();
    if (document == nullptr) {
        return;
    }
    bool modifie = false;
    for (int k = 0; k < pages.nPages && k < 5; ++k) {
        auto* page = dynamic_cast<IFctParamLdHorloge*>(pages.pages[k]);
        if (page != nullptr && page->IsModified()) {
            // The undo state is saved before the page writes its values, so that undoing brings
            // back the old ones; the step is closed once, after the last page.
            document->SaveUndo(IDS_LD_UNDO_PARAMETRES, 0);
            page->StoreParams(record);
            modifie = true;
        }
    }
    if (modifie) {
        document->EndUndoStep(0);
    }
}
