#pragma once
// The project document as the program's templates, manager and main frame
// see it: the editors' project document behind the shell's document
// interface, the ladder template, and the file commands of the main frame.
#include "DocTemplate.h"

#include "documents/IhmProjetDoc.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CIhmMainFrame;
class IIhmMainFrame;
class QObject;
class QTimer;
struct SAppHooks;

// One project document of the program: the shell asks, the editors'
// document answers.
class CIhmProjetDocApp : public IIhmProjetDoc {
public:
    explicit CIhmProjetDocApp(int langage = IIhmProjetDoc::kLangageFbd);

    // A ladder program's document is the ladder document.
    CIhmProjetDoc& Doc() { return *m_pDoc; }
    const CIhmProjetDoc& Doc() const { return *m_pDoc; }

    int GetLangage() const override { return m_Doc.GetLangage(); }
    int GetMode() const override { return m_Doc.GetMode(); }
    void SetMode(int mode) override { m_Doc.SetMode(mode); }
    int GetEtatSimu() const override { return m_Doc.GetEtatSimu(); }
    void SetEtatSimu(int etat) override { m_Doc.SetEtatSimu(etat); }
    int GetEtatCible() const override { return m_Doc.GetEtatCible(); }
    void SetEtatCible(int etat) override { m_Doc.SetEtatCible(etat); }
    // Simulation runs on the simulator of the program's language,
    // monitoring on the module of the link.
    bool OffreMode(int) const override { return true; }
    // Compiles and loads the program into the simulator, then refreshes the
    // live values on the sheets every 100 ms until the run ends.
    int EnterSimulation(bool show, const std::optional<std::array<uint8_t, 7>>& horloge) override;
    // Monitoring of the module whose program is the document's, with the
    // same refresh.
    int EnterMonitoring() override;
    int LeaveSimulation(int cible) override;
    void SetPeriodeSurveillance(int periode) override { m_Doc.SetPeriodeSurveillance(periode); }
    // One cycle of the paused simulation, run by the monitoring thread
    // without the window waiting for it.
    void AjouterPas() override;
    bool PasEnAttente() const override { return m_Doc.GetMonitor().PasEnAttente(); }
    bool CommanderCible(std::function<bool()> commande, int lectureMs, std::function<void(bool, int)> fin) override;
    ~CIhmProjetDocApp() override;
    bool IsImport() const override { return m_Doc.IsImport(); }
    void SetImport(bool import) override { m_Doc.SetImport(import); }
    int GetDerniereVueLd() const override { return m_Doc.GetDerniereVueLd(); }
    // The ladder frame brings its rung view back (before a run starts).
    void ShowLdEditView() override
    {
        if (m_MontrerVueLd)
            m_MontrerVueLd();
    }
    void SetMontrerVueLd(std::function<void()> fn) { m_MontrerVueLd = std::move(fn); }
    bool IsFaceAvant() const override { return m_Doc.IsFaceAvant(); }
    void SetFaceAvant(bool faceAvant) override { m_Doc.SetFaceAvant(faceAvant); }
    std::string GetTitle() const override { return m_Doc.GetTitle(); }
    void SetTitle(const std::string& titre) override { m_Doc.SetTitle(titre); }
    std::string GetPathName() const override { return m_Doc.GetPathName(); }

    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;
    // The editing frame, maximised (normal for an import); the others stay
    // hidden until their mode. A front panel alone shows its one frame.
    void AfficherCadres() override;
    // A modified document asks 61699 (Yes, No, Cancel); Yes saves it.
    bool SaveModified() override;
    bool CanUndo() const override { return m_Doc.GetNbUndo() > 0 && m_Doc.IsUndoActif(); }
    std::string GetUndoName() const override;
    // Undo as the menu runs it: the document is modified afterwards.
    void RestoreUndo() override { m_Doc.OnEditUndo(); }

    // The remote front panel (a front-panel document): the module on the
    // link is followed, its screen drawn every 100 ms; when the link drops,
    // the main frame gets the stop command, which closes the panel.
    bool DemarrerFaceAvantDistante();
    void ArreterFaceAvantDistante();

private:
    // The refresh of the live values every 100 ms, the front panel and the
    // views shown with them.
    void DemarrerRafraichissement();
    void RafraichirSimulation();

    // What the document tells its windows: the redraw it asks for, and the
    // main frame's commands when it is the active document.
    void SurChangement(uint32_t changements);

    // What the monitoring thread hands back to the user-interface thread
    // goes through this object: it goes after the document (whose end
    // waits for the thread), and a call still queued to it then is dropped.
    std::unique_ptr<QObject> m_pRetours;
    std::unique_ptr<CIhmProjetDoc> m_pDoc;
    std::unique_ptr<QTimer> m_pTimerSimu;
    std::unique_ptr<QTimer> m_pTimerFaceAvant;
    std::function<void()> m_MontrerVueLd;
    CIhmProjetDoc& m_Doc;
    CIhmAbonnementDoc m_Abonnement;
};

// The ladder template: claims ladder project files natively and the
// previous-generation files; an import gets no path, so that its first save
// asks for a name.
class CIhmLdDocTemplate : public CIhmDocTemplate {
public:
    enum : uint32_t { IDR_LD = 248 };
    CIhmLdDocTemplate();

    EConfiance MatchDocType(const std::string& path, IIhmProjetDoc** ouvert = nullptr) override;
};

// The template of the manager that keeps a document; null for none.
CDocTemplate* ModeleDe(const IIhmProjetDoc& doc);

// The template and the shell document of an editors' document; null when
// it is none of the manager's.
CIhmProjetDocApp* TrouverDocument(const CIhmProjetDoc& doc, CDocTemplate** modele = nullptr);
// The open project documents of every template.
std::vector<CIhmProjetDocApp*> DocumentsOuverts();

// The file dialog of the commands (open: 61440, save: 61441); tests answer
// in its place. Default: the document manager's dialog.
using DemandeFichier = std::function<bool(std::string& fileName, uint32_t titleId, bool open, CDocTemplate* modele)>;
DemandeFichier& DemandeFichierHook();

// The recent files, most recent first, at most four; kept in the profile.
std::vector<std::string> FichiersRecents();
void AjouterFichierRecent(const std::string& path);
void RetirerFichierRecent(const std::string& path);

// Back in edition, closes the project documents after the save question
// (unless already asked); false when one stays open (the user cancelled or
// its save failed). Refused (false) while a command waits with the window's
// loop turning (AttenteEnCours) or another close runs: what they work on
// stays.
bool CloseCurrentDocument(IIhmMainFrame* cadre, bool demander = true);
// The same for one document alone (a frame's close): the documents beside
// it (the project beside an import, or the import) stay open. True when
// it is closed or was not open.
bool CloseDocument(IIhmMainFrame* cadre, IIhmProjetDoc* doc);
// Closes the open document, then opens a new front-panel document (the
// remote front panel); null when a document stays open.
CIhmProjetDocApp* OpenFaceAvant(IIhmMainFrame* cadre);
// Closes the open document, then opens the file, or a new document for an
// empty path (the document already open is returned as it is); null when
// nothing was opened.
IIhmProjetDoc* OuvrirProjet(IIhmMainFrame* cadre, const std::string& path, bool demander = true);
// Opens the file, prints it on the application's printer without a dialog
// and closes it; whether pages were printed.
bool ImprimerProjet(IIhmMainFrame* cadre, const std::string& path);

// The program's main frame once the file commands are installed, and the
// project document of its active view (null when none is open).
CIhmMainFrame* CadreProgramme();
// The same main frame as the shell talks to it.
IIhmMainFrame* CadrePrincipal();
CIhmProjetDoc* ProjetActif();

// The commands that other folders give the main frame, installed with the
// file commands (the dialogs add the transfer commands there).
using InstallCommandes = std::function<void(CIhmMainFrame& cadre)>;
std::vector<InstallCommandes>& CommandesCadreHooks();

// The file commands of the main frame: New 57600, Open 57601, Close 57602,
// Save 57603, Save as 57604, recent files 57616-57619.
void InstallerCommandesFichier(IIhmMainFrame& cadre);
// The editors' document, its empty frames and the ladder template go into
// the templates; the main frame gets the file commands; the command line's
// file is opened at start-up.
void InstallerHooksDocuments(SAppHooks& hooks);
