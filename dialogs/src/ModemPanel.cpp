/*
 * Keeps the list of declared modems in step with the user's profile and runs two modal forms, one
 * declaring a modem and one editing a modem's line settings. LireModems fills the shared list
 * behind ModemsDeclares() from the profile; AjouterModem adds to that list and writes the whole of
 * it back. LireModems therefore has to run before a modem is added, or the stored modems not yet
 * in the list are lost by the rewrite. Names and initialisation strings are in code page 1252 in
 * memory and become Unicode for the widgets and the profile.
 */
#include "dialogs/ModemPanel.h"

#include "AtelierApp.h"
#include "Language.h"

#include "platform/SerialPort.h"
#include "platform/Text.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Texte(const char* cp1252)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

// A modal dialog with a form and OK / Cancel; OK only with a valid form.
struct SFormulaire {
    QDialog dialogue{QApplication::activeWindow()};
    QFormLayout* formulaire = new QFormLayout;
    QDialogButtonBox* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    explicit SFormulaire(const QString& titre)
    {
        dialogue.setWindowTitle(titre);
        auto* colonne = new QVBoxLayout(&dialogue);
        colonne->addLayout(formulaire);
        colonne->addWidget(boutons);
        QObject::connect(boutons, &QDialogButtonBox::accepted, &dialogue, &QDialog::accept);
        QObject::connect(boutons, &QDialogButtonBox::rejected, &dialogue, &QDialog::reject);
    }
    QSpinBox* Duree(const char* nom, const char* libelle, int valeur, int maxi)
    {
        auto* champ = new QSpinBox;
        champ->setObjectName(nom);
        // The range comes before the value because a spin box clamps what it is given: with the
        // default maximum of 99, a delay of 5000 would become 99.
        champ->setRange(0, maxi);
        champ->setSuffix(" ms");
        champ->setValue(valeur);
        formulaire->addRow(Texte(libelle), champ);
        return champ;
    }
};

// Where the profile keeps the declared modems: an array of name, port and
// initialisation string.
constexpr const char* kGroupeModems = "Modems";
constexpr const char* kCleNom = "Nom";
constexpr const char* kClePort = "Port";
constexpr const char* kCleInit = "Init";

// A modem can be declared with a name and a port name, as the link's port
// is named.
bool ModemValide(const std::string& nom, const std::string& port)
{
    return !nom.empty() && platform::IsSerialPortName(port);
}

// The modem joins the list, replacing the one of its name.
void Declarer(std::vector<SModemDeclare>& modems, const SModemDeclare& modem)
{
    // Names are compared exactly, so "Bureau" and "bureau" are two modems. A replaced modem keeps
    // its place in the list.
    const auto meme = std::find_if(modems.begin(), modems.end(), [&](const SModemDeclare& m) { return m.nom == modem.nom; });
    if (meme != modems.end())
        *meme = modem;
    else
        modems.push_back(modem);
}

QString VersProfil(const std::string& texte)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(texte));
}

std::string DuProfil(const QVariant& valeur)
{
    return platform::Utf8ToCp1252(valeur.toString().trimmed().toStdString());
}

void EcrireModems()
{
    const std::vector<SModemDeclare>& modems = ModemsDeclares();
    ProfilPtr profil = OpenProfile();
    // The old array goes first: writing two modems over three would otherwise leave the third
    // one's keys in the profile.
    profil->remove(kGroupeModems);
    profil->beginWriteArray(kGroupeModems, static_cast<int>(modems.size()));
    for (size_t i = 0; i < modems.size(); ++i) {
        profil->setArrayIndex(static_cast<int>(i));
        profil->setValue(kCleNom, VersProfil(modems[i].nom));
        profil->setValue(kClePort, VersProfil(modems[i].port));
        profil->setValue(kCleInit, VersProfil(modems[i].init));
    }
    profil->endArray();
}

} // namespace

// Merges the profile into the list without emptying it. Entries that ModemValide refuses are
// skipped, and so vanish from the profile at the next EcrireModems; of two entries with one name,
// the later wins.
void CIhmModemPanneau::LireModems()
{
    ProfilPtr profil = OpenProfile();
    std::vector<SModemDeclare>& modems = ModemsDeclares();
    const int nombre = profil->beginReadArray(kGroupeModems);
    for (int i = 0; i < nombre; ++i) {
        profil->setArrayIndex(i);
        SModemDeclare modem;
        modem.nom = DuProfil(profil->value(kCleNom));
        modem.port = DuProfil(profil->value(kClePort));
        // "ATZ" stands in only when the key is absent; a stored empty string stays empty.
        modem.init = DuProfil(profil->value(kCleInit, QStringLiteral("ATZ")));
        if (ModemValide(modem.nom, modem.port))
            Declarer(modems, modem);
    }
    profil->endArray();
}

// Returns false on Cancel, with the list and the profile untouched.
bool CIhmModemPanneau::AjouterModem()
{
    SFormulaire f(Texte("Ajouter un modem"));
    auto* nom = new QLineEdit;
    nom->setObjectName(kNom);
    auto* port = new QComboBox;
    port->setObjectName(kPort);
    // The combo box has a line edit only once it is editable, so this precedes the length limit.
    // The user may type a port that is not in the list.
    port->setEditable(true);
    port->lineEdit()->setMaxLength(int(platform::kSerialPortNameMax));
    for (const std::string& p : GetListePorts())
        port->addItem(QString::fromStdString(p));
    auto* init = new QLineEdit(QStringLiteral("ATZ"));
    init->setObjectName(kInit);
    f.formulaire->addRow(Texte("Nom"), nom);
    f.formulaire->addRow(Texte("Port"), port);
    f.formulaire->addRow(Texte("Cha\xEEne d'initialisation"), init);
    auto valide = [&] {
        f.boutons->button(QDialogButtonBox::Ok)
            ->setEnabled(ModemValide(nom->text().trimmed().toStdString(), port->currentText().trimmed().toStdString()));
    };
    QObject::connect(nom, &QLineEdit::textChanged, &f.dialogue, valide);
    QObject::connect(port, &QComboBox::currentTextChanged, &f.dialogue, valide);
    // The signals fire only on a change, so the first state is set by hand: the name is empty and
    // OK starts greyed.
    valide();
    if (f.dialogue.exec() != QDialog::Accepted)
        return false;
    SModemDeclare modem;
    modem.nom = platform::Utf8ToCp1252(nom->text().trimmed().toStdString());
    modem.port = port->currentText().trimmed().toStdString();
    modem.init = platform::Utf8ToCp1252(init->text().trimmed().toStdString());
    Declarer(ModemsDeclares(), modem);
    EcrireModems();
    return true;
}

// Writes to config only on OK, and saves nothing to the profile itself.
bool CIhmModemPanneau::EditerConfiguration(const SModemDeclare& modem, SModemConfig& config)
{
    SFormulaire f(QString::fromStdString(platform::Cp1252ToUtf8(modem.nom)));
    auto* vitesse = new QComboBox;
    vitesse->setObjectName(kVitesse);
    for (uint32_t v : {1200u, 2400u, 4800u, 9600u, 19200u, 38400u, 57600u, 115200u, 230400u})
        vitesse->addItem(QString::number(v), v);
    // A speed not in the list gives -1 from findData, raised to 0: the form then shows 1200, which
    // OK would store.
    vitesse->setCurrentIndex(std::max(0, vitesse->findData(config.vitesse)));
    f.formulaire->addRow(Texte("Vitesse"), vitesse);
    QSpinBox* connexion = f.Duree(kConnexion, "D\xE9lai de connexion", static_cast<int>(config.delaiConnexion), 600000);
    // The maximum of this delay and the next is what their 16-bit fields hold; 65536 would be cut
    // to 0.
    QSpinBox* garde = f.Duree(kGarde, "D\xE9lai de garde", config.delaiGarde, 65535);
    QSpinBox* commande = f.Duree(kCommande, "D\xE9lai des commandes", config.delaiCommande, 65535);
    auto* format = new QComboBox;
    format->setObjectName(kFormat);
    format->addItems({QStringLiteral("8N1"), QStringLiteral("7E1")});
    // The position in the list is the stored value, 0 for 8N1 and 1 for 7E1, so the order of the
    // items must not change. A larger value shows as 8N1.
    format->setCurrentIndex(config.format <= 1 ? config.format : 0);
    f.formulaire->addRow(Texte("Format"), format);
    if (f.dialogue.exec() != QDialog::Accepted)
        return false;
    config.vitesse = vitesse->currentData().toUInt();
    config.delaiConnexion = static_cast<uint32_t>(connexion->value());
    config.delaiGarde = static_cast<uint16_t>(garde->value());
    config.delaiCommande = static_cast<uint16_t>(commande->value());
    config.format = static_cast<uint8_t>(format->currentIndex());
    return true;
}
