#pragma once
// The communication configuration dialog: how the workshop reaches the
// module (a serial port, or a modem with a telephone number and the modem's
// configuration), with a test of the link.
#include "dialogs/IhmDlgHelp.h"

#include "core/ModemTapi.h"

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;

class CIhmDlgComConfig : public CIhmDlgHelp, private IModemFenetre {
    Q_OBJECT
public:
    enum : int {
        IDD = 281,
        IDC_MODEM = 36054, IDC_PORT = 36055, IDC_TESTER = 36056,
        IDC_LISTE_PORTS = 8238, IDC_LISTE_MODEMS = CBaseTapi::IDC_LISTE_MODEMS,
        IDC_TELEPHONE = 1160, IDC_LIBELLE_TELEPHONE = 1157, IDC_CONFIGURER = 1002,
        IDC_ICONE_MODEM = CBaseTapi::IDC_ICONE_MODEM,
    };
    // tapi: the telephony service of the program (not owned); ports: the
    // serial ports the system has.
    CIhmDlgComConfig(CBaseTapi& tapi, std::vector<std::string> ports, QWidget* parent = nullptr);
    ~CIhmDlgComConfig() override;

    // The link kind is the serial port when modem is false. An empty port
    // name stands for the default port.
    void SetConfig(const std::string& nomModem, const std::string& port, const std::string& telephone, bool modem);
    void GetConfig(std::string& nomModem, std::string& port, std::string& telephone, bool& modem) const;
    // Keeps a copy of the modem configuration block.
    void SetModemConfig(const uint8_t* bloc, size_t taille);
    const std::vector<uint8_t>& GetModemConfig() const { return m_ModemBloc; }

    // "Configurer...", the test (or hang-up while a call is up) and OK.
    void Configurer();
    void Tester();
    void accept() override;
    void reject() override;

    bool IsConnecte() const { return m_bConnecte; }
    QRadioButton* GetRadio(bool modem) const { return modem ? m_pModem : m_pPort; }
    QComboBox* GetPorts() const { return m_pPorts; }
    QComboBox* GetModems() const { return m_pModems; }
    QLineEdit* GetTelephone() const { return m_pTelephone; }
    QPushButton* GetBouton(int id) const;

    // The default port when none is set.
    static constexpr const char* kPortDefaut = "ttyS0";

private:
    class CListeModems;
    void PostMessage(uint32_t message, uint32_t etat, SModemComm* comm) override;
    // A state of the call of that number (CBaseTapi::GetNumeroAppel).
    void Notification(uint32_t etat, uint32_t appel);
    void showEvent(QShowEvent* e) override;
    // The telephony service restarted for this window and both lists filled.
    void RemplirListes();
    // The modem and the port of the settings selected in the lists (the
    // port added when the list lacks it).
    void Selectionner();
    void ActiverControles();
    void SetConnecte(bool connecte);
    // The selections as the user left them.
    std::string NomModem() const;
    std::string Port() const;
    std::string Telephone() const;
    // Modem without a number or without a modem: the message, false.
    bool VerifierModem() const;
    // A serial port name that names no device: the message, the port
    // field in focus, false.
    bool VerifierPort();

    CBaseTapi& m_Tapi;
    std::vector<std::string> m_Ports;
    std::string m_strModem;
    std::string m_strPort;
    std::vector<uint8_t> m_ModemBloc;
    bool m_bConnecte = false;
    bool m_bListes = false;
    std::unique_ptr<CListeModems> m_pListe;
    QRadioButton* m_pModem = nullptr;
    QRadioButton* m_pPort = nullptr;
    QComboBox* m_pPorts = nullptr;
    QComboBox* m_pModems = nullptr;
    QLineEdit* m_pTelephone = nullptr;
    QLabel* m_pLibelleTelephone = nullptr;
    QLabel* m_pIcone = nullptr;
    QPushButton* m_pConfigurer = nullptr;
    QPushButton* m_pTester = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pAnnuler = nullptr;
    QTimer* m_pPompe = nullptr;
};

