#pragma once
// Reading object streams (project file body, clipboard block, undo
// snapshot): every record becomes a fresh object filed under its stored id,
// then the stored id lists and subscriber lists are resolved, then every
// loaded object gets AfterLoad. One load at a time, user-interface thread.
//
// Objects are made by kind through a registry that each subsystem fills
// (RegisterKindLoader); the open document's live objects (its view managers,
// the ladder view's embedded object, its graph) come through CBaseDocContext.
//
// A stream carries no record lengths, so a record that cannot be read to its
// end (an unknown kind, a factory that refuses, a view record with no such
// view) makes every later record unreadable: LoadObjet then throws
// CBaseException(kDonneesInattendues) naming the kind and id, and the caller
// calls AbortLoad. A stored id list naming an owner or an object that the
// stream does not hold fails the load the same way, so that no loaded object
// is left owned by nobody. A stored id (or list owner, or observed id) read
// twice is filed with the later record, and the earlier object, which this
// load made and nothing refers to yet, is deleted. A subscriber list whose
// observed object is not in the stream is dropped with its subscriptions.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseObjet.h"

class CBaseBuffer;
class CBaseGestObjet;

// What the open document offers a load.
class CBaseDocContext {
public:
    virtual ~CBaseDocContext() = default;
    // The live object a record of this kind stands for: the object manager
    // of the document's view of that kind (OBJ_VUE_*), the ladder edit view's
    // embedded object (OBJ_GFX_LD_VUE), the graph (OBJ_GRAPHE); null when
    // the document has none.
    virtual CBaseObjet* GetLiveObjet(uint32_t kind) = 0;
};

// The state a factory or an adjustment sees.
struct SBaseLoadContext {
    CBaseBuffer* pArchive = nullptr;
    uint32_t nContextKind = 0;          // kind of the view receiving the objects, 0 when none
    CBaseDocContext* pDocument = nullptr;
    // Whether the archive is the project file (medium MEDIUM_FICHIER).
    bool IsProjectFile() const;
};

struct SBaseKindLoader {
    // Makes the object for a record of this kind once the kind and stored id
    // are read; may read words that precede the object's own fields (a
    // block's type code). Null when the object cannot be made: the factory
    // tells the user why when there is something to tell, and the load fails.
    std::function<std::unique_ptr<CBaseObjet>(CBaseBuffer& ar, const SBaseLoadContext& ctx)> create;
    // Optional: adjusts an object that has read its record and is filed
    // under its stored id (pastes into a view, ladder elements merged into
    // the document). Returns what LoadObjet returns. It may delete the
    // object, re-file the stored id (AddLoadedObjet, 0 included) and make a
    // replacement, which it reports with NoteLoadCreated.
    std::function<CBaseObjet*(CBaseObjet* object, uint32_t storedId, const SBaseLoadContext& ctx)> adjust;
};

// Fills or replaces the entry of a kind. The core registers OBJ_SERIALISE_LIST,
// OBJ_GEST_OBJET and OBJ_LIST_ABONNE itself.
void RegisterKindLoader(uint32_t kind, SBaseKindLoader loader);
void UnregisterKindLoader(uint32_t kind);
bool HasKindLoader(uint32_t kind);
// Called at the end of LoadObjets, after the lists are resolved, in the
// order added (the clean-up of links that lack an end). Returns a handle for
// RemoveLoadFinisher.
int AddLoadFinisher(std::function<void(const SBaseLoadContext&)> finisher);
void RemoveLoadFinisher(int handle);

// Reads one record. Returns null when the archive is storing or when the
// record yields no object for the caller (an adjustment mapped it to a
// live object). Can throw CBaseException.
CBaseObjet* LoadObjet(CBaseBuffer& ar);
// Keeps the context, reads records until the archive's end, then resolves the
// stored id lists and the subscriber lists and runs the finishers. The
// caller calls EndLoad afterwards, or AbortLoad when this throws.
void LoadObjets(CBaseBuffer& ar, uint32_t contextKind, CBaseDocContext* document);
// Deletes the lists left unresolved, runs AfterLoad on every loaded object
// in three passes (function-block-like kinds, then view managers, then the
// rest; one call per object), shows the collected warnings and clears the
// load state.
void EndLoad(CBaseBuffer& ar);
// Tears a failed load down: unsubscribes and deletes every object the load
// created that still exists (taking them out of the document's live
// managers first), and clears the load state. Harmless when no load runs.
void AbortLoad();

// The object filed under a stored id, removed from the load map; null when
// absent.
CBaseObjet* TakeLoadedObjet(uint32_t storedId);
// Files or replaces an entry of the load map (object may be null).
void AddLoadedObjet(uint32_t storedId, CBaseObjet* object);
// Drops every entry of the load state that points to object.
void RemoveLoadedObjet(const CBaseObjet* object);
// The object filed under a stored id (null when absent or filed as 0).
CBaseObjet* FindLoadedObjet(uint32_t storedId);
// AddObjet on manager for every non-null loaded object of that kind.
void CollectLoadedByKind(uint32_t kind, CBaseGestObjet* manager);
// Tells the load that an adjustment made this object, so that AbortLoad
// deletes it.
void NoteLoadCreated(CBaseObjet* object);
// A text of two fields separated by a line feed: the block number, then the
// message.
void AddLoadWarning(const std::string& text);
const std::vector<std::string>& GetLoadWarnings();
uint32_t GetLoadContextKind();
CBaseDocContext* GetLoadDocument();

// Reads the comment (a string) of a record of the project file being
// opened, where `suite` bytes of fixed fields of the same record follow it
// (the first `drapeaux` of them flags, 0 or 1) and then the next record's
// kind, or the end of the stream. A comment whose
// end byte is lost (cut, or overwritten so that the text runs on into what
// follows) is told by what follows its end not being a record's kind. Its
// true extent is then the one place, between the comment's start and the
// first NUL after it plus the fields, where a record's kind (or the end)
// stands behind fields that fit: the comment goes (text emptied), the fields are read from there,
// perte() names it among what the load dropped, and the result is true.
// Where no place or several could be it, nothing is guessed: the string is
// read as it stands and the load fails further on, as without the check.
// Any other archive (clipboard, snapshot, no load running): a plain string.
bool ReadCommentaireRecord(CBaseBuffer& ar, std::string& text, size_t suite, size_t drapeaux,
                           const std::function<std::string()>& perte);
// What the last load of a project file dropped of the damaged comments, one
// line each; cleared when a load starts or fails.
const std::vector<std::string>& GetLoadPertes();
// A reader that found the sure end of a damaged comment of the project file
// being opened, and dropped it, names it here; false (nothing noted) when no
// load of a project file runs on that archive.
bool NoteLoadPerte(const CBaseBuffer& ar, const std::string& perte);

// Shows the collected warnings: one in a message box, two or more through
// the list dialog installed with SetLoadWarningsDialog (one message box
// listing them all when none is installed).
void ShowLoadWarnings(bool projectFile);
using BaseLoadWarningsDialog = std::function<void(const std::vector<std::string>& warnings, bool projectFile)>;
void SetLoadWarningsDialog(BaseLoadWarningsDialog dialog);
bool HasLoadWarningsDialog();

// Text ids of the load messages.
enum : uint32_t {
    IDS_LOAD_FONCTION_DETRUITE = 37064,
    IDS_LOAD_NUMERO_BLOC = 38098,
};

// Ends a load when the scope is left: EndLoad when End was called, else
// AbortLoad (an exception went through).
class CBaseLoadScope {
public:
    CBaseLoadScope() = default;
    ~CBaseLoadScope();
    CBaseLoadScope(const CBaseLoadScope&) = delete;
    CBaseLoadScope& operator=(const CBaseLoadScope&) = delete;
    void End(CBaseBuffer& ar);

private:
    bool m_bEnded = false;
};
