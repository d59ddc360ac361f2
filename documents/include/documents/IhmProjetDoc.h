#pragma once
// The project document: one program for one module. It owns the function
// graph, the module configuration, the compiled program image, the project
// settings and the undo ring; it reads and writes the project file (".qy2")
// and the undo snapshots through one routine.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "blocks/FctMetier.h"
#include "blocks/FctServices.h"
#include "core/BaseLoad.h"
#include "documents/IhmDocEtat.h"
#include "documents/IhmDocServices.h"
#include "documents/IhmDocument.h"
#include "documents/IhmMonitorThread.h"
#include "documents/IhmTransfert.h"

class CBaseBuffer;
class CBaseGestObjet;
class CBaseFile;
class CBaseObjet;
class CDevExtension;
class CDevQ2;
class CDllDC46;
class CDllEnsemble;
class CFctGraphe;
class CFctModeleCompil;
struct SFctPlacement;
struct SImageProgramme;
struct SModeleProgramme;
struct SRapportRessources;
namespace platform {
class Event;
class Travail;
}

// The target's state at rest (STOP); the working modes and the languages
// are those of the block model (FctServices.h).
inline constexpr int IHM_ETAT_STOP = 22;

// Size of the program image (the compile record's is in IhmTransfert.h).
inline constexpr size_t IHM_TAILLE_IMAGE = 196872;
// The project file's signatures and the format this workshop writes.
inline constexpr const char* IHM_MARQUE_FICHIER = "ALDERVANE_Q2";
inline constexpr const char* IHM_MARQUE_PARTENAIRE = "HALVICK_Y2";
inline constexpr uint8_t IHM_FORMAT_FICHIER = 15;
// Bytes of the file header (signature to reserved bytes).
inline constexpr size_t IHM_TAILLE_ENTETE_FICHIER = 85;
// CompilerGraphe's answer when no compilation could start.
inline constexpr uint32_t IHM_COMPIL_NON_LANCEE = 0xFFFFFFFF;
// Undo: snapshots held in memory, and at most this many temporary files.
inline constexpr int IHM_UNDO_RING = 10;
inline constexpr int IHM_UNDO_FICHIERS_MAX = 11;

// A view whose graphics go into the project file (AddVueGraphiques): it is
// emptied before an undo snapshot is read back into the document.
class IIhmVueGraphiques {
public:
    virtual ~IIhmVueGraphiques() = default;
    virtual void ViderVue() = 0;
    // Ends a text typed in place; what it changed takes its own undo step.
    virtual void FinirEditionTexte() = 0;
};

struct SIhmRapportCompilation;

class CIhmProjetDoc : public CIhmDocument, public IFctDocument, public IFctSlotsModule, public CBaseDocContext {
public:
    // language: 2 FBD, 1 ladder (the ladder document).
    explicit CIhmProjetDoc(int langage = FCT_LANGAGE_FBD);
    ~CIhmProjetDoc() override;

    // ------------------------------------------------ framework steps
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;
    // Writes a temporary file beside the target, then renames it over it.
    bool OnSaveDocument(const std::string& path) override;
    void OnCloseDocument() override;
    // Save (Ctrl+S): a converted file is saved as a new one.
    bool OnFileSave();
    // Save as: a converted file first asks whether to go on.
    bool OnFileSaveAs();
    // The language of a project file read from its header alone; 0 when the
    // header is refused (its messages shown) or the file cannot be read.
    static int ReadLangageFichier(const std::string& path);

    // Allocations and the undo temporary files; false when one is missing.
    bool SetUp();

    // ------------------------------------------------ project file
    // The whole file or snapshot in the archive's direction. Can throw the
    // archive's exceptions; false after a refused header.
    bool Serialize(CBaseBuffer& ar, bool messages);
    bool SerializeEntete(CBaseBuffer& ar);
    void SerializeParamGeneraux(CBaseBuffer& ar);
    void SerializeNom(CBaseBuffer& ar);
    void SerializeModule(CBaseBuffer& ar);
    void SerializeBloc(CBaseBuffer& ar);
    void SerializeGraphiques(CBaseBuffer& ar);
    void SerializeV7(CBaseBuffer& ar);

    // ------------------------------------------------ undo ring
    // invalidatesImage raises the image-stale flag, even with undo disabled.
    void SaveUndo(uint32_t nameId, bool invalidatesImage);
    void RestoreUndo();
    // 0: the document is modified; non-zero: the last snapshot is dropped.
    virtual void OnDocModifie(int dropLast);
    // The comment the user typed for the element of that number, as an edit
    // of its own: its undo step ("Changer texte"), the comment, the document
    // told. Nothing (false) outside edition, for a number the program does
    // not hold or for the comment it already has.
    bool ChangerCommentaire(uint16_t numero, const std::string& texte);
    int GetNbUndo() const { return m_nNbUndo; }
    // The last action's name; empty when there is none.
    std::string GetUndoLibelle() const;
    uint32_t GetUndoLibelleId() const { return m_UndoNoms.empty() ? 0 : m_UndoNoms.back(); }
    bool IsUndoActif() const { return m_bUndoActif; }
    bool NewUndoBuffer();
    bool SwapUndoFichier(bool versFichier);
    bool InitUndoFichiers();
    void ViderDocument();
    // Where the undo files are (tests look at them).
    const std::string& GetUndoFichierPath(int i) const { return m_UndoChemins[static_cast<size_t>(i)]; }
    int GetNbUndoFichiers() const { return m_nNbFichiers; }

    // ------------------------------------------------ IFctDocument
    int GetMode() const override { return m_nMode; }
    int GetLangage() const override { return m_nLangage; }
    void SetModified() override { SetModifiedFlag(true); }
    // A block added to the graph or taken out of it, whichever way.
    void SetProgrammeModifie() override
    {
        m_bImagePerimee = true;
        ++m_nVersionProgramme;
    }
    void SaveUndo(uint32_t nameId, int arg) override { SaveUndo(nameId, arg != 0); }
    void EndUndoStep(int arg) override { OnDocModifie(arg); }
    // Every view draws again (kChgRedessin), after rebuilding its graphics
    // from the program when rebuild is set.
    void RedrawViews(int invalidate, int rebuild) override;
    int GetFormatDate() const override;

    // ------------------------------------------------ change notification
    // Every window that shows the document follows it here: it is told what
    // changed (EIhmChangement bits) on the user-interface thread, and looks
    // the objects it shows up again. The subscription ends with the object
    // returned.
    [[nodiscard]] CIhmAbonnementDoc Abonner(CIhmAbonnesDoc::Abonne abonne);
    void Notifier(uint32_t changements);

    // ------------------------------------------------ CBaseDocContext
    CBaseObjet* GetLiveObjet(uint32_t kind) override;

    // ------------------------------------------------ accessors
    void SetMode(int mode);
    CFctGraphe* GetGraphe() const { return m_pGraphe.get(); }
    // The ladder program's coherence: the check of every element placed in
    // the rung grid, ANDed; each files its warnings in the list (may be null).
    bool VerifierElementsLd(CListeWarnings* warnings);
    CDevQ2* GetModule() const { return m_pModule.get(); }
    CIhmMonitorThread& GetMonitor() { return m_Monitor; }
    // Runs the work while the monitoring thread is held off: it writes the
    // live pin records and runs the target's cycles under its lock. It waits
    // a second at most; when the thread stays busy the work is not run, the
    // user is told so, and the answer is false.
    bool SousVerrouPins(const std::function<void()>& travail);
    // The monitoring thread's pass length in 100 ms units (at least 1):
    // the thread running now takes it, and so do the next ones.
    void SetPeriodeSurveillance(int32_t periode);
    int32_t GetPeriodeSurveillance() const { return m_nPeriodeSurveillance; }
    SValeursCible* GetValeursLive() { return m_pValeurs.get(); }
    uint8_t* GetImage() { return m_Image.data(); }
    uint8_t* GetCompil() { return m_Compil.data(); }
    int GetEtatSimu() const { return m_nEtatSimu; }
    // 0 and 1 stop the thread's cycles, 2 and 3 freeze them, 4 runs them.
    void SetEtatSimu(int etat);
    int GetEtatCible() const { return m_nEtatCible; }
    void SetEtatCible(int etat) { m_nEtatCible = etat; }
    bool IsImport() const { return m_bImportModele; }
    void SetImport(bool import) { m_bImportModele = import; }
    bool IsImportDocument() const { return m_bImport; }
    bool IsFaceAvant() const { return m_bFaceAvant; }
    void SetFaceAvant(bool faceAvant) { m_bFaceAvant = faceAvant; }
    bool IsConverti() const { return m_bConverti; }
    bool IsImagePerimee() const { return m_bImagePerimee; }
    void SetImagePerimee(bool perimee) { m_bImagePerimee = perimee; }
    bool IsProgrammeSeul() const { return m_bProgrammeSeul; }
    void SetProgrammeSeul(bool seul) { m_bProgrammeSeul = seul; }
    const std::string& GetTitre() const { return m_strTitre; }
    void SetTitre(const std::string& titre) { m_strTitre = titre; }
    // Document order: shift, enabled, start month, start week, end month, end week.
    std::array<uint8_t, 6>& GetHeureEte() { return m_HeureEte; }
    std::array<uint32_t, 6>& GetCouleursLiens() { return m_Couleurs; }
    // ------------------------------------------------ module resources
    // The module's performance category, 1 without a module.
    uint8_t GetCategoriePerf() const override;
    // The module's free business-function slots (0 without a module).
    int GetRessourceLibre() const;
    // Takes n slots; false when fewer are free or without a module.
    bool PrendreRessource(int n);
    // Gives n slots back; false when that would pass the module's maximum.
    bool RendreRessource(int n);
    int GetNbSlotsLibres() const override { return GetRessourceLibre(); }
    bool ReserveSlots(int n) override { return PrendreRessource(n); }
    void RendSlots(int n) override { RendreRessource(n); }

    // 0 day.month.year, 1 month.day.year, 2 year.month.day; others are kept as 0.
    void SetFormatDate(int format);
    // "name\nsecond text - major.minor" of the program header, or "Titre".
    std::string GetTitreModule() const;
    // "name\nsecond text\nmajor.minor", then the program title on its own line.
    std::string GetModuleIdentite() const;
    // The graphics of the views that go into the project file before the
    // graph, under their view kind (not owned).
    void AddVueGraphiques(uint32_t kind, CBaseObjet* gestionnaire);
    void RemoveVueGraphiques(const CBaseObjet* gestionnaire);

    // ------------------------------------------------ commands
    // Renumbers the blocks as one undoable step.
    void OnRenumeroterFonctions();
    // The program configuration sheet; what it changes is one undoable step.
    void OnConfigurationProgramme();
    // The record the sheet starts from, and its values taken into the document.
    void GetConfigProgramme(SIhmConfigProgramme& config) const;
    void ApplyConfigProgramme(const SIhmConfigProgramme& config);

    // ------------------------------------------------ program image
    // The libraries the document compiles, writes and decompiles with (the
    // program's set unless another is given).
    void SetBibliotheques(CDllEnsemble* bibliotheques);
    CDllEnsemble& GetBibliotheques() const;
    // Compiles the graph into the document's image in the compile thread (the
    // step under the compile command, which adds the dialogs and messages):
    // FBD programs with command 2, ladder programs with command 3 after the
    // rung grid's link bits are normalised. attente is given the thread's
    // work while it runs (the busy animation); without one the call waits.
    // A compilation that does not end within the bound is left to its
    // thread, with the model and the records it writes.
    // When the compilation finishes (IsErreurCompilateur false) the pins
    // receive their addresses, the resource report becomes the compile
    // record and the image is no longer stale. Returns the compiler's code,
    // IHM_COMPIL_NON_LANCEE when nothing could start, and for a call made
    // while another compilation of the document is under way (from a loop
    // that runs while attente waits): the thread reads the model, which a
    // second compilation would build again under it. A program changed by
    // a call that ran during the wait is compiled again as it then is (a
    // few times at most, then IHM_COMPIL_NON_LANCEE, the image stale and no
    // model kept): what the thread made belongs to a program that is gone,
    // and the model still names its blocks. Codes are not shown.
    uint32_t CompilerGraphe(const std::function<void(const std::shared_ptr<platform::Travail>&)>& attente = {});
    // The report of the last compilation (the compile record).
    const SRapportRessources& GetRapport() const;
    // The model of the last compilation (ranks, identifiers; meaningful
    // after a finished one), null before any.
    const CFctModeleCompil* GetModeleCompil() const { return m_pModeleCompil.get(); }
    // Writes the image to a loader target (PROGLOAD_CIBLE_*) and waits for
    // the loader; *code receives its result, IHM_COMPIL_NON_LANCEE when the
    // write could not start or did not end. False when the write failed.
    bool EcrireProgramme(int32_t cible, uint32_t* code);
    // Replaces the program with the one an image holds: decompiled, its
    // blocks made, linked and numbered as recorded, the header taken, then
    // compiled again and laid out (placement, when asked for). False, with
    // the document unchanged, when the decompiler refuses the image or a
    // record has no block class.
    bool DecompilerImage(const SImageProgramme& image, std::vector<SFctPlacement>* placement = nullptr,
                         int largeur = 490, int hauteur = 0, int pasGrille = 12);
    // The program an image holds, decompiled into a graph of its own (the
    // document's program untouched); null when the decompiler refuses the
    // image or a record has no block class.
    std::unique_ptr<CFctGraphe> DecompilerGraphe(const SImageProgramme& image);
    // The same in two steps, for a caller that decompiles on a worker: the
    // decompiler library's records of the program (no block is made, so
    // any thread may ask, one call at a time), null when the library
    // refuses the image (its binding told the user); then, on the
    // user-interface thread, the graph made from them.
    struct SLibereModele {
        void operator()(SModeleProgramme* modele) const;
    };
    using PModeleDecompile = std::unique_ptr<SModeleProgramme, SLibereModele>;
    static PModeleDecompile DecompilerModele(CDllEnsemble& bibliotheques, const SImageProgramme& image);
    std::unique_ptr<CFctGraphe> GrapheDuModele(const SModeleProgramme& modele);
    // The views rebuild themselves from the program (the ladder document
    // relinks its rung view and its bars).
    virtual void AfficherVues() {}

    // A ladder program's structure for the module's ladder working mode: the
    // rung grid and the element families; the elements the program had keep
    // their numbers, cells and values when the module still has them, the
    // others are deleted. Nothing for an FBD program, or when the module
    // has no ladder mode with a rung grid.
    void ConstruireElementsLd();
    // A ladder program without element families (read from a file or a
    // snapshot) gets them from its elements; nothing otherwise.
    void CompleterGroupesLd();

    // ------------------------------------------------ compile and transfer commands
    // Compiles under the busy animation and handles the compiler's answer:
    // an error is shown (false); findings (90) are shown with the detail
    // (38021 asks whether to go on); a cycle too long for the module offers
    // the smallest multiplier of the base period that fits (asked when the
    // program header wants it and the caller is interactive, 13) and
    // compiles again, a bounded number of times. resultat receives the last
    // code. True without error, refusal or findings.
    bool CompileProgramme(uint32_t& resultat, uint32_t detailId, bool demander, int appelant);
    // The program's own check, which Verify runs before it compiles: false,
    // the findings shown, when it refuses the program. An FBD program has
    // none of its own.
    virtual bool ControlerProgramme() { return true; }
    // The compile report of a code (shown when forced or when the
    // preferences ask for it).
    virtual void ShowCompileResult(uint32_t code, bool force);
    // What the compile report of a code shows of this program.
    virtual void RemplirRapport(SIhmRapportCompilation& rapport) const;
    // Edition > Verify.
    void OnVerifierProgramme();
    // PC > Module: probe, identify, stop, password, firmware, compile, write
    // options and confirmation, write under the wait dialog, then RUN or
    // monitoring as chosen. True when the program was written.
    bool OnTransfertPcModule();
    // Compare with the module (its report shown).
    void OnComparerProgramme();
    // Compares the compiled program with the target's: true when identical
    // (38032 when signaler); the differences are told.
    bool ComparerProgramme(bool signaler, int32_t cible);
    // Writes an empty program of the language of the module on the link into
    // it, after its software was loaded: the module then holds a program
    // area in a known state. True when written. The libraries are the
    // program's unless others are given.
    static bool InitZoneProgramme(CDllEnsemble* bibliotheques = nullptr);
    // The business-function table of the loader for this program on its
    // module: the functions its blocks use and those of the module's list
    // record `remplaces` (byte 0 their number, 6-byte entries from byte 2,
    // the function's number first), each with its loadable code. False,
    // after 37116, when a function's code is missing.
    bool ConstruireTableMetiers(std::vector<uint8_t>& table, const std::vector<uint8_t>& remplaces) const;
    // The functions the program uses, each type once, with its type name: what
    // a module of an older software is asked to know before a write.
    std::vector<std::pair<uint16_t, std::string>> FonctionsProgramme() const;
    // Releases every forcing of the target of the mode (the module in
    // monitoring, the simulator in simulation) after a question; nothing in
    // edition.
    void OnRelacherTout();

    // ------------------------------------------------ simulation
    // The simulator of the program's language (PROGLOAD_CIBLE_SIMU_*).
    int32_t GetCibleSimulation() const;
    // Compiles, loads the program into the simulator (language, image,
    // summer time, time step, forcing), then RUN, or STOP when started
    // paused (one cycle run, state 2); starts the monitoring thread on it.
    // False, with the simulator closed, after the failing step's message.
    bool StartSimulation(bool pause, uint8_t langue, const uint8_t* horloge = nullptr);
    // The live values of the last cycle into the pins (under the thread's
    // lock); false when the thread has ended and the run is over.
    bool RefreshSimu();
    // Stops the thread and closes forcing on the target; parameters changed
    // during the run are kept as initial values when the user says so (38096).
    bool StopSimulation(int32_t cible);
    // Entry on the module's own front panel: the program compiled and loaded
    // into the ladder simulator, left in STOP with the panel's menus running
    // (time step 1), the monitoring thread started on it; the document stays
    // in edition. False, with nothing started, after the failing step's
    // message (37071 for the compilation).
    bool StartSaisieFaceAvant(uint8_t langue);
    // Leaves the panel entry: the line being edited is taken (OK twice),
    // the thread stopped and forcing closed; then, when reprendre, what was
    // entered on the panel comes back into the program
    // (ReprendreProgrammeSimulateur).
    void StopSaisieFaceAvant(bool reprendre = true);
    // The program the ladder simulator holds now, read back and decompiled
    // on a worker (the window painting, user input held back); when it
    // differs from the document's, its rung grid, its elements'
    // parameter words and its header replace the document's as one undo
    // step, and the views are rebuilt. The elements stay the document's
    // own objects (their comments, their boxes on the supervision sheet).
    // True when the program changed; false when nothing changed or it could
    // not be read (the loader's binding told the user).
    // The wait runs the window's queued calls: a change or a new entry made
    // meanwhile takes the program read back into the document first (see
    // FinirSaisieAvantChangement), and this call then returns false, what
    // was entered taken once, before that change.
    bool ReprendreProgrammeSimulateur();
    bool IsSaisieFaceAvant() const { return m_bSaisieFaceAvant; }
    // The monitoring thread of a panel entry writes into the blocks it was
    // started on: the entry ends before any block goes or the program is
    // replaced (taking what was entered first when reprendre). The window
    // that shows the panel starts a new entry once the change is done.
    // An entry left whose program is still being read back (a change made
    // from a queued call while that wait runs) is taken in the same way:
    // its reading awaited and applied when reprendre, dropped otherwise
    // (the program is replaced).
    void FinirSaisieAvantChangement(bool reprendre)
    {
        if (m_bSaisieFaceAvant)
            StopSaisieFaceAvant(reprendre);
        else
            PrendreRelecture(reprendre);
    }
    // The ladder view last activated in the ladder frame: 1 the module's
    // front panel, 2 the rungs, 3 the parameters, 4 the texts.
    int GetDerniereVueLd() const { return m_nDerniereVueLd; }
    void SetDerniereVueLd(int vue) { m_nDerniereVueLd = vue; }

    // ------------------------------------------------ monitoring
    // Mode > Monitoring: the module probed and identified, its program
    // password asked, its program found identical to the document's, then
    // the monitoring started. False, with nothing started, after the
    // failing step's message.
    bool OnSupervision();
    // Opens monitoring on the module (its forcing session, under the wait
    // dialog) and starts the monitoring thread on it. Leaving is
    // StopSimulation with the module's target.
    bool StartSupervision(CDevQ2* module);
    // The remote front panel of the module on the link: this front-panel
    // document takes the module identified there and follows its screen and
    // RUN/STOP state; its keys go to the module. False when the module is
    // not identified or the thread does not start.
    bool StartFaceAvantDistante();
    void StopFaceAvantDistante();

    // The text of a working mode's label.
    static uint32_t GetModeLabelId(int mode);

    // ------------------------------------------------ module and extensions
    // A new program on the chosen module (its operating mode set) and
    // extensions (catalogue entries, copied).
    bool InitNewDocument(const CDevQ2& module, const std::vector<const CDevExtension*>& extensions);
    // The configuration takes the module and the extensions (an extension
    // already on the project keeps its link settings), then the program
    // header is rewritten from them; false when the module's operating mode
    // cannot be applied.
    bool SetModuleExtension(const CDevQ2& module, const std::vector<const CDevExtension*>& extensions);
    // Writes the module and its extensions into the program header.
    void UpdateEnteteModule();
    // The ladder elements that a change to this module would delete (their
    // numbers are not the new module's); with placesSeulement, only those
    // placed in the rungs. None for an FBD program.
    std::vector<CFctBase*> ElementsLdPerdus(const CDevQ2& module, bool placesSeulement) const;
    // What a change to this module in this mode would delete: the elements
    // placed in the rungs that it does not have, then the blocks its mode
    // forbids. Asked before anything changes.
    std::vector<CFctBase*> CollecterPerdus(const CDevQ2& module, int mode) const;
    // Lists them as "name (type)" under 37226 and 37225; true when there
    // are none or the user accepts, false (nothing changed) on Cancel.
    bool ConfirmerPerdus(const std::vector<CFctBase*>& perdus);
    // Deletes blocks of the graph, their rung cells, supervision boxes and
    // drawings first.
    void SupprimerBlocs(const std::vector<CFctBase*>& blocs);
    // The windows let go of blocks about to be deleted (the views' hook):
    // rung cells cleared, boxes deleted.
    void LacherBlocs(const std::vector<CFctBase*>& blocs);
    // Each extension whose characteristics word is not 0 gets its extended
    // business-function block: the graph's own of that code and slot, else
    // one made from the installed library of that code (37202 when there is
    // none and messages are on).
    void BindExtensionsMetier(bool messages = true);
    // The program's blocks that the module's operating mode forbids are
    // listed; OK deletes them (true), Cancel keeps everything (false). True
    // at once when none is forbidden.
    bool ApplyModeFonc(int mode);
    // The blocks of the graph that the operating mode forbids, and those of
    // a limited type beyond the limit (the later ones), in graph order.
    std::vector<CFctBase*> CollecterBlocsInterdits(int mode) const;
    std::vector<CFctBase*> CollecterBlocsInterdits(const CDevQ2& module, int mode) const;
    // The usage limits of the module's mode for the program's language go
    // to the graph's usage records, which count the program's blocks again.
    void AppliquerLimitesModule();

    // Whether an object stands for an input or output of an extension that
    // the module configuration does not offer: its type's family in the
    // selected operating mode belongs to an extension (numbers from the
    // family's first for its count) and the configuration holds no
    // extension of that kind, or, for an input contact (161) or an output
    // coil (166), one whose inputs (outputs) do not name the object. False
    // without a selected operating mode or outside such a family.
    static bool IsObjetSurExtension(CBaseObjet* objet, const CDevQ2& module);
    // The objects of the list that IsObjetSurExtension takes, added to out.
    void CollecterObjetsModule(const CBaseGestObjet& objets, CBaseGestObjet& out) const;
    // Removes from the list the objects the document's module configuration
    // does not offer (those CollecterObjetsModule takes).
    void FilterObjetsModule(CBaseGestObjet& objets) const;

    // Renumbers the link labels as one undoable step.
    void OnRenumeroterLiens();
    // The link and background colours of the project (one undoable step,
    // taken by the dialog).
    void OnModifierCouleurs();
    // Undo from the menu: the last snapshot is read back, the titles follow.
    void OnEditUndo();

private:
    // Before a write: the module gets the business functions of the program,
    // those listed in `remplaces` taken out first with the program that
    // uses them. False when they could not be placed or written.
    bool ChargerMetiersModule(CDllDC46& chargeur, const std::vector<uint8_t>& remplaces);
    // The business types the program's blocks use, each once, in list order.
    std::vector<uint16_t> TypesMetiers() const;
    // Before a simulation: the simulator's business slots get the program's
    // business functions, slot k the k-th type with its library's simulation
    // entry; nothing is sent for a program without business function. A
    // type without a loaded library gets an empty slot, which stops the
    // simulated module's program at that function. False when the simulator
    // refuses the table or its slots cannot be reached.
    bool ChargerMetiersSimulateur(int32_t cible, uint32_t* out);
    // The end of new and open: unmodified, and the mode shown.
    void Afficher();
    // Fields 8 to 14, then the object stream unless program-only.
    bool SerializeCorps(CBaseBuffer& ar, int format);
    // The steps after a file or snapshot was read.
    void ApresChargement(bool messages);
    // Reads an archive back over the emptied document.
    void ChargerSnapshot(CBaseBuffer& ar);
    // A memory archive holding the document as a snapshot; null when it
    // cannot be made.
    std::unique_ptr<CBaseFile> PrendreSnapshot();
    void DesactiverUndo();
    void DeleteUndoFichiers();

    int m_nLangage;
    int m_nEtatSimu = 0;
    std::string m_strTitre;
    int m_nEtatCible = IHM_ETAT_STOP;
    bool m_bImport = false;
    std::array<uint8_t, 6> m_HeureEte{0, 0, 3, 5, 10, 5};
    std::unique_ptr<CFctGraphe> m_pGraphe;
    std::vector<uint8_t> m_Image;
    std::vector<uint8_t> m_Compil;
    std::unique_ptr<CDevQ2> m_pModule;
    int m_nMode = FCT_MODE_EDITION;
    bool m_bImportModele = false;
    bool m_bFaceAvant = false;
    bool m_bSaisieFaceAvant = false;
    // The panel entry's start is under way (its simulation starting).
    bool m_bDemarrageSaisie = false;
    int m_nDerniereVueLd = 2;
    bool m_bProgrammeSeul = false;
    size_t m_nCroissanceUndo = 2048;
    std::array<std::unique_ptr<CBaseFile>, IHM_UNDO_RING> m_Ring;
    int m_nRingIndex = 0;
    uint8_t m_nFichierIndex = 0;
    int m_nNiveaux = 50;
    int m_nNbUndo = 0;
    bool m_bUndoActif = true;
    std::array<std::unique_ptr<CBaseFile>, IHM_UNDO_FICHIERS_MAX> m_UndoFichiers;
    std::array<std::string, IHM_UNDO_FICHIERS_MAX> m_UndoChemins;
    int m_nNbFichiers = 0;
    std::vector<uint32_t> m_UndoNoms;
    bool m_bImagePerimee = false;
    bool m_bConverti = false;
    std::array<uint32_t, 6> m_Couleurs{};
    std::vector<std::pair<uint32_t, CBaseObjet*>> m_Vues;
    std::unique_ptr<SValeursCible> m_pValeurs = std::make_unique<SValeursCible>();
    CDllEnsemble* m_pBibliotheques = nullptr;
    // Shared with the compile thread, which may outlive a wait that gave up.
    std::shared_ptr<CFctModeleCompil> m_pModeleCompil;
    // Set while CompilerGraphe builds the model and waits for its thread.
    bool m_bCompilation = false;
    // Counts the changes of the program (an undo step taken, a change told
    // to the views, a block added to the graph or taken out, the program
    // emptied or replaced): a compilation whose wait saw it move compiled a
    // program that is gone.
    uint64_t m_nVersionProgramme = 0;
    // The program of the panel entry left last, read back and decompiled on
    // a worker while ReprendreProgrammeSimulateur waits; null once taken.
    struct SRelecture;
    std::shared_ptr<SRelecture> m_pRelecture;
    // Takes the reading under way, if any: awaited and applied when
    // appliquer (true when the program changed), dropped otherwise.
    bool PrendreRelecture(bool appliquer);
    // The program read back into the document, as one undo step, where it
    // differs from the program given to the simulator.
    bool AppliquerRelecture(const SRelecture& relecture);
    CIhmMonitorThread m_Monitor;
    int32_t m_nPeriodeSurveillance = 1;
    std::shared_ptr<CIhmAbonnesDoc> m_pAbonnes = std::make_shared<CIhmAbonnesDoc>();
    bool m_bFinNotifiee = false;
};
