/*
 * Edits the screen of ladder text elements: a grid of characters with value fields placed among
 * them. ChargeTexteLd turns a record into a zone for the screen control, and EcritTexteLd turns
 * the zone back. The page lists the texts of the whole graph, each with its own record;
 * ChoisitTexte stores the one shown before loading another, and OnOK hands the records to their
 * elements. An element's value is tied to field k by a link on the text's input 2k + 2, so Garde
 * and Rafraichit both sort the fields before numbering them.
 */
#include "parampages/IhmParamLdTexte.h"

#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctLien.h"
#include "blocks/FctParamExplorer.h"
#include "blocks/FctServices.h"
#include "controls/IhmCtrlEditDisplay.h"
#include "controls/IhmCtrlList.h"
#include "core/LangString.h"
#include "ladder/FctLdElements.h"
#include "ladder/LdServices.h"
#include "platform/Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kColonnes = FCT_ECRAN_COLONNES;
constexpr int kLignes = FCT_ECRAN_LIGNES;
constexpr int kCases = kColonnes * kLignes;
// Entry 0's value, then the first entry of the field triples.
constexpr uint32_t kEntete = 16;
// Entries 1 to kCases hold the characters, so the triples start right after them. Field k has its
// kind at kPremierChamp + 3k, its position in the next entry and its code in the one after.
constexpr int kPremierChamp = 1 + kCases;
constexpr uint16_t kTypeTexte = 154;
constexpr uint16_t kTypeEntree = 161;
constexpr uint16_t kTypeComparateur = 151;
// Cell side of the screen editor.
constexpr int kCote = 26;
constexpr uint32_t kCodeCalibration = 3;
// The timer's pin that holds the unit of its set points.
constexpr const char* kPinUnite = "O6R_UNITE_CONSIGNE";

// Element names and language strings are Cp1252 bytes and must pass through here before Qt shows
// them, or accented letters come out wrong.
QString Texte(const std::string& cp1252) { return QString::fromStdString(platform::Cp1252ToUtf8(cp1252)); }

// An index past the end of the record, or an entry without a key, is skipped silently, so callers
// can write the whole layout without testing each entry.
void Ecrit(FCTMET_DES_PARAM& record, int i, uint32_t valeur)
{
    if (i < FCTMET_NB_PARAMS && record.params[i].pCle != nullptr)
        record.params[i].nValeur = valeur;
}

std::string SansEt(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
    return s;
}

// Gives the low 16 bits of the parameter, or -1 if the element has none of that name. Real values
// lie between 0 and 65535, so a missing parameter matches none of the numbers that callers compare
// with.
int ParamDe(CFctBase* bloc, const char* nom)
{
    const int i = CFctParamExplorer::FindParamIndex(nom, bloc);
    return i < 0 ? -1 : static_cast<int>(bloc->GetParamMot(i) & 0xFFFF);
}

// Whether a value output of a ladder element is offered to the texts.
bool SortieOfferte(CFctBase* bloc, int pin)
{
    // The first letter of the name selects the rules, and whatever they do not mention is offered.
    // pin is the number given by GetNumeroPin, not the index within a group. For example, pins 4
    // and 5 of a "T" element are offered when P1 is 9 but not when it is 3.
    const std::string nom = bloc->GetNom(1);
    const char lettre = nom.empty() ? 0 : nom.front();
    if (lettre == 'T') {
        if (pin == 6)
            return false;
        if (pin == 4 || pin == 5) {
            const int fonction = ParamDe(bloc, "P1");
            return fonction == 9 || fonction == 10 || fonction == 11;
        }
    }
    if ((lettre == 'A' || lettre == 'V') && (pin == 2 || pin == 3))
        return false;
    if (lettre == 'A') {
        if (pin == 4)
            return ParamDe(bloc, "P1_TYPE_COMP") == 7;
        if (pin == 5)
            return ParamDe(bloc, "P2_ENTREE_ANAL_X1") == 255 || ParamDe(bloc, "P3_ENTREE_ANAL_X2") == 255;
    }
    return true;
}

// "I_=I._V" with the input's second letter, in lower case, for each "_".
std::string TexteAnalogique(const std::string& nom)
{
    std::string texte = "I_=I._V";
    // A second letter B gives "Ib=I.bV", and a name of one letter gives "I?=I.?V". The cast to
    // unsigned char is needed because tolower is undefined for negative values, which accented
    // letters can have.
    const char lettre = nom.size() > 1 ? static_cast<char>(std::tolower(static_cast<unsigned char>(nom[1]))) : '?';
    std::replace(texte.begin(), texte.end(), '_', lettre);
    return texte;
}

// Keeps the visited elements in visiting order without owning them, so that callers can loop over
// them freely and leave early.
class CCollecte final : public IFctVisiteur {
public:
    void Visit(CFctBase* bloc) override { blocs.push_back(bloc); }
    std::vector<CFctBase*> blocs;
};

// The element value linked to input 2k + 2 of a text element: its source
// pin, found among the program's value outputs.
bool SourceLiee(CFctBase* texte, int k, SFctPinRef& source)
{
    // The text can only say whether a given output is linked to it, so the outputs of the graph
    // are tried one by one and the first match is taken. On failure source is left unchanged.
    auto* ld = dynamic_cast<CFctLdText*>(texte);
    if (!ld || !texte->GetGraphe())
        return false;
    std::vector<SFctPinRef> sorties;
    texte->GetGraphe()->CollectSortiesType5(sorties);
    for (const SFctPinRef& s : sorties)
        if (ld->IsVariableLiee(k, s)) {
            source = s;
            return true;
        }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// The record and the zone

void ChargeTexteLd(const FCTMET_DES_PARAM& record, SIhmDisplayZone& zone)
{
    std::string texte;
    for (int i = 1; i <= kCases; ++i) {
        const auto c = static_cast<char>(record.params[i].nValeur & 0xFF);
        // A zero entry becomes a space, so the zone's text always has kCases characters and no
        // null among them.
        texte += c == 0 ? ' ' : c;
    }
    // Starting from a fresh zone drops the fields of the text shown before.
    zone = SIhmDisplayZone{};
    zone.SetZone(CRect(0, 0, kColonnes, kLignes), texte);
    for (int k = 0; k < SIhmDisplayZone::MAX_CHAMPS; ++k) {
        // The low seven bits are the kind, 0 meaning a free triple, and the modifiable mark is
        // kept apart from them. Free triples are skipped and the later fields close up.
        // EcritTexteLd puts the free ones last, so in its records k is also the field's rank in
        // the zone.
        const uint32_t genre = record.params[kPremierChamp + 3 * k].nValeur;
        if ((genre & 0x7F) == 0)
            continue;
        const uint32_t position = record.params[kPremierChamp + 3 * k + 1].nValeur;
        SIhmDisplayChamp champ;
        // A position is the column plus kColonnes times the row: kColonnes + 3 is column 3 of the
        // second row. The row is held to the last one, so a position that is too large still falls
        // on the screen.
        champ.x = static_cast<int32_t>(position % kColonnes);
        champ.y = static_cast<int32_t>(std::min<uint32_t>(position / kColonnes, kLignes - 1));
        // The "?" and the 1 in params[1] are provisional: Rafraichit replaces both once the
        // variables are known.
        champ.texte = "?";
        champ.params[0] = (genre & LD_TEXTE_MODIFIABLE) != 0 ? 1 : 0;
        champ.params[1] = 1;
        champ.params[LD_CHAMP_GENRE] = static_cast<int32_t>(genre & 0x7F);
        champ.params[LD_CHAMP_CODE] = static_cast<int32_t>(record.params[kPremierChamp + 3 * k + 2].nValeur);
        zone.AddChamp(champ);
    }
}

void EcritTexteLd(SIhmDisplayZone zone, FCTMET_DES_PARAM& record)
{
    // The zone was passed by value, so sorting leaves the caller's order alone. The sorted rank
    // becomes the field number k, which must agree with the one Garde uses for the links.
    zone.SortChamps();
    Ecrit(record, 0, kEntete);
    std::string texte = zone.texte;
    // A short text is filled up with spaces and a long one cut, so that the loop below can read
    // kCases characters.
    texte.resize(kCases, ' ');
    // Going through uint8_t stores é as 233; where char is signed, a direct conversion would store
    // 4294967273.
    for (int i = 0; i < kCases; ++i)
        Ecrit(record, 1 + i, static_cast<uint8_t>(texte[static_cast<size_t>(i)]));
    // Each triple is written, the unused ones as zeros, so that a field removed since the last
    // save does not come back.
    for (int k = 0; k < SIhmDisplayZone::MAX_CHAMPS; ++k) {
        const SIhmDisplayChamp* champ = k < zone.nbChamps ? zone.GetChamp(k) : nullptr;
        uint32_t genre = 0;
        uint32_t position = 0;
        uint32_t code = 0;
        if (champ) {
            genre = static_cast<uint32_t>(champ->params[LD_CHAMP_GENRE]) | (champ->IsModifiable() ? LD_TEXTE_MODIFIABLE : 0);
            position = static_cast<uint32_t>(champ->x + kColonnes * champ->y);
            code = static_cast<uint32_t>(champ->params[LD_CHAMP_CODE]);
        }
        Ecrit(record, kPremierChamp + 3 * k, genre);
        Ecrit(record, kPremierChamp + 3 * k + 1, position);
        Ecrit(record, kPremierChamp + 3 * k + 2, code);
    }
}

std::string GetFormatDateTexte(int code)
{
    // Each form has ten characters, so a date field takes up the same cells whichever format is
    // set.
    switch (code) {
    case 1: return "MM.DD.YYYY";
    case 2: return "YYYY.MM.DD";
    default: return "DD.MM.YYYY";
    }
}

static int CodeFormatDate()
{
    const IFctDocument* document = GetActiveFctDocument();
    // Without an active document the code is 2, the form with the year first.
    return document ? document->GetFormatDate() : 2;
}

// Gives the text that stands in for a field on the screen, or "?" when nothing can be found. For
// an element's value the answer depends on the link at input 2k + 2, so k must be the field's rank
// in sorted order.
std::string GetTexteVariable(const SIhmDisplayChamp& champ, int k, CFctBase* texte)
{
    switch (champ.params[LD_CHAMP_GENRE]) {
    case LD_TEXTE_HEURE: return "HH:MM";
    case LD_TEXTE_DATE: return GetFormatDateTexte(CodeFormatDate());
    case LD_TEXTE_CALIBRATION: return "CCC";
    case LD_TEXTE_VALEUR: {
        SFctPinRef source;
        auto* mnemo = SourceLiee(texte, k, source) ? dynamic_cast<IFctMnemoniqueLd*>(source.pBloc) : nullptr;
        std::string valeur = "?";
        if (mnemo)
            mnemo->ConvertMnemoniques(source.nGroupe, source.nPin, valeur);
        return valeur;
    }
    case LD_TEXTE_ANALOGIQUE: {
        std::vector<std::string> noms;
        const auto& liste = LdServices().listNomsS16;
        // Code 2 is the first name of the list and code 5 the fourth; lower codes are taken as 2.
        // The list service may be unset, so it is tested before the call.
        const size_t position = static_cast<size_t>(std::max(0, champ.params[LD_CHAMP_CODE] - 2));
        if (liste && liste(GetActiveFctDocument(), noms) && position < noms.size())
            return TexteAnalogique(noms[position]);
        return "?";
    }
    default: return "?";
    }
}

// The result tells whether the format input was linked, not whether the value was; Garde records
// it as the state of the second input. Links left from an earlier use are removed in either case,
// so calling it with utilise at false simply frees the two inputs.
bool LinkTexteVariable(int v, CFctBase* source, int pin, uint32_t kind, CFctBase* texte, bool utilise)
{
    if (!texte || v < 0 || v >= SIhmDisplayZone::MAX_CHAMPS)
        return false;
    CFctGraphe* graphe = texte->GetGraphe();
    // Each field has two inputs, the value and then its format: field 0 takes inputs 2 and 3,
    // field 1 takes 4 and 5.
    const int premiere = 2 * v + 2;
    // The inputs let go of what they showed.
    for (int entree : {premiere, premiere + 1})
        if (SFctConnexion* lien = texte->GetEntree(entree); lien && (lien->pSource || lien->pSourceAux)) {
            // The source element holds the link as well, so it is removed through the graph first;
            // clearing the input alone would leave it at the other end.
            if (graphe)
                graphe->RemoveLienPartout(lien);
            texte->SetLienEntree(entree, nullptr);
            texte->SetLienEntreeAux(entree, nullptr);
        }
    if (!utilise || !source)
        return false;
    // Both ends are looked up before either is changed, so a missing input or pin leaves no half
    // made link. The kind of link decides whether broche counts among the outputs or the auxiliary
    // pins.
    const auto lier = [&](int entree, int broche, uint32_t lien) {
        SFctConnexion* connexion = texte->GetEntree(entree);
        if (!connexion)
            return false;
        // The source keeps the link too, so that the program saves it.
        if (lien == FCT_LIEN_PIN_AUX) {
            SFctPinAuxRec* aux = source->GetPinAux(broche);
            if (!aux)
                return false;
            texte->SetLienEntreeAux(entree, aux);
            source->AddLienPinAux(broche, connexion);
            return true;
        }
        if (!source->GetSortie(broche))
            return false;
        texte->SetLienEntree(entree, source->GetSortie(broche));
        source->AddLienSortie(broche, connexion);
        return true;
    };
    lier(premiere, pin, kind);
    const std::string nom = source->GetNom(1);
    if (nom.empty() || nom.front() != 'T')
        return false;
    // A timer's value reads in the form of its unit: the format input
    // follows the unit pin, whichever of the timer's values is shown.
    for (int unite = 0; unite < source->GetNbPinsAux(); ++unite)
        if (const char* descr = source->GetPinAuxDescr(unite); descr && std::strcmp(descr, kPinUnite) == 0)
            return lier(premiere + 1, unite, FCT_LIEN_PIN_AUX);
    return false;
}

// Renders the text as the screen would show it, from the record and the links alone, without a
// page being open.
std::string BuildTexteLcd(const FCTMET_DES_PARAM& record, CFctBase* texte)
{
    SIhmDisplayZone zone;
    ChargeTexteLd(record, zone);
    for (int k = 0; k < zone.nbChamps; ++k) {
        SIhmDisplayChamp* champ = zone.GetChamp(k);
        std::string valeur = GetTexteVariable(*champ, k, texte);
        // What stands before the "=" is already on the screen as plain characters, so the field
        // gets only the rest: "Ib=I.bV" leaves "I.bV".
        if (const size_t egal = valeur.find('='); egal != std::string::npos)
            valeur.erase(0, egal + 1);
        champ->texte = valeur;
    }
    return zone.GetTexteAvecChamps(zone.rect);
}

// ---------------------------------------------------------------------------
// The page

CIhmParamLdTexte::CIhmParamLdTexte() : CIhmParamPropPage(IDD)
{
    auto* grille = new QGridLayout(this);
    grille->addWidget(Ctrl(IDC_COURANT, new QLabel), 0, 0);
    m_pBlocs = Ctrl(IDC_BLOCS, new QComboBox);
    grille->addWidget(m_pBlocs, 0, 1);
    m_pEcran = Ctrl(IDC_ECRAN, new CIhmCtrlEditDisplay(kLignes, kColonnes));
    m_pEcran->setFixedSize(kColonnes * kCote + 4, kLignes * kCote + 4);
    grille->addWidget(m_pEcran, 1, 0, 1, 3);
    m_pModification = Ctrl(IDC_MODIFICATION, new QCheckBox);
    // The box comes and goes with the selection; its row stays, so that the
    // list below never moves under the mouse.
    QSizePolicy garde = m_pModification->sizePolicy();
    garde.setRetainSizeWhenHidden(true);
    m_pModification->setSizePolicy(garde);
    grille->addWidget(m_pModification, 2, 0, 1, 3);
    m_pListe = Ctrl(IDC_VARIABLES, new CIhmCtrlList);
    m_pListe->setColumnCount(3);
    m_pListe->setMinimumHeight(160);
    // The themed list, its numbers on the panel colour; the heading clicks
    // below go to its own header.
    m_pListe->InitOwnerDraw(1);
    m_pListe->m_bFirstColumnHighlight = true;
    m_pListe->SetGridLines(true);
    m_pListe->header()->setSectionsClickable(true);
    grille->addWidget(m_pListe, 3, 0, 1, 3);
    grille->setColumnStretch(2, 1);

    // activated is sent only for a choice made by the user, so setting the current index from code
    // does not start a change of text. The item's data is the index in m_Textes.
    connect(m_pBlocs, &QComboBox::activated, this,
        [this](int index) { ChoisitTexte(m_pBlocs->itemData(index).toInt()); });
    // The row's number cannot serve as the variable: some variables have no row, and sorting moves
    // the rows. The index in m_Variables is therefore kept in the data of column 0.
    connect(m_pListe, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        PlaceVariable(item->data(0, Qt::UserRole).toInt());
    });
    connect(m_pListe->header(), &QHeaderView::sectionClicked, this, &CIhmParamLdTexte::TrierVariables);
    // clicked is not sent by setChecked, so MajModification can set the box without changing the
    // fields.
    connect(m_pModification, &QCheckBox::clicked, this, [this](bool coche) {
        m_pEcran->SetSelectionModifiable(coche);
        MajModification();
    });
    // After each click or key on the screen the box follows the fields
    // selected.
    m_pEcran->installEventFilter(this);
    m_pEcran->viewport()->installEventFilter(this);
    m_pListe->viewport()->installEventFilter(this);
}

bool CIhmParamLdTexte::eventFilter(QObject* objet, QEvent* evenement)
{
    // A row of the variables list pressed and dragged out is carried to
    // the screen, where its release places it.
    if (objet == m_pListe->viewport()
        && (evenement->type() == QEvent::MouseButtonPress || evenement->type() == QEvent::MouseMove)) {
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        const QPoint ici = souris->position().toPoint();
        if (evenement->type() == QEvent::MouseButtonPress) {
            // Only a left press on a row can start a drag; a press elsewhere or with another
            // button forgets the earlier row.
            m_pRangPresse = souris->button() == Qt::LeftButton ? m_pListe->itemAt(ici) : nullptr;
            m_PointPresse = ici;
        } else if (m_pRangPresse && (souris->buttons() & Qt::LeftButton) && !m_pEcran->IsDragging()
                   && (ici - m_PointPresse).manhattanLength() >= QApplication::startDragDistance()) {
            // The row is forgotten before the drag begins, so one press starts at most one drag.
            const int variable = m_pRangPresse->data(0, Qt::UserRole).toInt();
            m_pRangPresse = nullptr;
            // Once the drag has begun the move is swallowed, or the list would also use it for its
            // own selection.
            if (GlisseVariable(variable))
                return true;
        }
    }
    const bool resultat = CIhmParamPropPage::eventFilter(objet, evenement);
    // On the release of a key the screen has already handled its press, so the selection read here
    // is the new one.
    if (evenement->type() == QEvent::KeyRelease)
        MajModification();
    return resultat;
}

long CIhmParamLdTexte::OnGridNotify(NMHDR* header)
{
    // The screen tells of each new selection once its fields are in place
    // (a drop put back included); a release seen before the screen has
    // handled it would still show the field being carried.
    if (header && header->hwndFrom == m_pEcran && header->code == 0)
        MajModification();
    return 0;
}

CIhmParamLdTexte::~CIhmParamLdTexte() = default;

void CIhmParamLdTexte::LoadParams(const FCTMET_DES_PARAM& record)
{
    // Until the page opens, the edited text is the only one listed.
    if (m_Records.empty()) {
        // Gives m_nCourant a valid entry before the page opens. OnInitDialog later takes this
        // record over when it lists the other texts.
        m_Textes.push_back(m_pFct);
        m_Records.push_back(std::make_unique<FCTMET_DES_PARAM>(record));
        m_nCourant = 0;
    }
    ChargeTexteLd(record, m_Zone);
    // Before the page is open the zone waits in m_Zone, and OnInitDialog passes it to the screen.
    if (IsInitialise()) {
        m_pEcran->ScreenZone() = m_Zone;
        Rafraichit();
    }
}

// Stores what is being edited in record, then makes the links of the current text match its
// fields. It works on the text named by m_nCourant, so it has to run before that index changes.
void CIhmParamLdTexte::Garde(FCTMET_DES_PARAM& record)
{
    // Once the page is open the latest edits are on the screen; until then m_Zone is the only
    // copy.
    if (IsInitialise())
        m_Zone = m_pEcran->GetScreenZone();
    EcritTexteLd(m_Zone, record);
    CFctBase* texte = m_nCourant >= 0 && m_nCourant < GetNbTextes() ? m_Textes[static_cast<size_t>(m_nCourant)] : m_pFct;
    // Without an element or a document there is nothing to link, but the record has already been
    // written.
    if (!texte || !GetActiveFctDocument())
        return;
    // Each value field links the text element to its element; the inputs
    // of the other fields are let go.
    SIhmDisplayZone triee = m_Zone;
    // EcritTexteLd sorted its own copy, so the fields are sorted again here: field k must mean the
    // same one in the record and at the inputs.
    triee.SortChamps();
    for (int k = 0; k < SIhmDisplayZone::MAX_CHAMPS; ++k) {
        const SIhmDisplayChamp* champ = k < triee.nbChamps ? triee.GetChamp(k) : nullptr;
        // A value field knows the variable it was placed from (or found
        // linked when the page opened).
        const SLdESAna* variable = nullptr;
        if (champ && champ->params[LD_CHAMP_GENRE] == LD_TEXTE_VALEUR) {
            // A field without a known variable holds -1, which becomes a huge number as size_t and
            // fails the bound test. Kind and code are compared too, so that an index that does not
            // fit the field links nothing.
            const auto i = static_cast<size_t>(champ->params[LD_CHAMP_VARIABLE]);
            if (i < m_Variables.size() && m_Variables[i].genre == LD_TEXTE_VALEUR && m_Variables[i].source
                && m_Variables[i].code == champ->params[LD_CHAMP_CODE])
                variable = &m_Variables[i];
        }
        // Called for each k, also past the last field, so that the inputs of deleted or moved
        // fields are let go.
        const bool second = LinkTexteVariable(k, variable ? variable->source : nullptr, variable ? variable->sortie : 0,
            variable ? variable->lien : 0, texte, variable != nullptr);
        const size_t entree = static_cast<size_t>(2 * k + 2);
        // connectees follows the inputs: field 0 sets entries 2 and 3, for the value and its
        // format. The test keeps the pair within the array.
        if (entree + 1 < std::size(record.connectees)) {
            record.connectees[entree] = variable ? 1 : 0;
            record.connectees[entree + 1] = second ? 1 : 0;
        }
    }
}

void CIhmParamLdTexte::StoreParams(FCTMET_DES_PARAM& record) { Garde(record); }

bool CIhmParamLdTexte::OnOK()
{
    if (!UpdateData(true))
        return false;
    // Outside mode 3 the page closes normally but writes nothing to the elements.
    if (m_nMode != 3)
        return true;
    // The text on the screen may hold edits that its record lacks, so it is stored before the loop
    // hands out the records.
    if (m_nCourant >= 0 && m_nCourant < GetNbTextes())
        Garde(*m_Records[static_cast<size_t>(m_nCourant)]);
    // Every text of the sheet, the one opened too: the text element takes
    // no record back from the sheet.
    for (size_t i = 0; i < m_Textes.size(); ++i)
        if (m_Textes[i])
            m_Textes[i]->SetParams(*m_Records[i]);
    return true;
}

// Lists the fixed variables, then the value outputs of the graph, then the analog inputs. Fields
// refer to a variable by its index in this vector, so the vector must keep its order while the
// page is open; sorting moves only the rows of the list.
std::vector<SLdESAna> CIhmParamLdTexte::BuildVariables(CFctBase* texte)
{
    std::vector<SLdESAna> variables;
    const auto fixe = [&](int32_t genre, int32_t code, std::string affichage, uint32_t bloc) {
        SLdESAna v;
        v.genre = genre;
        v.code = code;
        v.affichage = std::move(affichage);
        v.bloc = LoadLangString(bloc);
        variables.push_back(std::move(v));
    };
    fixe(LD_TEXTE_DATE, 1, GetFormatDateTexte(CodeFormatDate()), 34079);
    fixe(LD_TEXTE_HEURE, 2, "HH:MM", 34080);
    fixe(LD_TEXTE_CALIBRATION, kCodeCalibration, "CCC", 34204);
    CFctGraphe* graphe = texte ? texte->GetGraphe() : nullptr;
    if (!graphe)
        return variables;
    // The values of the program's ladder elements.
    std::vector<SFctPinRef> sorties;
    graphe->CollectSortiesType5(sorties);
    for (const SFctPinRef& s : sorties) {
        auto* mnemo = dynamic_cast<IFctMnemoniqueLd*>(s.pBloc);
        // An element that cannot turn its pins into mnemonics has neither a text nor a code to
        // offer, so it is passed over.
        if (!mnemo || !s.pBloc->IsLadder())
            continue;
        SLdESAna v;
        v.source = s.pBloc;
        v.sortie = s.nPin;
        // nPin counts within its group, so the group is kept as the kind of link.
        // LinkTexteVariable needs it to look among the right pins, and Rafraichit turns it back
        // into a group.
        v.lien = s.nGroupe == FCT_GROUPE_AUX ? FCT_LIEN_PIN_AUX : FCT_LIEN_SORTIE;
        v.genre = LD_TEXTE_VALEUR;
        v.code = mnemo->ConvertMnemoniques(s.nGroupe, s.nPin, v.affichage);
        // An output that is not offered stays in the vector with an empty bloc: OnInitDialog gives
        // it no row, yet a field already linked to it can still be recognised.
        if (SortieOfferte(s.pBloc, s.pBloc->GetNumeroPin(s.nGroupe, s.nPin))) {
            const char* sortie = s.nGroupe == FCT_GROUPE_AUX ? s.pBloc->GetPinAuxDescr(s.nPin) : s.pBloc->GetSortieDescr(s.nPin);
            v.bloc = s.pBloc->GetNom(1) + " " + (sortie ? sortie : "");
            v.commentaire = s.pBloc->GetCommentaire();
        }
        variables.push_back(std::move(v));
    }
    // The module's analog inputs that a comparator of the program reads.
    std::vector<std::string> noms;
    const auto& liste = LdServices().listNomsS16;
    // Without the list of names only the analog inputs are missing; the variables gathered so far
    // are still returned.
    if (!liste || !liste(GetActiveFctDocument(), noms))
        return variables;
    CCollecte entrees;
    graphe->ForEachElementLd(&entrees, kTypeEntree);
    CCollecte comparateurs;
    graphe->ForEachElementLd(&comparateurs, kTypeComparateur);
    int32_t code = 2;
    for (CFctBase* entree : entrees.blocs) {
        const std::string nom = entree->GetNom(1);
        const auto it = std::find(noms.begin(), noms.end(), nom);
        if (it == noms.end())
            continue;
        // A comparator refers to an input by its place in the list plus 2: the third name, at
        // index 2, is matched by a parameter of 4.
        const int position = static_cast<int>(it - noms.begin()) + 2;
        SLdESAna v;
        v.source = entree;
        v.lien = 1;
        v.genre = LD_TEXTE_ANALOGIQUE;
        v.code = code++;
        v.affichage = TexteAnalogique(nom);
        const bool lue = std::any_of(comparateurs.blocs.begin(), comparateurs.blocs.end(), [&](CFctBase* a) {
            return ParamDe(a, "P2_ENTREE_ANAL_X1") == position || ParamDe(a, "P3_ENTREE_ANAL_X2") == position;
        });
        // An input that no comparator reads keeps an empty bloc, and so gets no row in the list.
        if (lue) {
            v.bloc = nom;
            v.commentaire = entree->GetCommentaire();
        }
        variables.push_back(std::move(v));
    }
    return variables;
}

bool CIhmParamLdTexte::ChampsDeVariable(int i, SIhmDisplayZone& champs) const
{
    // Both the double click and the drag get their field from here, so refusing outside mode 3
    // keeps either from placing a variable.
    if (i < 0 || i >= static_cast<int>(m_Variables.size()) || m_nMode != 3)
        return false;
    const SLdESAna& v = m_Variables[static_cast<size_t>(i)];
    // The text up to its "=" stands as plain characters, the field after.
    const size_t egal = v.affichage.find('=');
    const std::string avant = egal == std::string::npos ? std::string() : v.affichage.substr(0, egal + 1);
    const std::string valeur = egal == std::string::npos ? v.affichage : v.affichage.substr(egal + 1);
    const int largeur = static_cast<int>(avant.size() + valeur.size());
    champs.SetZone(CRect(0, 0, largeur, 1), avant + valeur);
    SIhmDisplayChamp champ;
    champ.x = static_cast<int32_t>(avant.size());
    champ.y = 0;
    champ.texte = valeur;
    champ.params[0] = 0;
    champ.params[1] = v.genre != LD_TEXTE_ANALOGIQUE && v.code != 13 ? 1 : 0;
    champ.params[LD_CHAMP_GENRE] = v.genre;
    champ.params[LD_CHAMP_CODE] = v.code;
    // Garde finds the element to link through this index, since the code alone does not name its
    // source.
    champ.params[LD_CHAMP_VARIABLE] = i;
    champs.AddChamp(champ);
    return true;
}

// The box is brought up to date even when the screen refuses the field, as the attempt may have
// changed the selection.
bool CIhmParamLdTexte::PlaceVariable(int i)
{
    SIhmDisplayZone champs;
    if (!ChampsDeVariable(i, champs))
        return false;
    const bool place = m_pEcran->AddField(champs);
    MajModification();
    return place;
}

bool CIhmParamLdTexte::GlisseVariable(int i)
{
    SIhmDisplayZone champs;
    if (!ChampsDeVariable(i, champs))
        return false;
    // Held by the middle of its cells, as it shows under the mouse.
    m_pEcran->BeginDrag(champs, champs.rect.left + champs.rect.Width() / 2, champs.rect.top);
    return true;
}

void CIhmParamLdTexte::ChoisitTexte(int i)
{
    // Choosing the text already shown must do nothing: reloading it from its record would lose the
    // edits made on the screen since.
    if (i < 0 || i >= GetNbTextes() || i == m_nCourant)
        return;
    // While the flag is up MajModification keeps the box hidden, because the screen and m_nCourant
    // do not yet belong to the same text. It is lowered before the last call, which then shows the
    // true state.
    m_bChange = true;
    // Edits go to the record of the text being left, so this comes before m_nCourant takes its new
    // value.
    if (m_nCourant >= 0)
        Garde(*m_Records[static_cast<size_t>(m_nCourant)]);
    m_nCourant = i;
    ChargeTexteLd(*m_Records[static_cast<size_t>(i)], m_Zone);
    if (IsInitialise()) {
        m_pEcran->ScreenZone() = m_Zone;
        const QSignalBlocker bloque(m_pBlocs);
        m_pBlocs->setCurrentIndex(m_pBlocs->findData(i));
        Rafraichit();
    }
    m_bChange = false;
    MajModification();
}

void CIhmParamLdTexte::TrierVariables(int colonne)
{
    if (colonne < 0 || colonne > 2)
        return;
    // A second click on the same heading reverses the order, and another heading starts in rising
    // order.
    m_bTriMontant = colonne == m_nColonneTri ? !m_bTriMontant : true;
    m_nColonneTri = colonne;
    std::vector<QTreeWidgetItem*> items;
    // The rows are taken out and put back, not rebuilt, so each keeps its index in m_Variables.
    // Once taken they no longer belong to the list, and the last loop must return them all.
    while (m_pListe->topLevelItemCount() > 0)
        items.push_back(m_pListe->takeTopLevelItem(0));
    // Byte by byte, as unsigned characters.
    std::stable_sort(items.begin(), items.end(), [this, colonne](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        // Comparing byte values puts "Z" (90) before "a" (97), and accented letters after both.
        const QByteArray x = a->text(colonne).toLatin1();
        const QByteArray y = b->text(colonne).toLatin1();
        const int c = std::lexicographical_compare(reinterpret_cast<const unsigned char*>(x.constData()),
                          reinterpret_cast<const unsigned char*>(x.constData()) + x.size(),
                          reinterpret_cast<const unsigned char*>(y.constData()),
                          reinterpret_cast<const unsigned char*>(y.constData()) + y.size())
            ? -1
            : (x == y ? 0 : 1);
        // Equal texts give false in both directions, as the sort requires; being stable, it then
        // leaves them in their earlier order.
        return m_bTriMontant ? c < 0 : c > 0;
    });
    for (QTreeWidgetItem* item : items)
        m_pListe->addTopLevelItem(item);
}

void CIhmParamLdTexte::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{34262, IDC_COURANT}, {34081, IDC_MODIFICATION}});
    m_pEcran->PreSubclassWindow();
    for (int l = 0; l < kLignes; ++l)
        m_pEcran->CGridCtrl::SetRowHeight(l, kCote);
    // The edited element and its record are set aside first, because clearing the lists below
    // would destroy the record.
    CFctBase* edite = m_nCourant >= 0 ? m_Textes[static_cast<size_t>(m_nCourant)] : m_pFct;
    std::unique_ptr<FCTMET_DES_PARAM> recordEdite = m_nCourant >= 0 ? std::move(m_Records[static_cast<size_t>(m_nCourant)]) : nullptr;
    m_Textes.clear();
    m_Records.clear();
    m_nCourant = -1;
    // Every text element of the program, each with its own record; the
    // edited one keeps the record the sheet gave.
    CCollecte textes;
    if (edite && edite->GetGraphe())
        edite->GetGraphe()->ForEachElementLd(&textes, kTypeTexte);
    for (CFctBase* bloc : textes.blocs) {
        auto record = std::make_unique<FCTMET_DES_PARAM>();
        // The edited text may have changes that its element does not know yet, so its record is
        // not read from the element. m_nCourant is taken before the push, when the count equals
        // the index the text is about to get.
        if (bloc == edite && recordEdite) {
            *record = *recordEdite;
            m_nCourant = GetNbTextes();
        } else
            bloc->GetParams(*record);
        m_Textes.push_back(bloc);
        m_Records.push_back(std::move(record));
    }
    // If the walk did not meet the edited element, for instance because it has no graph, it is
    // added at the end so that its record is not lost.
    if (m_nCourant < 0 && recordEdite) {
        m_nCourant = GetNbTextes();
        m_Textes.push_back(edite);
        m_Records.push_back(std::move(recordEdite));
    }
    for (int i = 0; i < GetNbTextes(); ++i)
        m_pBlocs->addItem(m_Textes[static_cast<size_t>(i)] ? Texte(m_Textes[static_cast<size_t>(i)]->GetNom(1)) : QString(), i);
    m_pBlocs->setCurrentIndex(m_pBlocs->findData(m_nCourant));

    // Needed before Rafraichit, which matches the fields on the screen with these variables.
    m_Variables = BuildVariables(edite);
    m_pListe->setHeaderLabels({Texte(LoadLangString(41102)), Texte(LoadLangString(36364)), Texte(LoadLangString(41104))});
    m_pListe->setColumnWidth(0, 30);
    m_pListe->setColumnWidth(1, 165);
    int numero = 0;
    // The number shown counts the visible rows only: with indexes 0 to 2 shown and 3 skipped,
    // index 4 is numbered 04 while its data stays 4.
    for (size_t i = 0; i < m_Variables.size(); ++i) {
        if (m_Variables[i].bloc.empty())
            continue;
        auto* item = new QTreeWidgetItem(m_pListe);
        item->setText(0, QString::asprintf("%02d", ++numero));
        item->setText(1, Texte(SansEt(m_Variables[i].bloc)));
        item->setText(2, Texte(m_Variables[i].commentaire));
        item->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    if (m_nCourant >= 0)
        ChargeTexteLd(*m_Records[static_cast<size_t>(m_nCourant)], m_Zone);
    m_pEcran->ScreenZone() = m_Zone;
    Rafraichit();
    m_pEcran->setEnabled(m_nMode == 3);
    MajModification();
}

void CIhmParamLdTexte::Rafraichit()
{
    // Each field shows what its variable shows.
    SIhmDisplayZone& zone = m_pEcran->ScreenZone();
    CFctBase* texte = m_nCourant >= 0 ? m_Textes[static_cast<size_t>(m_nCourant)] : m_pFct;
    // The rank k picks the input whose link is read below, so the fields must be in the order in
    // which they were stored.
    zone.SortChamps();
    auto* ld = dynamic_cast<CFctLdText*>(texte);
    for (int k = 0; k < zone.nbChamps; ++k) {
        SIhmDisplayChamp* champ = zone.GetChamp(k);
        std::string valeur = GetTexteVariable(*champ, k, texte);
        if (const size_t egal = valeur.find('='); egal != std::string::npos)
            valeur.erase(0, egal + 1);
        champ->texte = valeur;
        champ->params[1] = champ->params[LD_CHAMP_GENRE] != LD_TEXTE_ANALOGIQUE && champ->params[LD_CHAMP_CODE] != 13 ? 1 : 0;
        // A value field stands for the element its input is linked to.
        champ->params[LD_CHAMP_VARIABLE] = -1;
        // Kind and code are enough for dates, times and analog inputs, but a value must also be
        // the one linked at input k, as different elements can share a code. With no match the
        // index stays -1, and Garde would then free the inputs.
        for (size_t i = 0; i < m_Variables.size(); ++i) {
            const SLdESAna& v = m_Variables[i];
            if (v.genre == champ->params[LD_CHAMP_GENRE] && v.code == champ->params[LD_CHAMP_CODE]
                && (v.genre != LD_TEXTE_VALEUR
                    || (ld && ld->IsVariableLiee(k, SFctPinRef{v.source, v.sortie,
                                                        v.lien == FCT_LIEN_PIN_AUX ? FCT_GROUPE_AUX : FCT_GROUPE_SORTIE})))) {
                champ->params[LD_CHAMP_VARIABLE] = static_cast<int32_t>(i);
                break;
            }
        }
    }
    zone.BlankChamps();
    m_pEcran->RedrawScreen();
    m_pEcran->SelectCells(0, 0, 0, 0);
}

// Shows, hides and ticks the box from the selection on the screen, without changing the fields. It
// is called from event handlers that are connected in the constructor, hence the test that the
// page is open.
void CIhmParamLdTexte::MajModification()
{
    if (!IsInitialise())
        return;
    // State 1 ticks the box, 2 hides it, and another value shows it without a tick. The box also
    // needs a field within the selection, so it stays hidden over plain characters.
    const int etat = m_pEcran->GetSelectionModifiable();
    const bool montre = m_nMode == 3 && etat != 2 && !m_bChange
        && m_pEcran->GetScreenZone().FindChampInRect(m_pEcran->GetSelection()) != nullptr;
    m_pModification->setVisible(montre);
    if (montre)
        m_pModification->setChecked(etat == 1);
}
