// Loading object streams and relinking what they refer to.
#include "core/BaseLoad.h"

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/BaseFile.h"
#include "core/BaseGestObjet.h"
#include "core/BaseSerialiseList.h"
#include "core/LangString.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

namespace {

struct SCree {
    CBaseObjet* pObjet;
    uint32_t nId;
};

// The global load state.
struct SLoadState {
    CBaseMap<uint32_t, CBaseObjet*> mapObjetsLus;
    CBaseMap<uint32_t, CBaseSerialiseList*> mapSerialiseLists;
    CBaseMap<uint32_t, CBaseListAbonne*> mapListesAbonnes;
    std::vector<std::string> warnings;
    uint32_t nContextKind = 0;
    CBaseDocContext* pDocument = nullptr;
    bool bEnCours = false; // between LoadObjets and the end of the load
    std::vector<SCree> crees; // every object this load made, in order
    std::unordered_map<const CBaseObjet*, uint32_t> creeIds; // latest id made at an address
    // How many entries of the three maps point to an object, so that a
    // destroyed object is looked for in them only when it is there.
    std::unordered_map<const CBaseObjet*, int> refs;
};

// Made at first use and never destroyed: objects destroyed at program exit
// still look themselves up in it.
SLoadState& State()
{
    static SLoadState* const s_pState = new SLoadState;
    return *s_pState;
}

std::map<uint32_t, SBaseKindLoader>& Loaders()
{
    static std::map<uint32_t, SBaseKindLoader> loaders = [] {
        std::map<uint32_t, SBaseKindLoader> builtIn;
        builtIn[OBJ_SERIALISE_LIST].create = [](CBaseBuffer&, const SBaseLoadContext&) {
            return std::unique_ptr<CBaseObjet>(new CBaseSerialiseList);
        };
        builtIn[OBJ_GEST_OBJET].create = [](CBaseBuffer&, const SBaseLoadContext&) {
            return std::unique_ptr<CBaseObjet>(new CBaseGestObjet);
        };
        builtIn[OBJ_LIST_ABONNE].create = [](CBaseBuffer&, const SBaseLoadContext&) {
            return std::unique_ptr<CBaseObjet>(new CBaseListAbonne);
        };
        return builtIn;
    }();
    return loaders;
}

std::map<int, std::function<void(const SBaseLoadContext&)>>& Finishers()
{
    static std::map<int, std::function<void(const SBaseLoadContext&)>> finishers;
    return finishers;
}

// Kept past the end of the load, for the open that ran it to tell.
std::vector<std::string>& Pertes()
{
    static std::vector<std::string> pertes;
    return pertes;
}

BaseLoadWarningsDialog& WarningsDialog()
{
    static BaseLoadWarningsDialog dialog;
    return dialog;
}

void Ref(const CBaseObjet* object)
{
    if (object != nullptr) {
        ++State().refs[object];
    }
}

void Unref(const CBaseObjet* object)
{
    auto& refs = State().refs;
    auto it = refs.find(object);
    if (it != refs.end() && --it->second == 0) {
        refs.erase(it);
    }
}

// Files value under key in one of the load maps; returns the value it replaced.
template <class V>
V* Put(CBaseMap<uint32_t, V*>& map, uint32_t key, V* value)
{
    V* previous = nullptr;
    if (V** old = map.Lookup(key)) {
        previous = *old;
        Unref(previous);
    }
    map.SetAt(key, value);
    Ref(value);
    return previous;
}

template <class V>
void Drop(CBaseMap<uint32_t, V*>& map, uint32_t key)
{
    if (V** old = map.Lookup(key)) {
        Unref(*old);
        map.RemoveKey(key);
    }
}

void NoteCree(CBaseObjet* object)
{
    State().crees.push_back({object, object->GetId()});
    State().creeIds[object] = object->GetId();
}

bool IsLiveKind(uint32_t kind)
{
    switch (kind) {
    case OBJ_VUE_EDIT:
    case OBJ_VUE_SUPERVISION:
    case OBJ_VUE_FACE_AVANT:
    case OBJ_VUE_LD_EDIT:
    case OBJ_VUE_LD_FACE_AVANT:
    case OBJ_VUE_LD_PARAM:
    case OBJ_VUE_LD_TEXTES:
    case OBJ_GFX_LD_VUE:
    case OBJ_GRAPHE:
        return true;
    default:
        return false;
    }
}

bool IsCree(const CBaseObjet* object)
{
    const auto& ids = State().creeIds;
    auto it = ids.find(object);
    return it != ids.end() && IsObjetAlive(object, it->second);
}

// The earlier object of a duplicated stored id: nothing will ever reach it,
// so it goes when the load made it.
void DropReplaced(CBaseObjet* earlier, CBaseObjet* later)
{
    if (earlier != nullptr && earlier != later && IsCree(earlier)) {
        delete earlier;
    }
}

[[noreturn]] void FailRecord(const char* why, uint32_t kind, uint32_t storedId)
{
    CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues,
                            platform::Format("%s 0x%08X, identifiant %u", why, kind, storedId));
}

void ResolveSerialiseLists()
{
    SLoadState& st = State();
    for (const auto& [ownerId, list] : st.mapSerialiseLists.Entries()) {
        Drop(st.mapSerialiseLists, ownerId);
        std::unique_ptr<CBaseSerialiseList> guard(list);
        CBaseObjet* const* ownerEntry = st.mapObjetsLus.Lookup(ownerId);
        if (ownerEntry == nullptr) {
            CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues,
                                    platform::Format("liste d'objets sans propri\xE9taire, identifiant %u", ownerId));
        }
        if (*ownerEntry == nullptr) {
            continue; // the owner was deliberately dropped: so is its list
        }
        auto* owner = dynamic_cast<CBaseGestObjet*>(*ownerEntry);
        if (owner == nullptr) {
            CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues,
                                    platform::Format("liste d'objets d'un objet qui n'est pas un gestionnaire, identifiant %u", ownerId));
        }
        for (uint32_t id : list->GetStoredIds()) {
            if (id == ownerId) {
                CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues,
                                        platform::Format("objet %u dans sa propre liste", ownerId));
            }
            CBaseObjet* const* entry = st.mapObjetsLus.Lookup(id);
            if (entry == nullptr) {
                CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues,
                                        platform::Format("objet %u absent de la liste de l'objet %u", id, ownerId));
            }
            if (*entry != nullptr) {
                owner->AddObjet(*entry);
            }
        }
    }
}

void ResolveListesAbonnes()
{
    SLoadState& st = State();
    for (const auto& [observedId, list] : st.mapListesAbonnes.Entries()) {
        Drop(st.mapListesAbonnes, observedId);
        std::unique_ptr<CBaseListAbonne> guard(list);
        // An observed object outside the stream only loses its subscriptions.
        CBaseObjet* observed = FindLoadedObjet(observedId);
        if (observed == nullptr) {
            continue;
        }
        for (uint32_t id : list->GetStoredIds()) {
            if (id == observedId) {
                CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues,
                                        platform::Format("objet %u abonn\xE9 \xE0 lui-m\xEAme", observedId));
            }
            if (auto* abonne = dynamic_cast<CBaseAbonne*>(FindLoadedObjet(id))) {
                AddAbonne(observed, abonne);
            }
        }
    }
}

// A notification runs down subscriber lists: a chain of subscriptions that
// comes back to where it started would never end. Every object the load
// made is a starting point; the walk goes on through live objects too, since
// a stream may subscribe to them.
void RefuseCyclesAbonnes()
{
    enum : uint8_t { kEnCours = 1, kFini = 2 };
    std::unordered_map<const CBaseObjet*, uint8_t> etats;
    struct SEtape {
        CBaseObjet* pObjet;
        std::vector<CBaseObjet*> abonnes;
        size_t suivant;
    };
    const auto abonnesDe = [](const CBaseObjet* objet) {
        std::vector<CBaseObjet*> abonnes;
        if (const CBaseListAbonne* list = GetListAbonne(objet)) {
            for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
                abonnes.push_back(CBaseGestObjet::GetNext(pos));
            }
        }
        return abonnes;
    };
    for (const SCree& cree : State().crees) {
        if (!IsObjetAlive(cree.pObjet, cree.nId) || etats.count(cree.pObjet) != 0) {
            continue;
        }
        std::vector<SEtape> pile;
        pile.push_back({cree.pObjet, abonnesDe(cree.pObjet), 0});
        etats[cree.pObjet] = kEnCours;
        while (!pile.empty()) {
            SEtape& etape = pile.back();
            if (etape.suivant == etape.abonnes.size()) {
                etats[etape.pObjet] = kFini;
                pile.pop_back();
                continue;
            }
            CBaseObjet* abonne = etape.abonnes[etape.suivant++];
            const uint8_t etat = etats[abonne];
            if (etat == kEnCours) {
                CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues,
                                        platform::Format("abonnements en boucle autour de l'objet %u", abonne->GetId()));
            }
            if (etat == 0) {
                etats[abonne] = kEnCours;
                pile.push_back({abonne, abonnesDe(abonne), 0});
            }
        }
    }
}

void ClearState()
{
    SLoadState& st = State();
    st.mapObjetsLus.RemoveAll();
    st.mapSerialiseLists.RemoveAll();
    st.mapListesAbonnes.RemoveAll();
    st.warnings.clear();
    st.nContextKind = 0;
    st.pDocument = nullptr;
    st.bEnCours = false;
    st.crees.clear();
    st.creeIds.clear();
    st.refs.clear();
}

void SplitWarning(const std::string& warning, std::string& numero, std::string& message)
{
    const size_t lf = warning.find('\n');
    if (lf == std::string::npos) {
        numero.clear();
        message = warning;
    } else {
        numero = warning.substr(0, lf);
        message = warning.substr(lf + 1);
    }
}

} // namespace

bool SBaseLoadContext::IsProjectFile() const
{
    return pArchive != nullptr && pArchive->GetMedium() == MEDIUM_FICHIER;
}

void RegisterKindLoader(uint32_t kind, SBaseKindLoader loader)
{
    Loaders()[kind] = std::move(loader);
}

void UnregisterKindLoader(uint32_t kind)
{
    Loaders().erase(kind);
}

bool HasKindLoader(uint32_t kind)
{
    return Loaders().count(kind) != 0;
}

int AddLoadFinisher(std::function<void(const SBaseLoadContext&)> finisher)
{
    static int s_nNext = 0;
    Finishers()[++s_nNext] = std::move(finisher);
    return s_nNext;
}

void RemoveLoadFinisher(int handle)
{
    Finishers().erase(handle);
}

CBaseObjet* LoadObjet(CBaseBuffer& ar)
{
    if (ar.IsStoring()) {
        return nullptr;
    }
    SLoadState& st = State();
    uint32_t kind = 0;
    uint32_t storedId = 0;
    ar.ReadDWord(kind);
    ar.ReadDWord(storedId);
    const SBaseLoadContext ctx{&ar, st.nContextKind, st.pDocument};

    CBaseObjet* object = nullptr;
    SBaseKindLoader loader; // a copy: a factory may change the registry
    if (IsLiveKind(kind)) {
        object = st.pDocument ? st.pDocument->GetLiveObjet(kind) : nullptr;
        if (object == nullptr) {
            FailRecord("aucun objet du document pour le type", kind, storedId);
        }
    } else {
        auto it = Loaders().find(kind);
        if (it == Loaders().end() || !it->second.create) {
            FailRecord("type d'objet inconnu", kind, storedId);
        }
        loader = it->second;
        std::unique_ptr<CBaseObjet> made = loader.create(ar, ctx);
        if (!made) {
            FailRecord("objet non cr\xE9\xE9, type", kind, storedId);
        }
        object = made.release();
        NoteCree(object);
    }

    object->Serialize(ar);

    if (auto* listAbonne = dynamic_cast<CBaseListAbonne*>(object)) {
        DropReplaced(Put(st.mapListesAbonnes, listAbonne->GetObservedId(), listAbonne), listAbonne);
    } else if (auto* list = dynamic_cast<CBaseSerialiseList*>(object)) {
        DropReplaced(Put(st.mapSerialiseLists, list->GetOwnerId(), list), list);
    } else {
        DropReplaced(Put(st.mapObjetsLus, storedId, object), object);
    }

    if (loader.adjust) {
        return loader.adjust(object, storedId, ctx);
    }
    return object;
}

void LoadObjets(CBaseBuffer& ar, uint32_t contextKind, CBaseDocContext* document)
{
    SLoadState& st = State();
    st.nContextKind = contextKind;
    st.pDocument = document;
    if (ar.IsStoring()) {
        return;
    }
    st.bEnCours = true;
    Pertes().clear();
    while (!ar.IsEnd()) {
        LoadObjet(ar);
    }
    ResolveSerialiseLists();
    ResolveListesAbonnes();
    RefuseCyclesAbonnes();
    const SBaseLoadContext ctx{&ar, st.nContextKind, st.pDocument};
    for (const auto& [handle, finisher] : Finishers()) {
        finisher(ctx);
    }
}

void EndLoad(CBaseBuffer& ar)
{
    SLoadState& st = State();
    for (const auto& entry : st.mapSerialiseLists.Entries()) {
        Drop(st.mapSerialiseLists, entry.first);
        delete entry.second;
    }
    for (const auto& entry : st.mapListesAbonnes.Entries()) {
        Drop(st.mapListesAbonnes, entry.first);
        delete entry.second;
    }
    if (!st.mapObjetsLus.IsEmpty()) {
        const auto copy = st.mapObjetsLus.Entries();
        std::unordered_set<const CBaseObjet*> done;
        for (int pass = 0; pass < 3; ++pass) {
            for (const auto& [storedId, filed] : copy) {
                CBaseObjet* object = FindLoadedObjet(storedId);
                if (object == nullptr || object != filed || done.count(object) != 0) {
                    continue;
                }
                const uint32_t kind = object->GetKind();
                const int wanted = IsKindFonctionLike(kind) ? 0 : IsKindVue(kind) ? 1 : 2;
                if (wanted != pass) {
                    continue;
                }
                done.insert(object);
                object->AfterLoad(ar);
            }
        }
    }
    ShowLoadWarnings(ar.GetMedium() == MEDIUM_FICHIER);
    ClearState();
}

void AbortLoad()
{
    SLoadState& st = State();
    Pertes().clear();
    std::vector<SCree> alive;
    std::unordered_set<const CBaseObjet*> made;
    for (const SCree& cree : st.crees) {
        if (IsObjetAlive(cree.pObjet, cree.nId)) {
            alive.push_back(cree);
            made.insert(cree.pObjet);
        }
    }
    // Live managers of the document must not keep what is about to go, and
    // managers the load made must not delete live objects they were given.
    auto purge = [&](CBaseGestObjet* gest, bool keepMade) {
        for (POSITION pos = gest->GetHeadPosition(); pos != nullptr;) {
            CBaseObjet* held = CBaseGestObjet::GetNext(pos);
            if ((made.count(held) != 0) != keepMade) {
                gest->RemoveObjet(held);
            }
        }
    };
    for (const auto& [storedId, object] : st.mapObjetsLus.Entries()) {
        if (auto* gest = dynamic_cast<CBaseGestObjet*>(object); gest && made.count(gest) == 0) {
            purge(gest, false);
        }
    }
    for (const SCree& cree : alive) {
        if (auto* gest = dynamic_cast<CBaseGestObjet*>(cree.pObjet)) {
            purge(gest, true);
        }
    }
    for (const SCree& cree : alive) {
        if (IsObjetAlive(cree.pObjet, cree.nId)) {
            RemoveAllAbonnes(cree.pObjet);
        }
    }
    // The lists held by the list maps are objects the load made as well.
    for (const auto& entry : st.mapSerialiseLists.Entries()) {
        Drop(st.mapSerialiseLists, entry.first);
    }
    for (const auto& entry : st.mapListesAbonnes.Entries()) {
        Drop(st.mapListesAbonnes, entry.first);
    }
    for (auto it = alive.rbegin(); it != alive.rend(); ++it) {
        if (IsObjetAlive(it->pObjet, it->nId)) {
            delete it->pObjet;
        }
    }
    ClearState();
}

namespace {

// Whether a record can start at pos: the end of the stream, or a kind this
// load reads followed by its stored id.
bool DebutRecord(CBaseFile& file, uint64_t pos, uint64_t fin)
{
    if (pos == fin) {
        return true;
    }
    if (pos > fin || fin - pos < 8) {
        return false;
    }
    file.Seek(static_cast<int64_t>(pos), CBaseFile::kBegin);
    uint32_t kind = 0;
    file.ReadDWord(kind);
    if (IsLiveKind(kind)) {
        return true;
    }
    const auto it = Loaders().find(kind);
    return it != Loaders().end() && static_cast<bool>(it->second.create);
}

} // namespace

bool ReadCommentaireRecord(CBaseBuffer& ar, std::string& text, size_t suite, size_t drapeaux,
                           const std::function<std::string()>& perte)
{
    auto* file = dynamic_cast<CBaseFile*>(&ar);
    if (file == nullptr || ar.IsStoring() || ar.IsSnapshot() || ar.GetMedium() != MEDIUM_FICHIER
        || !State().bEnCours) {
        ar.ReadString(text);
        return false;
    }
    const uint64_t debut = file->GetPosition();
    const uint64_t fin = file->GetLength();
    // The first NUL from the start: the comment's end byte when it is whole.
    uint64_t nul = fin;
    std::string lu;
    bool entier = false;
    try {
        ar.ReadString(lu);
        nul = debut + lu.size();
        entier = true;
    } catch (const CBaseException&) {
        // No NUL up to the end: its place is looked for below.
    }
    if (entier && DebutRecord(*file, nul + 1 + suite, fin)) {
        file->Seek(static_cast<int64_t>(nul + 1), CBaseFile::kBegin);
        text = std::move(lu);
        return false;
    }
    // The next record's kind holds a NUL and the comment's bytes hold none:
    // without its end byte, the fields end at most `suite` bytes past the
    // first NUL, and the kind starts at most three bytes before it. The end
    // of the stream stands for the next record only when no NUL comes
    // before it: a file cut short after a whole comment is not told from
    // one whose last comment lost its end byte.
    uint64_t trouve = 0;
    int places = 0;
    const uint64_t bas = std::max<uint64_t>(debut + suite, nul >= 3 ? nul - 3 : 0);
    const auto drapeauxValides = [&](uint64_t q) {
        file->Seek(static_cast<int64_t>(q - suite), CBaseFile::kBegin);
        for (size_t i = 0; i < drapeaux && i < suite; ++i) {
            uint8_t octet = 0;
            file->ReadByte(octet);
            if (octet > 1) {
                return false;
            }
        }
        return true;
    };
    for (uint64_t q = bas; q <= nul + suite && q <= fin; ++q) {
        if ((q < fin || !entier) && DebutRecord(*file, q, fin) && drapeauxValides(q)) {
            trouve = q;
            ++places;
        }
    }
    if (places != 1) {
        file->Seek(static_cast<int64_t>(debut), CBaseFile::kBegin);
        ar.ReadString(text);
        return false;
    }
    file->Seek(static_cast<int64_t>(trouve - suite), CBaseFile::kBegin);
    text.clear();
    Pertes().push_back(perte ? perte() : std::string());
    return true;
}

const std::vector<std::string>& GetLoadPertes()
{
    return Pertes();
}

bool NoteLoadPerte(const CBaseBuffer& ar, const std::string& perte)
{
    if (dynamic_cast<const CBaseFile*>(&ar) == nullptr || ar.IsStoring() || ar.IsSnapshot()
        || ar.GetMedium() != MEDIUM_FICHIER || !State().bEnCours) {
        return false;
    }
    Pertes().push_back(perte);
    return true;
}

CBaseObjet* TakeLoadedObjet(uint32_t storedId)
{
    CBaseObjet* object = FindLoadedObjet(storedId);
    Drop(State().mapObjetsLus, storedId);
    return object;
}

void AddLoadedObjet(uint32_t storedId, CBaseObjet* object)
{
    Put(State().mapObjetsLus, storedId, object);
}

void RemoveLoadedObjet(const CBaseObjet* object)
{
    // Called from ~CBaseObjet, when the object's dynamic type is already
    // CBaseObjet: compare addresses only.
    SLoadState& st = State();
    if (object == nullptr || st.refs.count(object) == 0) {
        return;
    }
    auto drop = [object](auto& map) {
        if (map.IsEmpty()) {
            return;
        }
        std::vector<uint32_t> keys;
        map.ForEachEntry([&](uint32_t key, const auto* value) {
            if (static_cast<const CBaseObjet*>(value) == object) {
                keys.push_back(key);
            }
        });
        for (uint32_t key : keys) {
            Drop(map, key);
        }
    };
    drop(st.mapObjetsLus);
    drop(st.mapSerialiseLists);
    drop(st.mapListesAbonnes);
}

CBaseObjet* FindLoadedObjet(uint32_t storedId)
{
    CBaseObjet* const* entry = State().mapObjetsLus.Lookup(storedId);
    return entry ? *entry : nullptr;
}

void CollectLoadedByKind(uint32_t kind, CBaseGestObjet* manager)
{
    if (manager == nullptr) {
        return;
    }
    for (const auto& [storedId, object] : State().mapObjetsLus.Entries()) {
        if (object != nullptr && FindLoadedObjet(storedId) == object && object->GetKind() == kind) {
            manager->AddObjet(object);
        }
    }
}

void NoteLoadCreated(CBaseObjet* object)
{
    if (object != nullptr) {
        NoteCree(object);
    }
}

void AddLoadWarning(const std::string& text)
{
    State().warnings.push_back(text);
}

const std::vector<std::string>& GetLoadWarnings()
{
    return State().warnings;
}

uint32_t GetLoadContextKind()
{
    return State().nContextKind;
}

CBaseDocContext* GetLoadDocument()
{
    return State().pDocument;
}

void SetLoadWarningsDialog(BaseLoadWarningsDialog dialog)
{
    WarningsDialog() = std::move(dialog);
}

bool HasLoadWarningsDialog()
{
    return static_cast<bool>(WarningsDialog());
}

void ShowLoadWarnings(bool projectFile)
{
    const std::vector<std::string>& warnings = State().warnings;
    if (warnings.empty()) {
        return;
    }
    const unsigned style = platform::MB_OK | platform::MB_ICONERROR;
    if (warnings.size() == 1) {
        std::string numero;
        std::string message;
        SplitWarning(warnings.front(), numero, message);
        std::string text = message + "\n";
        if (projectFile) {
            text += LoadLangString(IDS_LOAD_NUMERO_BLOC) + " " + numero + "\n";
        }
        text += LoadLangString(IDS_LOAD_FONCTION_DETRUITE);
        platform::CurrentNotifier().Show(text, style, 0);
        return;
    }
    if (WarningsDialog()) {
        WarningsDialog()(warnings, projectFile);
        return;
    }
    std::string text;
    for (const std::string& warning : warnings) {
        std::string numero;
        std::string message;
        SplitWarning(warning, numero, message);
        if (projectFile && !numero.empty()) {
            text += LoadLangString(IDS_LOAD_NUMERO_BLOC) + " " + numero + " : ";
        }
        text += message + "\n";
    }
    text += LoadLangString(IDS_LOAD_FONCTION_DETRUITE);
    platform::CurrentNotifier().Show(text, style, 0);
}

CBaseLoadScope::~CBaseLoadScope()
{
    if (!m_bEnded) {
        AbortLoad();
    }
}

void CBaseLoadScope::End(CBaseBuffer& ar)
{
    EndLoad(ar); // when this throws, the destructor aborts
    m_bEnded = true;
}
