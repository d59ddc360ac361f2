#include "dialogs/IhmDlgComConfig.h"
#include "TransfertInterne.h"
#include "TextesQt.h"

#include "abi/ProgLoad.h"
#include "abi/SerialLink.h"
#include "core/DllDC46.h"
#include "documents/IhmTransfertServices.h"
#include "core/DllEnsemble.h"
#include "core/LangString.h"
#include "platform/Notifier.h"
#include "platform/SerialPort.h"
#include "platform/Text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

enum : uint32_t {
    IDS_TITRE = 36053, IDS_MODEM = 36054, IDS_PORT = 36055, IDS_TESTER = 36056, IDS_RACCROCHER = 36140,
    IDS_ANNULER = 36016, IDS_OK = 36060, IDS_CONFIGURER = 36138, IDS_SE_CONNECTER = 36139,
    IDS_TELEPHONE = 36137, IDS_CONNEXION_REUSSIE = 36141, IDS_SANS_NUMERO = 37148, IDS_SANS_MODEM = 37149,
    kAideCommunication = 10001,
};

constexpr size_t kTailleIdent = 102;

using textesqt::Q;
using textesqt::T;

std::string VersCp1252(const QString& texte)
{
    return platform::Utf8ToCp1252(texte.toStdString());
}

template <class W>
W* Nomme(W* w, int id)
{
    w->setObjectName(QString::number(id));
    return w;
}

} // namespace

// The modem combo as the telephony service fills it, and the picture of the
// selected line beside it (its icon, or a text in its place).
class CIhmDlgComConfig::CListeModems : public IModemListe {
public:
    CListeModems(QComboBox& combo, QLabel& icone) : m_Combo(combo), m_Icone(icone) {}
    int GetCount() const override { return m_Combo.count(); }
    int GetCurSel() const override { return m_Combo.currentIndex(); }
    void ResetContent() override { m_Combo.clear(); }
    void AddString(const std::string& texte) override { m_Combo.addItem(Q(texte)); }
    void SetCurSel(int index) override { m_Combo.setCurrentIndex(index); }
    void SetIcon(int) override
    {
        m_Icone.setPixmap(m_Icone.style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(24, 24));
    }
    void SetIconText(const std::string& texte) override { m_Icone.setText(Q(texte)); }

private:
    QComboBox& m_Combo;
    QLabel& m_Icone;
};

CIhmDlgComConfig::CIhmDlgComConfig(CBaseTapi& tapi, std::vector<std::string> ports, QWidget* parent)
    : CIhmDlgHelp(IDD, parent), m_Tapi(tapi), m_Ports(std::move(ports))
{
    setObjectName(QString::number(IDD));
    SetHelpId(kAideCommunication);
    setWindowTitle(T(IDS_TITRE));
    auto* couche = new QVBoxLayout(this);
    couche->addWidget(new QLabel(T(IDS_SE_CONNECTER), this));

    auto* grille = new QGridLayout;
    m_pPort = Nomme(new QRadioButton(T(IDS_PORT), this), IDC_PORT);
    m_pPorts = Nomme(new QComboBox(this), IDC_LISTE_PORTS);
    m_pPorts->setEditable(true);
    // A port name: a device name under /dev, or a device's full path.
    m_pPorts->lineEdit()->setMaxLength(int(platform::kSerialPortNameMax));
    m_pPorts->setMinimumWidth(180);
    m_pModem = Nomme(new QRadioButton(T(IDS_MODEM), this), IDC_MODEM);
    m_pModems = Nomme(new QComboBox(this), IDC_LISTE_MODEMS);
    m_pIcone = Nomme(new QLabel(this), IDC_ICONE_MODEM);
    m_pConfigurer = Nomme(new QPushButton(T(IDS_CONFIGURER), this), IDC_CONFIGURER);
    m_pConfigurer->setAutoDefault(false);
    m_pLibelleTelephone = Nomme(new QLabel(T(IDS_TELEPHONE), this), IDC_LIBELLE_TELEPHONE);
    m_pTelephone = Nomme(new QLineEdit(this), IDC_TELEPHONE);
    grille->addWidget(m_pPort, 0, 0);
    grille->addWidget(m_pPorts, 0, 1);
    grille->addWidget(m_pModem, 1, 0);
    grille->addWidget(m_pModems, 1, 1);
    grille->addWidget(m_pConfigurer, 1, 2);
    grille->addWidget(m_pIcone, 1, 3);
    grille->addWidget(m_pLibelleTelephone, 2, 0);
    grille->addWidget(m_pTelephone, 2, 1, 1, 2);
    couche->addLayout(grille);
    auto* groupe = new QButtonGroup(this);
    groupe->addButton(m_pModem);
    groupe->addButton(m_pPort);
    m_pPort->setChecked(true);

    auto* boutons = new QHBoxLayout;
    m_pTester = Nomme(new QPushButton(T(IDS_TESTER), this), IDC_TESTER);
    m_pTester->setAutoDefault(false);
    boutons->addWidget(m_pTester);
    boutons->addStretch();
    m_pOk = new QPushButton(T(IDS_OK), this);
    m_pOk->setDefault(true);
    m_pAnnuler = new QPushButton(T(IDS_ANNULER), this);
    SurveillerAnnuler(m_pAnnuler);
    boutons->addWidget(m_pOk);
    boutons->addWidget(m_pAnnuler);
    boutons->addWidget(BoutonAide(this));
    couche->addLayout(boutons);

    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pTester, &QPushButton::clicked, this, &CIhmDlgComConfig::Tester);
    connect(m_pConfigurer, &QPushButton::clicked, this, &CIhmDlgComConfig::Configurer);
    connect(m_pModem, &QRadioButton::toggled, this, &CIhmDlgComConfig::ActiverControles);

    // While a call is up its events are pumped here, on the user-interface
    // thread.
    m_pPompe = new QTimer(this);
    m_pPompe->setInterval(200);
    connect(m_pPompe, &QTimer::timeout, this, [this] { m_Tapi.Pump(0); });

    m_pListe = std::make_unique<CListeModems>(*m_pModems, *m_pIcone);
    ActiverControles();
}

void CIhmDlgComConfig::showEvent(QShowEvent* e)
{
    // The lists are filled when the dialog opens, from the settings given.
    if (!m_bListes) {
        m_bListes = true;
        RemplirListes();
        ActiverControles();
    }
    CIhmDlgHelp::showEvent(e);
}

CIhmDlgComConfig::~CIhmDlgComConfig()
{
    // Hangs up a call still up, and the telephony service forgets this window.
    m_Tapi.Shutdown();
}

void CIhmDlgComConfig::SetConfig(const std::string& nomModem, const std::string& port, const std::string& telephone,
                                 bool modem)
{
    m_strModem = nomModem;
    m_strPort = port;
    m_pTelephone->setText(Q(telephone));
    (modem ? m_pModem : m_pPort)->setChecked(true);
    if (m_bListes)
        Selectionner();
    ActiverControles();
}

void CIhmDlgComConfig::GetConfig(std::string& nomModem, std::string& port, std::string& telephone, bool& modem) const
{
    nomModem = NomModem();
    port = Port();
    telephone = Telephone();
    modem = m_pModem->isChecked();
}

void CIhmDlgComConfig::SetModemConfig(const uint8_t* bloc, size_t taille)
{
    m_ModemBloc.assign(bloc, bloc + (bloc ? taille : 0));
}

QPushButton* CIhmDlgComConfig::GetBouton(int id) const
{
    switch (id) {
    case IDC_TESTER: return m_pTester;
    case IDC_CONFIGURER: return m_pConfigurer;
    case 1: return m_pOk;
    case 2: return m_pAnnuler;
    default: return nullptr;
    }
}

std::string CIhmDlgComConfig::NomModem() const
{
    return VersCp1252(m_pModems->currentText());
}

std::string CIhmDlgComConfig::Port() const
{
    return VersCp1252(m_pPorts->currentText().trimmed());
}

std::string CIhmDlgComConfig::Telephone() const
{
    return VersCp1252(m_pTelephone->text().trimmed());
}

void CIhmDlgComConfig::RemplirListes()
{
    // A port the user typed and has not saved yet stays through a refill.
    if (m_pPorts->count() > 0 && !Port().empty())
        m_strPort = Port();
    // The telephony service starts again for this window; the user is
    // offered to declare a modem only when a modem is the link chosen.
    m_Tapi.Shutdown();
    m_Tapi.Initialize(this, m_pModem->isChecked());
    m_Tapi.FillLineList(*m_pListe);
    Selectionner();
}

void CIhmDlgComConfig::Selectionner()
{
    if (!m_strModem.empty()) {
        const int i = m_pModems->findText(Q(m_strModem));
        if (i >= 0)
            m_pModems->setCurrentIndex(i);
    }
    m_pPorts->clear();
    for (const std::string& port : m_Ports)
        m_pPorts->addItem(Q(port));
    const QString courant = Q(m_strPort.empty() ? std::string(kPortDefaut) : m_strPort);
    if (m_pPorts->findText(courant) < 0)
        m_pPorts->addItem(courant);
    m_pPorts->setCurrentIndex(m_pPorts->findText(courant));
}

void CIhmDlgComConfig::ActiverControles()
{
    const bool modem = m_pModem->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_pModems, m_pIcone, m_pTelephone, m_pLibelleTelephone, m_pConfigurer})
        w->setEnabled(modem && (w != m_pConfigurer || !m_bConnecte));
    m_pPorts->setEnabled(!modem);
}

void CIhmDlgComConfig::SetConnecte(bool connecte)
{
    m_bConnecte = connecte;
    m_pTester->setText(T(connecte ? IDS_RACCROCHER : IDS_TESTER));
    m_pConfigurer->setEnabled(!connecte && m_pModem->isChecked());
    m_pOk->setEnabled(!connecte);
    m_pAnnuler->setEnabled(!connecte);
    if (connecte)
        m_pPompe->start();
    else
        m_pPompe->stop();
}

void CIhmDlgComConfig::Configurer()
{
    if (m_bConnecte)
        return;
    if (m_pModems->count() == 0) {
        m_Tapi.AddModem();
        RemplirListes();
        return;
    }
    std::optional<std::vector<uint8_t>> bloc = m_Tapi.PreConfigureDevice(NomModem(), m_ModemBloc);
    if (bloc)
        m_ModemBloc = std::move(*bloc);
    else
        RemplirListes();
}

bool CIhmDlgComConfig::VerifierModem() const
{
    if (Telephone().empty()) {
        MessageBoxLang(IDS_SANS_NUMERO, platform::MB_ICONWARNING);
        return false;
    }
    if (NomModem().empty()) {
        MessageBoxLang(IDS_SANS_MODEM, platform::MB_ICONWARNING);
        return false;
    }
    return true;
}

bool CIhmDlgComConfig::VerifierPort()
{
    if (platform::IsSerialPortName(Port()))
        return true;
    MessagePortInvalide(Port());
    m_pPorts->setFocus();
    m_pPorts->lineEdit()->selectAll();
    return false;
}

void CIhmDlgComConfig::Tester()
{
    if (!m_pModem->isChecked() && !VerifierPort())
        return;
    SCurseurAttente curseur;
    if (!m_pModem->isChecked()) {
        // The loader reads the module's identity through the chosen port;
        // the port in use comes back whatever the answer.
        const std::string ancien = GetPortLiaison();
        if (!SetPortLiaison(Port()))
            return;
        // On a worker: a port where nothing answers leaves the dialog painted.
        const bool reussi = EchangerEnFond([] {
            uint8_t ident[kTailleIdent] = {};
            uint32_t code = 0;
            return g_DllChargeur.GetIdentCible(PROGLOAD_CIBLE_MODULE, ident, &code);
        });
        if (ancien.empty())
            std::memset(LiaisonCom() + offsetof(SLinkPortRecord, portName), 0, sizeof(SLinkPortRecord::portName));
        else
            SetPortLiaison(ancien);
        if (reussi)
            MessageBoxLang(IDS_CONNEXION_REUSSIE, platform::MB_ICONINFORMATION);
        return;
    }
    if (!VerifierModem())
        return;
    // The modem's waits show the wait dialog when they last, and the user
    // may give them up.
    if (m_bConnecte) {
        {
            CAttenteModem attente(m_Tapi);
            m_Tapi.HangUp();
            m_Tapi.Shutdown();
        }
        SetConnecte(false);
        return;
    }
    m_Tapi.Shutdown();
    m_Tapi.Initialize(this);
    CAttenteModem attente(m_Tapi);
    if (m_Tapi.MakeCall(NomModem(), Telephone(), m_ModemBloc.empty() ? nullptr : m_ModemBloc.data(),
                        m_ModemBloc.size())) {
        SetConnecte(true);
    } else {
        m_Tapi.HangUp();
        m_Tapi.Shutdown();
        SetConnecte(false);
    }
}

void CIhmDlgComConfig::PostMessage(uint32_t message, uint32_t etat, SModemComm*)
{
    if (message != WM_MODEM_ETAT)
        return;
    // The line events may come from any thread: the dialog takes them on its
    // own, with the call they were posted for.
    QPointer<CIhmDlgComConfig> dialogue(this);
    const uint32_t appel = m_Tapi.GetNumeroAppel();
    QMetaObject::invokeMethod(
        this, [dialogue, etat, appel] {
            if (dialogue)
                dialogue->Notification(etat, appel);
        },
        Qt::QueuedConnection);
}

void CIhmDlgComConfig::Notification(uint32_t etat, uint32_t appel)
{
    // The end of a call dialled before the current one (the test restarts
    // the telephony service, which hangs up what there is, and then dials)
    // is not the end of the current call.
    if (etat == LINECALLSTATE_DISCONNECTED && appel != m_Tapi.GetNumeroAppel())
        return;
    if (etat == LINECALLSTATE_DISCONNECTED) {
        m_Tapi.Shutdown();
        SetConnecte(false);
    } else if (etat == LINEDEVSTATE_REINIT) {
        RemplirListes();
    }
}

void CIhmDlgComConfig::accept()
{
    // Neither OK nor Cancel closes the dialog while a call is up.
    if (m_bConnecte)
        return;
    if (m_pModem->isChecked() && !VerifierModem())
        return;
    // A serial link needs the name of its port.
    if (!m_pModem->isChecked() && !VerifierPort())
        return;
    QDialog::accept();
}

void CIhmDlgComConfig::reject()
{
    if (m_bConnecte)
        return;
    CIhmDlgHelp::reject();
}
