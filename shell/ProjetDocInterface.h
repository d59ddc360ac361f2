#pragma once
// What the application shell needs of a project document. The documents
// implement it; the templates, the document manager and the main frame only
// talk to a document through it. Everything but the language has a default
// so that a document can be plugged in before it does everything.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class IIhmProjetDoc {
public:
    // Working modes and programming languages of a document.
    enum : int { kSupervision = 1, kSimulation = 2, kEdition = 3 };
    enum : int { kLangageLd = 1, kLangageFbd = 2 };
    // Simulation run states.
    enum : int { kSimuAucun = 0, kSimuCibleArretee = 1, kSimuPause = 2, kSimuCoupure = 3, kSimuMarche = 4 };
    // Target states: RUN, STOP.
    enum : int { kEtatRun = 21, kEtatStop = 22 };

    virtual ~IIhmProjetDoc() = default;

    virtual int GetLangage() const = 0;

    virtual int GetMode() const { return m_nMode; }
    // Stores the mode; the document then tells the main frame and its views.
    virtual void SetMode(int mode) { m_nMode = mode; }

    virtual int GetEtatSimu() const { return m_nEtatSimu; }
    virtual void SetEtatSimu(int etat) { m_nEtatSimu = etat; }
    // The target state last read: 21 RUN, 22 STOP, 11 unknown.
    virtual int GetEtatCible() const { return m_nEtatCible; }
    virtual void SetEtatCible(int etat) { m_nEtatCible = etat; }
    // The update of RUN (32926, 32982) and of STOP (32927, 32986): whether
    // the command is enabled, and its check mark. In simulation both are off
    // while paused or cut; RUN is checked when the target runs (or pauses
    // in STOP), STOP when the target is stopped and not paused. In
    // monitoring the check follows the target; in edition both are enabled
    // and unchecked.
    bool OnUpdateRunModule(bool& coche) const
    {
        const int etat = GetEtatSimu();
        const int cible = GetEtatCible();
        switch (GetMode()) {
        case kSimulation:
            coche = cible == kEtatRun || (cible == kEtatStop && etat == kSimuPause);
            return etat != kSimuPause && etat != kSimuCoupure;
        case kSupervision:
            coche = cible == kEtatRun;
            return true;
        default:
            coche = false;
            return true;
        }
    }
    bool OnUpdateStopModule(bool& coche) const
    {
        const int etat = GetEtatSimu();
        const int cible = GetEtatCible();
        switch (GetMode()) {
        case kSimulation:
            coche = cible == kEtatStop && etat != kSimuPause;
            return etat != kSimuPause && etat != kSimuCoupure;
        case kSupervision:
            coche = cible == kEtatStop;
            return true;
        default:
            coche = false;
            return true;
        }
    }

    // The single steps asked and not yet run by the monitoring thread; the
    // user-interface thread adds one with an atomic increment.
    virtual bool PasEnAttente() const { return false; }
    virtual void AjouterPas() {}
    // A command of the simulated target (RUN, resume, STOP), run on the
    // document's monitoring thread between two of its rounds: that thread
    // alone changes and reads the target's RUN/STOP state. The state is
    // read again `lectureMs` after the command, the rounds going on; `fin`
    // then gets, on the user-interface thread, whether the command went
    // through and the state read (21, 22; 0 when it could not be read),
    // unless the document closed or its run ended first. False, with
    // nothing run, when no run takes commands.
    virtual bool CommanderCible(std::function<bool()> /*commande*/, int /*lectureMs*/,
                                std::function<void(bool, int)> /*fin*/)
    {
        return false;
    }

    // Whether the document can be put in a mode: every document edits; the
    // documents that simulate or monitor say so.
    virtual bool OffreMode(int mode) const { return mode == kEdition; }
    // Mode changes: 0 when refused or failed, after the document's messages.
    // horloge: the date and time the simulated module starts at (the
    // first seven bytes of the clock record), none to keep the simulator's.
    virtual int EnterSimulation(bool /*show*/, const std::optional<std::array<uint8_t, 7>>& /*horloge*/) { return 0; }
    virtual int EnterMonitoring() { return 0; }
    // target: 0 the module, 1 the FBD simulator, 2 the ladder simulator.
    virtual int LeaveSimulation(int /*target*/) { return 1; }
    // The refresh period of the run modes, in 100 ms units, for the
    // monitoring thread (the one running and the next ones).
    virtual void SetPeriodeSurveillance(int /*periode*/) {}
    // The last ladder view activated: 1 front panel, 2 rung editing,
    // 3 parameters, 4 texts; 0 none yet.
    virtual int GetDerniereVueLd() const { return 0; }
    virtual void ShowLdEditView() {}

    // Set from the template at creation.
    virtual bool IsImport() const { return m_bImport; }
    virtual void SetImport(bool import) { m_bImport = import; }
    virtual bool IsFaceAvant() const { return m_bFaceAvant; }
    virtual void SetFaceAvant(bool faceAvant) { m_bFaceAvant = faceAvant; }

    // The title of the document's frames (Windows-1252).
    virtual std::string GetTitle() const { return m_strTitre; }
    virtual void SetTitle(const std::string& titre) { m_strTitre = titre; }
    virtual std::string GetPathName() const { return m_strChemin; }

    // A new empty document, or the project file at path read into this one;
    // false when it cannot be made or read.
    virtual bool OnNewDocument() { return true; }
    virtual bool OnOpenDocument(const std::string& path)
    {
        m_strChemin = path;
        return true;
    }
    // Shows the frames that suit the document's mode after it was opened
    // with its frames hidden.
    virtual void AfficherCadres() {}

    // Asks to save the changes; false when the user cancels.
    virtual bool SaveModified() { return true; }

    // Undo: whether a snapshot exists and the name of the last action.
    virtual bool CanUndo() const { return false; }
    virtual std::string GetUndoName() const { return {}; }
    // Brings the document back to its last snapshot.
    virtual void RestoreUndo() {}

protected:
    int m_nMode = kEdition;
    int m_nEtatSimu = kSimuAucun;
    int m_nEtatCible = 11;
    bool m_bImport = false;
    bool m_bFaceAvant = false;
    std::string m_strTitre;
    std::string m_strChemin;
};
