// Business-function blocks: definition, library-driven slots, parameter
// summary and module slots.
#include "blocks/FctMetier.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "abi/Performances.h"
#include "blocks/FctParamBox.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctPagesBlocs.h"
#include "core/BaseAbonne.h"
#include "core/BaseKinds.h"
#include "core/BaseBuffer.h"
#include "core/BaseException.h"
#include "core/BaseLoad.h"
#include "core/DllMetier.h"
#include "core/LangString.h"
#include "platform/Text.h"

namespace {

// Description record fields.
constexpr size_t kNomChoix = 36;
// Offsets inside one choice entry: the parameter number, the auxiliary pin used when that number
// is 0, then the bit field at 38 and 39. The eight choices start at 41.
constexpr size_t kChoixIndex = 36;
constexpr size_t kChoixPin = 37;
constexpr size_t kChoixValeurs = 41;
// One value byte followed by 32 bytes of text, so the eight choices cover bytes 41 to 304 of the
// entry.
constexpr size_t kTailleChoixEntree = 33;
constexpr int kNbChoix = 8;
// Derived from the distance between the start of this table and the start of the next, shared
// among the maximum number of entries.
constexpr size_t kTailleChoix = (DC1A_DESC_OFFSET_104 - DC1A_DESC_OFFSET_372) / DC1A_DESC_MAX_ENTREES;
constexpr size_t kValeurIndex = 36;
constexpr size_t kValeurPin = 37;
constexpr size_t kValeurNombre = 38;
constexpr size_t kTailleValeur = 104;
// The numeric entries' parameter number is at byte 9564 for the first one
// (36 into an entry counted from 9528).
constexpr size_t kNumeriqueIndex = 36;
constexpr size_t kNumeriquePin = 37;
constexpr size_t kTailleNumerique = 128;
// First bit and width of the field of a choice or numeric entry.
constexpr size_t kPremierBit = 38;
constexpr size_t kLargeur = 39;

// A width of 3 gives 7. Widths from 32 up give all 32 bits, which also keeps the shift count
// within what a 64-bit value allows.
uint64_t Masque(int largeur) { return largeur >= 32 ? 0xFFFFFFFFull : (1ull << largeur) - 1; }

std::string Nom(const uint8_t* p, size_t taille)
{
    // A name may fill its field with no terminating zero, so the length is bounded by the field
    // size.
    const char* c = reinterpret_cast<const char*>(p);
    return std::string(c, strnlen(c, taille));
}

// The counts come from the library: never more entries than the record has.
int Nombre(const uint8_t* description, size_t offset)
{
    return std::min<int>(description[offset], static_cast<int>(DC1A_DESC_MAX_ENTREES));
}

// The parameter record as the library reads and writes it: 2048 entries of
// {key, value}, 10 third-group entries, then the connected bytes. Keys are
// addresses of this process and travel as 0.
std::vector<uint8_t> Empaquete(const FCTMET_DES_PARAM& record)
{
    std::vector<uint8_t> octets(DC1A_TAILLE_PARAMS, 0);
    for (int i = 0; i < FCTMET_NB_PARAMS; ++i) {
        // Each entry takes 8 bytes with the value in the last 4: parameter 3 lands at byte 28. The
        // key bytes before it stay 0 from the initial fill.
        std::memcpy(&octets[8 * i + 4], &record.params[i].nValeur, 4);
    }
    for (int i = 0; i < FCTMET_NB_PINS_AUX; ++i) {
        // 2048 entries of 8 bytes end at 16384, where the auxiliary pins begin; ten more entries
        // bring the connected bytes to 16464.
        std::memcpy(&octets[16384 + 8 * i + 4], &record.pinsAux[i].nValeur, 4);
    }
    std::memcpy(&octets[16464], record.connectees, FCTMET_NB_ENTREES);
    return octets;
}

// Takes back only the values: the keys stay this process's.
void DepaqueteValeurs(const std::vector<uint8_t>& octets, FCTMET_DES_PARAM& record)
{
    for (int i = 0; i < FCTMET_NB_PARAMS; ++i) {
        std::memcpy(&record.params[i].nValeur, &octets[8 * i + 4], 4);
    }
    for (int i = 0; i < FCTMET_NB_PINS_AUX; ++i) {
        std::memcpy(&record.pinsAux[i].nValeur, &octets[16384 + 8 * i + 4], 4);
    }
}

bool Description(CDllMetier* dll, std::vector<uint8_t>& description)
{
    // Sized and zeroed before the library fills it, so the buffer has its full length and its
    // counts read 0 even when there is no library.
    description.assign(DC1A_TAILLE_DESCRIPTION, 0);
    return dll != nullptr && dll->GetDescription(description.data());
}

IFctSlotsModule* SlotsModule(CFctGraphe* graphe, CFctBase* bloc)
{
    // The graph's document comes first and the block's own is the fallback. The result is null
    // when there is no document or when it does not manage slots, and callers must test for that.
    IFctDocument* document = graphe != nullptr && graphe->GetDocument() != nullptr ? graphe->GetDocument()
                                                                                   : bloc->GetDocument();
    return dynamic_cast<IFctSlotsModule*>(document);
}

// Other blocks of the block's type in a graph.
int AutresDuType(CFctGraphe* graphe, CFctBase* bloc)
{
    // Without a graph there are no others, so the block counts as the only one of its type.
    if (graphe == nullptr) {
        return 0;
    }
    int n = 0;
    for (CBaseGestObjet* liste : {&graphe->GetBlocs(), &graphe->GetBlocsExt()}) {
        for (POSITION pos = liste->GetHeadPosition(); pos != nullptr;) {
            auto* autre = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
            if (autre != nullptr && autre != bloc && autre->GetType() == bloc->GetType()) {
                ++n;
            }
        }
    }
    return n;
}

// The business page made with the description, put in the block's pages.
std::unique_ptr<IFctParamPage> PageMetier(CFctBase* bloc, const std::vector<uint8_t>& description,
                                          SPagesParam& pages)
{
    // The returned pointer owns the page while the page set only borrows it, so the caller must
    // hold on to the result until the sheet has been run. A null result means that no page was
    // added.
    std::unique_ptr<IFctParamPage> page = CreateFctPage(IDD_FCT_PARAM_METIER);
    if (page) {
        if (auto* metier = dynamic_cast<IFctPageMetier*>(page.get())) {
            metier->SetDescription(description.data());
        }
        page->SetFct(bloc);
        pages.pages[pages.nPages++] = page.get();
    }
    return page;
}

} // namespace

// Drops a leading "PA" with the digits and underscores after it: "PA12_Vitesse" becomes "Vitesse".
// A name that does not start with "PA" comes back unchanged, and "PA7" leaves an empty string.
std::string SkipParamPrefix(const std::string& nom)
{
    if (nom.compare(0, 2, "PA") != 0) {
        return nom;
    }
    size_t i = 2;
    while (i < nom.size() && (std::isdigit(static_cast<unsigned char>(nom[i])) || nom[i] == '_')) {
        ++i;
    }
    return nom.substr(i);
}

// Bits are numbered from 1. Reading 4 bits from bit 3 of 0xB4 shifts right by 2 and keeps 0xD,
// that is 13.
uint32_t LitChampBits(uint32_t mot, int premierBit, int largeur)
{
    // A zero position or width means that the entry has no bit field and uses the whole word.
    // EcritChampBits applies the same rule, so a value reads back as it was written.
    if (premierBit <= 0 || largeur <= 0) {
        premierBit = 1;
        largeur = 32;
    }
    if (premierBit > 32) {
        return 0;
    }
    return static_cast<uint32_t>((uint64_t{mot} >> (premierBit - 1)) & Masque(largeur));
}

// Replaces one field and leaves the other bits alone: writing 1 on 2 bits from bit 5 of 0xFF uses
// mask 0x30 and gives 0xDF. A value too wide for the field loses its upper bits.
uint32_t EcritChampBits(uint32_t mot, int premierBit, int largeur, uint32_t valeur)
{
    if (premierBit <= 0 || largeur <= 0) {
        premierBit = 1;
        largeur = 32;
    }
    if (premierBit > 32) {
        return mot;
    }
    // The shift is done on 64 bits and then cut to 32, so a field that runs past bit 32 is
    // shortened instead of wrapping round.
    const uint64_t masque = (Masque(largeur) << (premierBit - 1)) & 0xFFFFFFFFull;
    const uint64_t champ = (uint64_t{valeur} << (premierBit - 1)) & masque;
    return static_cast<uint32_t>((uint64_t{mot} & ~masque) | champ);
}

// ---------------------------------------------------------------- definition

int CFctMetierDef::LoadDescriptor()
{
    // Returns 1 when the descriptor is already there, and also when there is no library to ask.
    if (m_pDescriptor || m_pDll == nullptr) {
        return 1;
    }
    m_pDescriptor = std::make_unique<SDefFonction>();
    const auto& hook = FctServices().getDefFonction;
    if (hook && hook(m_pDll->GetCode(), m_pDescriptor.get())) {
        return 1;
    }
    // The empty descriptor is dropped on failure, so that GetDescriptor returns null and a later
    // call can try again.
    m_pDescriptor.reset();
    return 0;
}

// ---------------------------------------------------------------- block

CFctMetier::CFctMetier(std::shared_ptr<CFctMetierDef> def) : m_pDef(std::move(def))
{
    m_nKind = OBJ_FONCTION;
}

CFctMetier::~CFctMetier()
{
    // Leaving the graph gives the type's slots back when it was the last.
    if (m_pGraphe != nullptr) {
        m_pGraphe->RemoveObjet(this);
    }
}

bool CFctMetier::Serialize(CBaseBuffer& ar)
{
    CFctBase::Serialize(ar);
    // A copy on the clipboard or in an undo step carries who shows the
    // block (its box, pins and labels), as the compiled-in blocks' records
    // do: without it the box read back would be tied to no block and go.
    if (ar.IsStoring() && ar.GetMedium() != MEDIUM_FICHIER) {
        SerializeListesAbonnes(ar, this, 1);
    }
    return true;
}

uint16_t CFctMetier::GetType() const
{
    // Without the logic model's definition the library still names the
    // function, so that the block keeps its code when it is saved.
    if (const SDefFonction* d = GetDescriptor()) {
        return d->typeId;
    }
    const CDllMetier* dll = GetDll();
    return dll != nullptr ? dll->GetCode() : 0;
}

CDllMetier* CFctMetier::GetDll() const
{
    return m_pDef ? m_pDef->GetDll() : nullptr;
}

const SDefFonction* CFctMetier::GetDescriptor() const
{
    return m_pDef ? m_pDef->GetDescriptor() : nullptr;
}

int CFctMetier::LoadDescriptor()
{
    return m_pDef ? m_pDef->LoadDescriptor() : 0;
}

void CFctMetier::FreeDescriptor()
{
    // Gives up only this block's share of the definition; blocks that share it keep theirs. From
    // here on GetDll and GetDescriptor return null and GetType returns 0.
    m_pDef.reset();
}

// Returns 0 when the library has no image at this index, so an id is only given for an image that
// exists.
uint32_t CFctMetier::IdImage(int index) const
{
    const CDllMetier* dll = GetDll();
    if (dll == nullptr || dll->GetImage(index) == nullptr)
        return 0;
    return IdImageMetier(GetType(), index);
}

uint32_t CFctMetier::GetBitmap() const
{
    return IdImage(DC1A_BITMAP_BLOC);
}

uint32_t CFctMetier::GetBitmapEntree(int i) const
{
    // The images of the inputs come first and those of the outputs start at DC1A_BITMAP_SORTIES.
    // The bound keeps an input number from reaching an output's image.
    return i >= 0 && i < DC1A_BITMAP_SORTIES ? IdImage(i) : 0;
}

uint32_t CFctMetier::GetBitmapSortie(int i) const
{
    return i >= 0 && i < DC1A_BITMAP_SORTIES ? IdImage(DC1A_BITMAP_SORTIES + i) : 0;
}

bool CFctMetier::IsBitmapEntreeSortieDiff(int i) const
{
    const CDllMetier* dll = GetDll();
    return dll != nullptr && i >= 0 && i < DC1A_BITMAP_SORTIES
        && dll->GetImage(i) != dll->GetImage(DC1A_BITMAP_SORTIES + i);
}

std::string CFctMetier::GetLibelle()
{
    m_strLibelle = GetNomType();
    return m_strLibelle;
}

std::string CFctMetier::GetLibelleLigne(int)
{
    return GetLibelle();
}

bool CFctMetier::IsAffichageLibrairie() const
{
    SAffichageMetier affichage;
    CDllMetier* dll = GetDll();
    // The second display word set to 1 means that the library draws and edits the parameters
    // itself; EditParam makes its choice on the same word.
    return dll != nullptr && dll->GetModeAffichage(&affichage) && affichage.mots[1] == 1;
}

void CFctMetier::EditParam(int ligne)
{
    SAffichageMetier affichage;
    CDllMetier* dll = GetDll();
    if (dll == nullptr || !dll->GetModeAffichage(&affichage)) {
        return;
    }
    if (affichage.mots[1] == 1) {
        EditParamLibrairie();
    } else {
        EditParamMetier(ligne);
    }
}

// Loads this block's values into the library before it measures or draws. Blocks of one type can
// share a library object, so it may still hold another block's values. False means that nothing
// was sent and the caller must use the base class drawing.
bool CFctMetier::EnvoieParamsLibrairie()
{
    if (!IsAffichageLibrairie()) {
        return false;
    }
    // The record holds more than 2000 entries, so it is kept off the stack.
    auto record = std::make_unique<FCTMET_DES_PARAM>();
    GetParams(*record);
    GetDll()->SetParams(Empaquete(*record).data());
    return true;
}

void CFctMetier::CalcRectParam(IFctDc& dc, SFctRect& rect)
{
    if (!EnvoieParamsLibrairie()) {
        CFctBase::CalcRectParam(dc, rect);
        return;
    }
    // The library takes addresses as integers; both objects must stay alive for the whole call.
    GetDll()->CalcRectParam(reinterpret_cast<intptr_t>(&dc), reinterpret_cast<intptr_t>(&rect));
}

void CFctMetier::DrawParam(IFctDc& dc, const SFctRect& rect)
{
    if (!EnvoieParamsLibrairie()) {
        CFctBase::DrawParam(dc, rect);
        return;
    }
    // The library is given a writable address, so it works on a copy and the caller's rectangle
    // stays as it was.
    SFctRect r = rect;
    GetDll()->DrawParam(reinterpret_cast<intptr_t>(&dc), reinterpret_cast<intptr_t>(&r));
}

// Builds one line per entry from the three tables of the description, in the order character
// values, numbers, then choices.
std::string CFctMetier::GetResume(const uint8_t* d) const
{
    auto valeur = [this](uint8_t index, uint8_t pin, int j) {
        // Numbers count from 1 and an index of 0 selects the auxiliary pin instead: index 5 with j
        // = 0 reads GetParam(4), while index 0 with pin 2 reads auxiliary pin 1.
        return index != 0 ? GetParam(index + j - 1) : GetValeurPinAux(pin + j - 1);
    };
    std::string texte;
    for (int k = 0; k < Nombre(d, DC1A_DESC_NB_104); ++k) {
        const uint8_t* e = d + DC1A_DESC_OFFSET_104 + kTailleValeur * k;
        texte += SkipParamPrefix(Nom(e, kValeurIndex));
        // Each character sits in a parameter of its own and gets its own separator. A zero value
        // leaves the separator with nothing after it, and so never puts a null character in the
        // text.
        for (int j = 0; j < e[kValeurNombre]; ++j) {
            texte += " : ";
            const uint32_t v = valeur(e[kValeurIndex], e[kValeurPin], j);
            if (v != 0) {
                texte += static_cast<char>(v);
            }
        }
        texte += '\n';
    }
    for (int k = 0; k < Nombre(d, DC1A_DESC_NB_128); ++k) {
        const uint8_t* e = d + DC1A_DESC_OFFSET_128 + kTailleNumerique * k;
        const uint32_t v = LitChampBits(valeur(e[kNumeriqueIndex], e[kNumeriquePin], 0), e[kPremierBit], e[kLargeur]);
        // Printed as signed: a full word of 0xFFFFFFFF shows -1, but a narrower field is not
        // sign-extended, so 15 on 4 bits shows 15.
        texte += platform::Format("%s%s%d\n", SkipParamPrefix(Nom(e, kNumeriqueIndex)).c_str(), " : ",
                                  static_cast<int32_t>(v));
    }
    for (int k = 0; k < Nombre(d, DC1A_DESC_NB_372); ++k) {
        const uint8_t* e = d + DC1A_DESC_OFFSET_372 + kTailleChoix * k;
        texte += SkipParamPrefix(Nom(e, kNomChoix)) + " : ";
        const uint32_t v = LitChampBits(valeur(e[kChoixIndex], e[kChoixPin], 0), e[kPremierBit], e[kLargeur]);
        for (int c = 0; c < kNbChoix; ++c) {
            const uint8_t* choix = e + kChoixValeurs + kTailleChoixEntree * c;
            // The field is compared with the one-byte value of each choice; when none matches, the
            // line ends after the separator.
            if (choix[0] == v) {
                texte += Nom(choix + 1, kTailleChoixEntree - 1);
            }
        }
        texte += '\n';
    }
    if (!texte.empty()) {
        // Removes the newline after the last entry; the check is needed because pop_back on an
        // empty string is undefined.
        texte.pop_back();
    }
    return texte;
}

void CFctMetier::GetTexteParam(std::string& texte)
{
    std::vector<uint8_t> description;
    if (!Description(GetDll(), description)) {
        // Without a description the caller's text is left untouched.
        return;
    }
    texte = GetResume(description.data());
    if (texte.empty()) {
        CFctBase::GetTexteParam(texte);
    }
}

void CFctMetier::EditParamMetier(int)
{
    std::vector<uint8_t> description;
    const std::string nom = GetNomType();
    if (!Description(GetDll(), description)) {
        return;
    }
    // Only whether the sum is zero matters: a function with nothing to edit gets no business page,
    // though the sheet is still run.
    const int items = description[DC1A_DESC_NB_372] + 2 * description[DC1A_DESC_NB_104] +
                      description[DC1A_DESC_NB_128] + description[5] + description[6];
    SPagesParam pages;
    std::unique_ptr<IFctParamPage> page = items != 0 ? PageMetier(this, description, pages) : nullptr;
    EditParamSheet(pages, nom);
}

void CFctMetier::EditParamLibrairie()
{
    CDllMetier* dll = GetDll();
    if (dll == nullptr) {
        return;
    }
    auto record = std::make_unique<FCTMET_DES_PARAM>();
    GetParams(*record);
    // The library must have the current values before it builds its pages from them.
    dll->SetParams(Empaquete(*record).data());
    SPagesParam pages;
    dll->EditParams(&pages);
    const auto& run = FctServices().runSheet;
    // With no sheet runner, or when the user does not confirm, the block keeps its parameters.
    if (!run || run(this, pages, GetNom(), true) != FCT_IDOK) {
        return;
    }
    PublishProprietes();
    std::vector<uint8_t> octets(DC1A_TAILLE_PARAMS, 0);
    // If the library gives nothing back, the record still holds the values read at the start, and
    // those are set again.
    if (dll->GetParams(octets.data())) {
        DepaqueteValeurs(octets, *record);
    }
    SetParams(*record);
}

// ---------------------------------------------------------------- extended block

CFctMetierExt::CFctMetierExt(std::shared_ptr<CFctMetierDef> def) : CFctMetier(std::move(def))
{
    // The kind under which InstallFctMetier registers its loader, so a saved block of this class
    // is made again by that loader.
    m_nKind = OBJ_FCT_METIER_EXT;
}

CFctMetierExt::~CFctMetierExt()
{
    FreeDescriptor();
    if (m_pGraphe != nullptr) {
        m_pGraphe->RemoveObjet(this);
    }
}

// Here the record passes through the pages: they are filled from it, the sheet is run, and only
// after confirmation do they write into it and the block take it.
void CFctMetierExt::EditParamMetier(int)
{
    std::vector<uint8_t> description;
    if (!Description(GetDll(), description)) {
        return;
    }
    SPagesParam pages;
    std::unique_ptr<IFctParamPage> page = PageMetier(this, description, pages);
    auto record = std::make_unique<FCTMET_DES_PARAM>();
    GetParams(*record);
    for (int k = 0; k < pages.nPages; ++k) {
        pages.pages[k]->LoadParams(*record);
    }
    const auto& run = FctServices().runSheet;
    if (!run || run(this, pages, GetNomType(), false) != FCT_IDOK) {
        return;
    }
    for (int k = 0; k < pages.nPages; ++k) {
        pages.pages[k]->StoreParams(*record);
    }
    SetParams(*record);
}

// ---------------------------------------------------------------- factory and slots

CFctBase* CreateMetier(uint16_t type, CDllMetier* dll)
{
    if (dll == nullptr) {
        return nullptr;
    }
    std::shared_ptr<CFctMetierDef> def;
    // When a block of this type is already known, its definition is shared, so the descriptor is
    // loaded once for them all.
    if (auto* prototype = dynamic_cast<CFctMetier*>(CFctGraphe::FindBlocParType(type))) {
        def = prototype->GetDefinition();
    }
    if (!def) {
        def = std::make_shared<CFctMetierDef>(dll);
        // A failure is not fatal: GetType then falls back on the code given by the library.
        def->LoadDescriptor();
    }
    return new CFctMetier(std::move(def));
}

// Slots needed on a module of this category. It is 0 for a block that is not a business function,
// that has no library, or whose library has no entry for the category.
int GetNbSlots(CFctBase* bloc, uint8_t categorie)
{
    auto* metier = dynamic_cast<CFctMetier*>(bloc);
    CDllMetier* dll = metier != nullptr ? metier->GetDll() : nullptr;
    SPerformanceEntree entree{};
    if (dll == nullptr || !dll->GetInfoModule(categorie, &entree)) {
        return 0;
    }
    return entree.nbSlotsMetier;
}

// Slots are held once per type, not per block: the first block reserves them, and the next of that
// type is accepted at once. Returns 1 to accept the block and 0 to refuse it.
int CheckSlotsMetier(CFctGraphe* graphe, CFctBase* bloc)
{
    if (bloc == nullptr || graphe == nullptr || graphe->GetSlotsMetier().count(bloc->GetType()) != 0
        || AutresDuType(graphe, bloc) > 0) {
        return 1;
    }
    IFctSlotsModule* slots = SlotsModule(graphe, bloc);
    // A document that does not manage slots sets no limit.
    if (slots == nullptr) {
        return 1;
    }
    const int n = GetNbSlots(bloc, slots->GetCategoriePerf());
    // With 3 slots free and 4 needed, the block is refused and carries the message that explains
    // why.
    if (slots->GetNbSlotsLibres() < n) {
        bloc->SetMessageChargement(FormatLang(IDS_FCT_FONCTION, bloc->GetNomType(),
                                                        bloc->GetType(), LoadLangString(IDS_FCT_SLOTS_MODULE)));
        return 0;
    }
    if (!slots->ReserveSlots(n)) {
        return 0;
    }
    // What was reserved is what goes back, whatever the module becomes.
    graphe->GetSlotsMetier()[bloc->GetType()] = n;
    return 1;
}

// Undoes CheckSlotsMetier when the last block of a type leaves. The block itself is not counted
// among the others, so the call works while it is still listed in the graph.
void LibereSlotsMetier(CFctGraphe* graphe, CFctBase* bloc)
{
    if (graphe == nullptr || bloc == nullptr) {
        return;
    }
    auto& reserves = graphe->GetSlotsMetier();
    const auto it = reserves.find(bloc->GetType());
    if (it == reserves.end() || AutresDuType(graphe, bloc) > 0) {
        return;
    }
    // Copied before the erase, which makes the iterator invalid.
    const int n = it->second;
    reserves.erase(it);
    if (IFctSlotsModule* slots = SlotsModule(graphe, bloc)) {
        slots->RendSlots(n);
    }
}

// Makes the reservations anew for the blocks already in the graph, taking the first of each type.
void ReserveSlotsGraphe(CFctGraphe* graphe)
{
    if (graphe == nullptr) {
        return;
    }
    // This only forgets the earlier reservations; no slots are given back to the module here.
    graphe->GetSlotsMetier().clear();
    for (POSITION pos = graphe->GetBlocs().GetHeadPosition(); pos != nullptr;) {
        auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (bloc == nullptr || bloc->GetModeType() != FCT_MODE_TYPE_METIER
            || graphe->GetSlotsMetier().count(bloc->GetType()) != 0) {
            continue;
        }
        IFctSlotsModule* slots = SlotsModule(graphe, bloc);
        if (slots == nullptr) {
            return;
        }
        const int n = GetNbSlots(bloc, slots->GetCategoriePerf());
        // A type that does not fit gets no entry, so LibereSlotsMetier will not later return slots
        // that were never taken.
        if (slots->GetNbSlotsLibres() >= n && slots->ReserveSlots(n)) {
            graphe->GetSlotsMetier()[bloc->GetType()] = n;
        }
    }
}

// Connects business functions to the loader and to the graph's services. Each callback keeps its
// own copy of findDll, so the caller's function object need not outlive this call.
void InstallFctMetier(std::function<CDllMetier*(uint16_t type)> findDll)
{
    // A stored business-function block names its function: the library
    // that declares it makes it, else the load stops with 37202.
    RegisterKindLoader(OBJ_FCT_METIER_EXT, {[findDll](CBaseBuffer& ar, const SBaseLoadContext&) {
        uint16_t code = 0;
        ar.ReadWord(code);
        CDllMetier* dll = findDll ? findDll(code) : nullptr;
        if (dll == nullptr) {
            FctMessageBox(FormatLang(IDS_FCT_METIER_MANQUANTE, code), true);
            // The load stops here; the user has been told why.
            throw CBaseException(CBaseException::kDejaSignale, platform::Format("fonction %u", code));
        }
        // Each block loaded this way gets a definition of its own, unlike those from CreateMetier.
        auto def = std::make_shared<CFctMetierDef>(dll);
        def->LoadDescriptor();
        auto bloc = std::make_unique<CFctMetierExt>(std::move(def));
        // The data is allocated before the block is handed back to the loader.
        bloc->AllocData();
        return std::unique_ptr<CBaseObjet>(std::move(bloc));
    }, {}});
    FctServices().createMetier = [findDll](uint16_t type) -> CFctBase* {
        return findDll ? CreateMetier(type, findDll(type)) : nullptr;
    };
    // AfterLoad calls this for each loaded business block before adding it to the graph.
    FctServices().checkSlotsMetier = [](CFctGraphe* graphe, CFctBase* bloc) {
        return CheckSlotsMetier(graphe, bloc) != 0;
    };
}
