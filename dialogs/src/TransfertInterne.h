#pragma once
// What the transfer commands' files share inside the dialogs folder.
#include <QApplication>
#include <QElapsedTimer>

#include <memory>

class CBaseTapi;
class CDevQ2;
class CIhmDlgAnim;
class CIhmMainFrame;
namespace platform {
class Travail;
}

// The telephony service of the program.
CBaseTapi& TapiProgramme();
// The link to the module before a module command: with the modem link, the
// call dialled (or already up) and its port handed to the loader; false
// after telling the user when it cannot be had (see AppelModem.cpp).
bool LiaisonModule();
// Hangs up the call of the module commands, when one is up.
void RaccrocherModem();
bool AppelModemEnCours();
// The commands run before the window's event loop (those the welcome dialog
// asks for at start-up) are over: the call they left up is the window's
// loop's, hung up there once no document watches the module.
void CommandesDemarrageFinies();

// The probe before a module command (see InstallTransfert.cpp).
bool ProbeModuleCadre(bool demander);
// Module > PC: the program read from the module opens with its project file
// when one matches it, else rebuilt into a new document.
void LireModule(CIhmMainFrame& cadre);
// Loads a module software into the module; mode 0 asks the mode of
// operation. A module without software is taken as the given one, else the
// user names it. True when the module took it.
bool ChargerFirmware(CIhmMainFrame& cadre, int mode, CDevQ2* module = nullptr);

// The wait cursor for the life of a module command.
struct SCurseurAttente {
    SCurseurAttente() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~SCurseurAttente() { QApplication::restoreOverrideCursor(); }
};

// How long a wait for the module holds user input back before it shows the
// wait dialog.
inline constexpr qint64 kAttenteVisibleMs = 400;

// A wait of the telephony service (a dial, a hang-up) made visible, for the
// length of the scope: the service's pump (PomperModem) holds user input
// back for a moment, then shows the animation dialog, modal, which takes
// the input meanwhile; its "Annuler" ends the service's waits at once
// (CBaseTapi::SetAttentesAbandonnees). A message shown meanwhile (a
// failure, a dial prompt) takes the animation's place (Ceder): the
// animation goes, and comes back only when the service waits a while again.
class CAttenteModem {
public:
    explicit CAttenteModem(CBaseTapi& tapi);
    ~CAttenteModem();
    CAttenteModem(const CAttenteModem&) = delete;
    CAttenteModem& operator=(const CAttenteModem&) = delete;
    bool IsAnnulee() const { return m_bAnnulee; }

    // One round of the telephony service's waits: the window's events.
    static void PomperModem();
    // Before a message: the animation of the waits under way goes.
    static void Ceder();

private:
    CBaseTapi& m_Tapi;
    CAttenteModem* m_pPrecedente;
    QElapsedTimer m_Ecoule;
    std::shared_ptr<platform::Travail> m_pTravail;
    std::unique_ptr<CIhmDlgAnim> m_pDialogue;
    bool m_bAnnulee = false;
};
