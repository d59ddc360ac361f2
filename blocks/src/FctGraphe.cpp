/*
 * Holds the blocks of a program and creates, numbers, counts and removes them. A registry maps a
 * type to its creator, and shared prototypes carry the definitions. A new block is built by
 * CreateBlocData and passes through AdopterBloc to AddBloc, which counts it, numbers it, enters
 * its data in the header's table and attaches it; RemoveObjet undoes this. List, table and counts
 * describe the same blocks, so they have to change together. Prototypes must exist before Init
 * fills the type counts of an FBD document.
 */
#include "blocks/FctGraphe.h"
#include "blocks/FbdBlocs.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "blocks/FbdFonctions.h"
#include "blocks/FctMetier.h"
#include "blocks/FctStandard.h"
#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/BaseLoad.h"
#include "core/LangString.h"
#include "platform/Text.h"

// The classes of the SFC steps, time switch, counter and comparator.
#include "blocks/FctRegistreSfcFonctions.h"

namespace {

constexpr uint16_t kTypeDispatcher = 159;

// Built on first use, so that a registration made while the program is still starting finds the
// map ready.
std::unordered_map<uint16_t, FctCreateur>& Createurs()
{
    static std::unordered_map<uint16_t, FctCreateur> createurs;
    return createurs;
}

// The letters I, M and O are left out, and V is the last: index 8 is '9', index 9 is 'A' and index
// 17 is 'J'.
constexpr char kCaracteresNumero[] = "123456789ABCDEFGHJKLNPQRSTUV";
constexpr int kNbCaracteresNumero = 28;

// The order matters: prototypes are added in it, and Init builds the type counts by walking them.
constexpr uint16_t kPrototypesFbd[] = {
    35, 33, 36, 34, 39, 40, 49, 50, 51, 57, 56, 52, 59, 60, 38, 53, 61, 6, 24,
    26, 8, 1, 28, 3, 82, 5, 30, 10, 29, 9, 27, 58, 32, 80, 81, 7, 4, 62, 83,
    2, 21, 22, 23, 25, 31, 84, 85, 86, 42, 43, 44, 45, 46, 47, 48,
};
constexpr uint16_t kPrototypesLd[] = {159, 151, 152, 153, 154, 155, 156, 157, 161, 162, 166, 167, 168, 173};

// Writing to the map replaces an earlier creator of the same type, so the last registration wins.
template <uint16_t N>
void RegisterFbd()
{
    Createurs()[N] = [] { return static_cast<CFctBase*>(new CFctStandardFBD<N>()); };
}

template <uint16_t N>
void RegisterLd()
{
    Createurs()[N] = [] { return static_cast<CFctBase*>(new CFctStandard<N>()); };
}

template <uint16_t... Ns>
void RegisterFbdList(std::integer_sequence<uint16_t, Ns...>)
{
    (RegisterFbd<Ns>(), ...);
}

template <uint16_t... Ns>
void RegisterLdList(std::integer_sequence<uint16_t, Ns...>)
{
    (RegisterLd<Ns>(), ...);
}

} // namespace

// ---------------------------------------------------------------- construction

CFctGraphe::CFctGraphe()
{
    m_nKind = OBJ_GRAPHE;
}

// Sets m_bDestruction first, which makes RemoveObjet return at once when a dying block calls it.
// Otherwise the blocks would alter lists and tables that are being taken down.
CFctGraphe::~CFctGraphe()
{
    m_bDestruction = true;
    ClearGroupes();
    auto detachAndDelete = [](CBaseGestObjet& liste) {
        while (CBaseObjet* objet = liste.GetHead()) {
            // Taken out of the list and cut from the graph before the delete, so that the loop
            // moves on and the block's destructor has no graph to call.
            liste.RemoveObjet(objet);
            if (auto* bloc = dynamic_cast<CFctBase*>(objet)) {
                bloc->SetGraphe(nullptr);
            }
            delete objet;
        }
    };
    detachAndDelete(m_Blocs);
    detachAndDelete(m_BlocsExt);
    m_Infos.DeleteAll();
    m_Liens.DeleteAll();
    // The prototypes outlive the graph, so those that point at it are only detached.
    for (POSITION pos = Prototypes().GetHeadPosition(); pos != nullptr;) {
        if (auto* proto = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos))) {
            if (proto->GetGraphe() == this) {
                proto->SetGraphe(nullptr);
            }
        }
    }
}

int CFctGraphe::Init(IFctDocument* document)
{
    m_pDocument = document;
    if (!m_pEntete) {
        m_pEntete = std::make_unique<SFctEntete>();
    }
    SFctEntete& e = *m_pEntete;
    // Clears the whole header, block tables included, so Init has to run before blocks are added.
    e = SFctEntete{};
    const std::string auteur = LoadLangString(IDS_FCT_AUTEUR);
    const std::string titre = LoadLangString(IDS_FCT_TITRE);
    // The author has 32 bytes from 128 and the title 24 bytes from 160. Longer texts are cut and
    // shorter ones leave zeros; a text that fills its field has no terminating zero.
    std::memcpy(&e.octets[128], auteur.data(), std::min<size_t>(auteur.size(), 32));
    std::memcpy(&e.octets[160], titre.data(), std::min<size_t>(titre.size(), 24));
    e.octets[199] = 1;
    e.octets[204] = 16;
    e.octets[210] = 1;
    e.octets[211] = 0;
    e.octets[212] = 0;
    e.octets[213] = 1;
    e.octets[214] = 2;
    e.octets[215] = 0;
    // Only FBD documents get type counts here, one per prototype. AddBloc applies a limit only to
    // a type that has such an entry.
    if (document != nullptr && document->GetLangage() == FCT_LANGAGE_FBD) {
        m_Infos.DeleteAll();
        for (POSITION pos = Prototypes().GetHeadPosition(); pos != nullptr;) {
            if (auto* proto = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos))) {
                m_Infos.AddObjet(new CFctInfo(proto->GetType()));
            }
        }
    }
    return 1;
}

// Moves the blocks rather than copying them: the source ends with an empty block list, while its
// business extension blocks stay where they are. Copying a graph onto itself does nothing.
void CFctGraphe::Copy(CBaseObjet* other)
{
    auto* source = dynamic_cast<CFctGraphe*>(other);
    if (source == nullptr || source == this) {
        return;
    }
    CBaseObjet::Copy(other);
    m_nNextNumero = source->m_nNextNumero;
    m_nNextLibelle = source->m_nNextLibelle;
    m_nIdBlocs = source->m_nIdBlocs;
    m_nIdBlocsExt = source->m_nIdBlocsExt;
    DeleteBlocs();
    // The blocks move: a block is held by one graph only, so that each is
    // deleted once.
    while (CBaseObjet* objet = source->m_Blocs.GetHead()) {
        source->m_Blocs.RemoveObjet(objet);
        auto* bloc = static_cast<CFctBase*>(objet);
        source->RemoveTableBloc(bloc->GetData());
        // The data changes table along with its block. AttachBloc is used instead of AddBloc, so
        // the blocks keep their numbers and no type count is touched.
        AddTableBloc(bloc->GetData());
        AttachBloc(bloc);
    }
}

// ---------------------------------------------------------------- factory

namespace {

void EnsureStandard()
{
    static bool done = false;
    if (!done) {
        // Set before the call: a registration that comes in through RegisterBloc would otherwise
        // start the whole sequence again without end.
        done = true;
        CFctGraphe::RegisterBlocsStandard();
    }
}

} // namespace

void CFctGraphe::RegisterBloc(uint16_t type, FctCreateur createur)
{
    // The standard creators go in first, so that they cannot later overwrite the one given here.
    EnsureStandard();
    Createurs()[type] = std::move(createur);
}

// The generic classes are registered before the specific ones. The map keeps one creator per type,
// so a specific class has to come after the generic class of its type to take its place.
void CFctGraphe::RegisterBlocsStandard()
{
    RegisterFbdList(std::integer_sequence<uint16_t, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10>{});
    RegisterFbdList(std::integer_sequence<uint16_t, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                                          31, 32, 33, 34, 35, 36, 37, 38, 39, 40>{});
    RegisterFbdList(std::integer_sequence<uint16_t, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51,
                                          52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62>{});
    RegisterFbdList(std::integer_sequence<uint16_t, 80, 81, 82, 83, 84, 85, 86>{});
    RegisterFctBlocsSfcFonctions();
    RegisterLdList(std::integer_sequence<uint16_t, 151, 152, 153, 154, 155, 156, 157, 161, 162,
                                         166, 167, 168, 173>{});
    Createurs()[kTypeDispatcher] = [] { return static_cast<CFctBase*>(new CFctStandard<kTypeDispatcher>()); };
    RegisterBlocsFbdEntreesTempos();
    RegisterFbdFonctions();
}

bool CFctGraphe::IsTypeCompile(uint16_t type)
{
    EnsureStandard();
    const auto it = Createurs().find(type);
    // An entry with an empty creator counts as absent, as it does in CreateBloc.
    return it != Createurs().end() && it->second;
}

// Tries the registered creator, then the business factory, and falls back on a CFctInconnue that
// keeps the type number, so a type nobody knows still gives a block. The caller owns the result.
CFctBase* CFctGraphe::CreateBloc(uint16_t type)
{
    EnsureStandard();
    const auto it = Createurs().find(type);
    if (type != 0 && it != Createurs().end() && it->second) {
        return it->second();
    }
    if (const auto& metier = FctServices().createMetier) {
        if (CFctBase* bloc = metier(type)) {
            return bloc;
        }
    }
    return new CFctInconnue(type);
}

// The block comes back with its definition and data but in no graph: it belongs to the caller
// until AddBloc or AdopterBloc takes it.
CFctBase* CFctGraphe::CreateBlocData(uint16_t type)
{
    CFctBase* bloc = CreateBloc(type);
    if (bloc == nullptr) {
        return nullptr;
    }
    if (bloc->GetDescriptor() == nullptr) {
        // Types without a prototype get their definition when first used.
        bloc->LoadDescriptor();
    }
    bloc->AllocData();
    return bloc;
}

// One list for the whole program, shared by the graphs.
CBaseGestObjet& CFctGraphe::Prototypes()
{
    static CBaseGestObjet prototypes(false);
    return prototypes;
}

// A type whose definition does not load leaves no prototype. Nothing checks for an existing one: a
// second call adds another, and FindBlocParType keeps returning the first in the list.
CFctBase* CFctGraphe::CreatePrototype(uint16_t type)
{
    CFctBase* bloc = CreateBloc(type);
    if (bloc == nullptr) {
        return nullptr;
    }
    if (!bloc->LoadDescriptor()) {
        delete bloc;
        return nullptr;
    }
    Prototypes().AddObjet(bloc);
    return bloc;
}

void CFctGraphe::CreatePrototypesFbd()
{
    for (uint16_t type : kPrototypesFbd) {
        CreatePrototype(type);
    }
}

void CFctGraphe::CreatePrototypesLd()
{
    for (uint16_t type : kPrototypesLd) {
        CreatePrototype(type);
    }
}

void CFctGraphe::DeletePrototypes()
{
    CBaseGestObjet& prototypes = Prototypes();
    while (CBaseObjet* objet = prototypes.GetHead()) {
        // Removed before the delete, so that GetHead moves on to the next prototype.
        prototypes.RemoveObjet(objet);
        if (auto* bloc = dynamic_cast<CFctBase*>(objet)) {
            bloc->FreeDescriptor();
            bloc->SetGraphe(nullptr);
        }
        delete objet;
    }
}

CFctBase* CFctGraphe::FindBlocParType(uint16_t type)
{
    for (POSITION pos = Prototypes().GetHeadPosition(); pos != nullptr;) {
        auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (bloc != nullptr && bloc->GetType() == type) {
            return bloc;
        }
    }
    return nullptr;
}

// Only ladder types are compared, so a block of another language with the same code is passed
// over.
CFctBase* CFctGraphe::FindPrototypeParMnemonique(uint32_t code)
{
    for (POSITION pos = Prototypes().GetHeadPosition(); pos != nullptr;) {
        auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (bloc != nullptr && IsTypeLadder(bloc->GetType()) && bloc->GetMnemonique() == code) {
            return bloc;
        }
    }
    return nullptr;
}

// An index outside 0 to 27 gives '0', which is not in the table.
uint32_t CFctGraphe::GetCaractereNumero(int n)
{
    return n >= 0 && n < kNbCaracteresNumero ? static_cast<uint32_t>(kCaracteresNumero[n]) : '0';
}

// The reverse of GetCaractereNumero: 'A' gives 9. A character outside the table gives 0, the same
// answer as '1'.
int CFctGraphe::FindNumeroCaractere(uint32_t c)
{
    for (int n = 0; n < kNbCaracteresNumero; ++n) {
        if (static_cast<uint32_t>(kCaracteresNumero[n]) == c) {
            return n;
        }
    }
    return 0;
}

// Pads to two digits without cutting: 7 gives "B07" and 123 gives "B123".
std::string CFctGraphe::FormatNumeroBloc(uint16_t numero)
{
    return platform::Format("B%02d", numero);
}

namespace {

enum : uint32_t { IDS_FCT_INCONNUE = 37102 }; // "Fonction inconnue"

// A block read into an open document. Pasted into the supervision view, a
// block that still lives takes the place of its copy (the pasted graphics
// then show it), and a copy of one that does not is marked unknown. A
// ladder element takes its place in the document's graph: what was read is
// copied into the element of that number, or, out of a project file, an
// unknown block stands for it.
CBaseObjet* AjusterBloc(CBaseObjet* objet, uint32_t storedId, const SBaseLoadContext& ctx)
{
    auto* bloc = dynamic_cast<CFctBase*>(objet);
    if (bloc == nullptr) {
        return objet;
    }
    if (ctx.nContextKind == OBJ_VUE_SUPERVISION && !bloc->IsLadder()) {
        auto* vivant = dynamic_cast<CFctBase*>(FindObjet(storedId));
        if (vivant != nullptr && vivant != bloc) {
            delete bloc;
            // Ties the stored identifier to the living block, so that the graphics read with it
            // refer to that block. The null result says that the copy just read is gone.
            AddLoadedObjet(storedId, vivant);
            return nullptr;
        }
        if (bloc->GetCommentaire().empty()) {
            bloc->SetCommentaire(LoadLangString(IDS_FCT_INCONNUE));
        }
        return bloc;
    }
    if (ctx.pDocument == nullptr) {
        return bloc;
    }
    auto* graphe = dynamic_cast<CFctGraphe*>(ctx.pDocument->GetLiveObjet(OBJ_GRAPHE));
    if (!bloc->IsLadder()) {
        // A block pasted into an editing view joins the open document's
        // graph as a new block does: a business block must find free slots
        // (else it is dropped, its graphics then go), and it is numbered.
        if (graphe != nullptr && !ctx.IsProjectFile() && !graphe->GetBlocs().Find(bloc)
            && !graphe->AdopterBloc(bloc)) {
            // AdopterBloc has already deleted the block when it returns false, so only its
            // identifier is left to clear.
            AddLoadedObjet(storedId, nullptr);
            return nullptr;
        }
        return bloc;
    }
    CFctBase* existant = graphe != nullptr ? graphe->GetBloc(bloc->GetNumero()) : nullptr;
    if (existant != nullptr && existant != bloc) {
        // The element in the graph keeps its identity and takes the content read. The copy has to
        // come before the delete, and the stored identifier then leads to the existing element.
        existant->CopyBloc(bloc);
        delete bloc;
        AddLoadedObjet(storedId, existant);
        return nullptr;
    }
    if (existant == nullptr && !ctx.IsProjectFile()) {
        auto* inconnu = new CFctInconnue(bloc->GetType());
        delete bloc;
        AddLoadedObjet(storedId, inconnu);
        // The unknown block was created here and not by the loader, so it has to be reported to
        // the loading code.
        NoteLoadCreated(inconnu);
        return inconnu;
    }
    return bloc;
}

} // namespace

void CFctGraphe::RegisterLoaders()
{
    RegisterKindLoader(OBJ_FONCTION, {[](CBaseBuffer& ar, const SBaseLoadContext&) -> std::unique_ptr<CBaseObjet> {
        // The type word comes first because it decides the class to create; the object is only
        // built here.
        uint16_t type = 0;
        ar.ReadWord(type);
        return std::unique_ptr<CBaseObjet>(CreateBlocData(type));
    }, &AjusterBloc});
    RegisterKindLoader(OBJ_FCT_LIEN, {[](CBaseBuffer&, const SBaseLoadContext&) {
        return std::unique_ptr<CBaseObjet>(new CFctLien());
    }, {}});
}

// ---------------------------------------------------------------- adding and removing

CFctBase* CFctGraphe::NewBloc(uint16_t type, IFctDocument* document)
{
    // The document only has to exist: without one, given or active, no block is made.
    if (document == nullptr) {
        document = GetActiveFctDocument();
        if (document == nullptr) {
            return nullptr;
        }
    }
    CFctBase* bloc = CreateBlocData(type);
    if (bloc == nullptr) {
        return nullptr;
    }
    // On refusal AdopterBloc has deleted the block, so a null result leaves the caller nothing to
    // free.
    return AdopterBloc(bloc) ? bloc : nullptr;
}

// Takes the block over. When the result is false the block has been deleted, and the caller must
// not use it again.
bool CFctGraphe::AdopterBloc(CFctBase* bloc)
{
    if (bloc->GetModeType() == FCT_MODE_TYPE_METIER) {
        const auto& check = FctServices().checkSlotsMetier;
        if (check && !check(this, bloc)) {
            // Not added: say why now (nothing else would) and drop it.
            if (const std::string* message = bloc->GetMessageChargement()) {
                FctMessageBox(*message, true);
            }
            delete bloc;
            return false;
        }
        const auto& present = FctServices().binaireMetierPresent;
        // A missing binary only warns, and the block is still added; missing slots, tested above,
        // refuse it.
        if (present && !present(this, bloc)) {
            FctMessageBox(FormatLang(IDS_FCT_BINAIRE_METIER, bloc->GetType()), true);
        }
    }
    // A block can arrive with a message from its loading. Only one that appears during AddBloc
    // means a refusal here.
    const bool dejaSignale = bloc->GetMessageChargement() != nullptr;
    AddBloc(bloc, 1);
    // A type the module forbids or already holds as often as it allows, or
    // a full program: the block does not stay, and the user is told why.
    const std::string* message = bloc->GetMessageChargement();
    if (!dejaSignale && message != nullptr) {
        FctMessageBox(*message, true);
        RemoveObjet(bloc);
        delete bloc;
        return false;
    }
    return true;
}

// Returns 0 for a null block, or for an extension block whose table is full, which then stays with
// the caller. A refused ordinary block is still attached, with a message that tells why:
// AdopterBloc reads it and takes the block out again, so other callers have to look at the message
// too.
int CFctGraphe::AddBloc(CFctBase* bloc, int numbering)
{
    if (bloc == nullptr) {
        return 0;
    }
    // Extension blocks have their own table and list, and are neither counted nor numbered.
    if (bloc->GetKind() == OBJ_FCT_METIER_EXT) {
        if (!AddTableExt(bloc->GetData())) {
            return 0;
        }
        bloc->SetGraphe(this);
        m_BlocsExt.AddObjet(bloc);
        return 1;
    }
    if (CFctInfo* info = FindInfo(bloc->GetType())) {
        if (!info->AddInstance()) {
            bloc->SetMessageChargement(
                FormatLang(IDS_FCT_MAX_EXEMPLAIRES, bloc->GetNomType()));
            return AttachBloc(bloc);
        }
    }
    // With numbering at 0 the block keeps the number it came with. Ladder elements keep theirs in
    // both cases, because it identifies them.
    if (numbering != 0 && !bloc->IsLadder()) {
        bloc->SetNumero(NextNumeroLibre());
    }
    // Fails when no entry is free, and also when the block has no data.
    if (!AddTableBloc(bloc->GetData())) {
        bloc->SetMessageChargement(bloc->FormatErreurFonction(LoadLangString(IDS_FCT_GRAPHE_PLEIN)));
        return AttachBloc(bloc);
    }
    if (m_pDocument != nullptr) {
        m_pDocument->SetProgrammeModifie();
    }
    return AttachBloc(bloc);
}

int CFctGraphe::AttachBloc(CFctBase* bloc)
{
    bloc->SetGraphe(this);
    return m_Blocs.AddObjet(bloc) != nullptr ? 1 : 0;
}

// Takes the block out without deleting it, which is left to the caller. A block's destructor can
// also come through here, hence the return while the graph itself is being destroyed.
void CFctGraphe::RemoveObjet(CFctBase* bloc)
{
    if (bloc == nullptr || m_bDestruction) {
        return;
    }
    if (m_pDocument != nullptr) {
        m_pDocument->SetProgrammeModifie();
    }
    // A block out of the graph no longer points at it, so that deleting it
    // after the graph is gone touches nothing.
    if (bloc->GetGraphe() == this) {
        bloc->SetGraphe(nullptr);
    }
    if (bloc->GetKind() == OBJ_FCT_METIER_EXT) {
        RemoveTableExt(bloc->GetData());
        m_BlocsExt.RemoveObjet(bloc);
        return;
    }
    RemoveTableBloc(bloc->GetData());
    // Only a block the graph holds gives its count back, so that removing
    // a block twice (and deleting it afterwards) counts once.
    if (m_Blocs.RemoveObjet(bloc)) {
        if (CFctInfo* info = FindInfo(bloc->GetType())) {
            info->RemoveInstance();
        }
        // The last block of a business type gives the module slots back,
        // whichever way it leaves (deleted, cut, the module changed).
        if (bloc->GetModeType() == FCT_MODE_TYPE_METIER) {
            LibereSlotsMetier(this, bloc);
        }
    }
}

void CFctGraphe::DeleteBlocs()
{
    while (CBaseObjet* objet = m_Blocs.GetHead()) {
        delete objet; // its destructor leaves the list through RemoveObjet
        // If the destructor did not take the block out, it is removed here; the loop would
        // otherwise meet the same head again.
        if (m_Blocs.GetHead() == objet) {
            m_Blocs.RemoveObjet(objet);
        }
    }
}

void CFctGraphe::DeleteBlocsExt()
{
    while (CBaseObjet* objet = m_BlocsExt.GetHead()) {
        delete objet;
        if (m_BlocsExt.GetHead() == objet) {
            m_BlocsExt.RemoveObjet(objet);
        }
    }
}

// Removes the extension blocks that offert turns down, asked with the type and the low byte of the
// first parameter. An empty function offers nothing, so they are all removed.
void CFctGraphe::PurgeMetierExt(const std::function<bool(uint16_t type, uint8_t index)>& offert)
{
    // Gathered first and removed afterwards, because removing a block during the walk could
    // invalidate the position.
    std::vector<CFctBase*> retires;
    for (POSITION pos = m_BlocsExt.GetHeadPosition(); pos != nullptr;) {
        auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (bloc != nullptr && !(offert && offert(bloc->GetType(), static_cast<uint8_t>(bloc->GetParamMot(0) & 0xFF)))) {
            retires.push_back(bloc);
        }
    }
    for (CFctBase* bloc : retires) {
        RemoveObjet(bloc);
        delete bloc;
    }
}

// Only takes the forbidden blocks out of the given list. They are not deleted, and the graph's own
// tables and counts do not change.
void CFctGraphe::RemoveBlocsInterdits(CBaseGestObjet& liste)
{
    std::vector<CBaseObjet*> interdits;
    for (POSITION pos = liste.GetHeadPosition(); pos != nullptr;) {
        auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (bloc == nullptr) {
            continue;
        }
        const CFctInfo* info = FindInfo(bloc->GetType());
        if (info != nullptr && info->m_nMode == FCT_INFO_INTERDIT) {
            interdits.push_back(bloc);
        }
    }
    for (CBaseObjet* objet : interdits) {
        liste.RemoveObjet(objet);
    }
}

// ---------------------------------------------------------------- tables

namespace {

// Fills the first free entry, which keeps the used entries packed at the front; 0 means that the
// table is full.
template <size_t N>
int AddTable(std::array<SFctData*, N>& table, SFctData* data)
{
    for (auto& entry : table) {
        if (entry == nullptr) {
            entry = data;
            return 1;
        }
    }
    return 0;
}

// Moves the last used entry into the gap, so the table stays packed but its order changes:
// removing B from A, B, C, D leaves A, D, C. AddTable and CountTableBlocs rely on there being no
// hole.
template <size_t N>
int RemoveTable(std::array<SFctData*, N>& table, const SFctData* data)
{
    if (data == nullptr) {
        return 0;
    }
    size_t used = 0;
    while (used < N && table[used] != nullptr) {
        ++used;
    }
    for (size_t i = 0; i < used; ++i) {
        if (table[i] == data) {
            table[i] = table[used - 1];
            table[used - 1] = nullptr;
            return 1;
        }
    }
    return 0;
}

} // namespace

int CFctGraphe::AddTableBloc(SFctData* data)
{
    if (!m_pEntete) {
        // The header is created on demand, so blocks can be added before Init; Init then clears
        // what they entered.
        m_pEntete = std::make_unique<SFctEntete>();
    }
    return data ? AddTable(m_pEntete->tableBlocs, data) : 0;
}

int CFctGraphe::AddTableExt(SFctData* data)
{
    if (!m_pEntete) {
        m_pEntete = std::make_unique<SFctEntete>();
    }
    return data ? AddTable(m_pEntete->tableExt, data) : 0;
}

int CFctGraphe::RemoveTableBloc(const SFctData* data)
{
    return m_pEntete ? RemoveTable(m_pEntete->tableBlocs, data) : 0;
}

int CFctGraphe::RemoveTableExt(const SFctData* data)
{
    return m_pEntete ? RemoveTable(m_pEntete->tableExt, data) : 0;
}

// Adds to count instead of setting it, so the caller gives the starting value. It stops at the
// first empty entry and returns 1 while the total is within FCT_NB_TABLE_BLOCS.
int CFctGraphe::CountTableBlocs(int& count) const
{
    if (m_pEntete) {
        for (const SFctData* data : m_pEntete->tableBlocs) {
            if (data == nullptr) {
                break;
            }
            ++count;
        }
    }
    return count <= FCT_NB_TABLE_BLOCS ? 1 : 0;
}

// ---------------------------------------------------------------- numbering

uint8_t CFctGraphe::NextNumeroLibre()
{
    const uint8_t start = m_nNextNumero;
    // The counter is 8 bits wide and wraps: with 254 and 255 in use and 0 free, a search from 254
    // gives 0. After a full turn it stops and returns the starting number, although that one is in
    // use. The number is not reserved, so two calls with no block added between them give the same
    // one.
    while (IsNumeroUtilise(m_nNextNumero)) {
        ++m_nNextNumero;
        if (m_nNextNumero == start) {
            break;
        }
    }
    return m_nNextNumero;
}

// Unlike NextNumeroLibre, moves the counter past the number, so that the next search starts after
// it.
uint8_t CFctGraphe::TakeNumeroLibre()
{
    const uint8_t numero = NextNumeroLibre();
    m_nNextNumero = static_cast<uint8_t>(numero + 1);
    return numero;
}

void CFctGraphe::RenumeroteBlocs()
{
    if (m_Blocs.IsEmpty()) {
        return;
    }
    // A ladder element's number is its name (its letter and index, which
    // the rungs, the lists and the file go by): it keeps it. The other
    // blocks take 0, 1, 2... in list order.
    uint16_t n = 0;
    ForEach([&](CFctBase* bloc) {
        // A ladder element whose number is not a valid element number is renumbered like the other
        // blocks.
        if (!bloc->IsLadder() || !CFctBase::IsNumeroBlocLd(bloc->GetNumero()))
            bloc->SetNumero(n++);
    });
    // The search resumes after the last number given: five renumbered blocks take 0 to 4 and the
    // next one tries 5. Past 255 the value wraps to 0.
    m_nNextNumero = static_cast<uint8_t>(n);
}

// Labels run from L01 in the order of the vector. Null links and kinds other than 0 and 2 are
// skipped.
void CFctGraphe::RenumeroteLiens(const std::vector<IFctLienLibelle*>& liens)
{
    m_nNextLibelle = 1;
    for (IFctLienLibelle* lien : liens) {
        if (lien == nullptr || (lien->GetKindLien() != 0 && lien->GetKindLien() != 2)) {
            continue;
        }
        // The number advances only when the link accepts the label: if L02 is refused, the next
        // link is offered L02 again, and the sequence has no gap.
        if (lien->SetLibelle(platform::Format("L%02d", m_nNextLibelle))) {
            ++m_nNextLibelle;
        }
    }
}
