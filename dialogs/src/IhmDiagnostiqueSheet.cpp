#include "dialogs/IhmDiagnostiqueSheet.h"
#include "TextesQt.h"
#include "dialogs/IhmDlgHelp.h"
#include "dialogs/IhmDlgParam.h"

#include "abi/ProgLoad.h"
#include "abi/ProgramImage.h"
#include "controls/IhmCtrlFlexGrid.h"
#include "core/DevCatalogue.h"
#include "core/DevQ2.h"
#include "core/DllDC46.h"
#include "core/DllEnsemble.h"
#include "core/LangString.h"
#include "core/DevExtension.h"
#include "documents/IhmLdDoc.h"
#include "documents/IhmProjetDoc.h"
#include "documents/IhmTransfertServices.h"
#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "platform/Notifier.h"
#include "platform/Sync.h"
#include "platform/Text.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <array>
#include <cstring>
#include <map>
#include <memory>

namespace {

enum : uint32_t {
    IDS_TITRE = 36021, IDS_MATERIEL = 36297, IDS_APPLICATION = 36298,
    IDS_TYPE_MODULE = 36022, IDS_VERSION_MATERIEL = 8480, IDS_ENTREES = 36024, IDS_SORTIES = 36025,
    IDS_PROGRAMMATION = 36299, IDS_VERSION_FIRMWARE = 36030, IDS_ETAT = 36028, IDS_CODE_ERREUR = 36027,
    IDS_EXTENSIONS = 36033, IDS_COLONNES_EXTENSIONS = 36029,
    IDS_RUN = 38044, IDS_STOP = 38045, IDS_BLOQUE = 38192, IDS_PAS_ERREUR = 38052,
    IDS_AUCUN_MODULE = 37121, IDS_MODULE_INCONNU = 37120, IDS_MODE_INCONNU = 38146, IDS_AUCUNE = 38088,
    IDS_NOM = 36003, IDS_VERSION = 36005, IDS_AUTEUR = 36004, IDS_PERIODE = 36032, IDS_WATCHDOG = 34318,
    IDS_FILTRAGE = 36287, IDS_MEMOIRES = 36031, IDS_COMPOSANTS = 36367, IDS_LIGNES = 36368,
    IDS_VERROU = 36300, IDS_TOUCHES_ZX = 34319, IDS_MOT_DE_PASSE = 36035,
    IDS_FORMAT_MEMOIRES_FBD = 36026, IDS_FORMAT_MEMOIRES_LD = 36305, IDS_FORMAT_COMPOSANTS = 36369,
    IDS_OUI = 38061, IDS_NON = 38049, IDS_ACTIVES = 36391, IDS_INACTIVES = 36392,
    IDS_INACTIF = 37532, IDS_ALARME = 37533, IDS_ERREUR = 37534, IDS_LENT = 38170, IDS_RAPIDE = 38171,
    IDS_MS = 38020, IDS_LECTURE = 41236, IDS_SANS_PROGRAMME = 37055,
    kAideDiagnostic = 10004, kOperationLecture = 6, IDS_AIDE = 36271, ID_AIDE = 57670,
};

constexpr size_t kIdentMode = 58;
constexpr uint32_t kOrange = 0x0080FF; // RGB(255,128,0) as a COLORREF
constexpr uint32_t kGris = 0xC0C0C0;

using textesqt::Q;
using textesqt::T;

// A value field of a page, named by its control id.
QLabel* Champ(QFormLayout& couche, QWidget* page, uint32_t libelle, int id)
{
    auto* valeur = new QLabel(QStringLiteral("?"), page);
    valeur->setObjectName(QString::number(id));
    valeur->setAutoFillBackground(true);
    valeur->setTextInteractionFlags(Qt::TextSelectableByMouse);
    couche.addRow(T(libelle), valeur);
    return valeur;
}

QLabel* Trouver(const QWidget* page, int id)
{
    return page->findChild<QLabel*>(QString::number(id));
}

uint16_t Mot(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::string Texte(const uint8_t* p, size_t n)
{
    const char* c = reinterpret_cast<const char*>(p);
    return std::string(c, strnlen(c, n));
}

CIhmCtrlFlexGrid* Grille(QWidget* page, int id, int lignes, int colonnes)
{
    auto* grille = new CIhmCtrlFlexGrid(lignes, colonnes, 1, 1, page);
    grille->setObjectName(QString::number(id));
    grille->setMinimumHeight(60);
    return grille;
}

// The height of all a grid's rows: the grid keeps it, and its columns are
// spread over its width whenever that changes.
void Ajuster(CIhmCtrlFlexGrid& grille, QWidget* page, long premiere)
{
    grille.SetColWidth(0, premiere * 1440 / grille.PixelsPerInchX());
    long twips = 0;
    for (long r = 0; r < grille.GetRows(); ++r)
        twips += grille.GetRowHeight(r);
    grille.setMinimumHeight(0);
    grille.setFixedHeight(int(twips * grille.PixelsPerInchX() / 1440) + 6);
    grille.installEventFilter(page);
    FitFlexGridColumns(grille);
}

// The columns of a grid spread again when it is resized.
bool Reajuster(QObject* objet, QEvent* evenement)
{
    // The grid's client area follows its resizing: the columns are spread
    // once the resize has been handled.
    if (evenement->type() == QEvent::Resize)
        if (auto* grille = dynamic_cast<CIhmCtrlFlexGrid*>(objet))
            QMetaObject::invokeMethod(grille, [grille] { FitFlexGridColumns(*grille); }, Qt::QueuedConnection);
    return false;
}

constexpr long kPremiereColonne = 190; // pixels

} // namespace

// ---------------------------------------------------------------------------

CIhmDiagnostiqueMaterielPage::CIhmDiagnostiqueMaterielPage(CIhmDiagnostiqueSheet& sheet)
    : CIhmCtrlColorPropertyPage(IDD, IDS_MATERIEL), m_Sheet(sheet)
{
}

QLabel* CIhmDiagnostiqueMaterielPage::GetChamp(int id) const
{
    return Trouver(this, id);
}

bool CIhmDiagnostiqueMaterielPage::eventFilter(QObject* objet, QEvent* evenement)
{
    return Reajuster(objet, evenement) || CIhmCtrlColorPropertyPage::eventFilter(objet, evenement);
}

bool CIhmDiagnostiqueMaterielPage::event(QEvent* evenement)
{
    const bool traite = CIhmCtrlColorPropertyPage::event(evenement);
    // The page's theme is applied again as it is polished and shown: an
    // error code keeps its orange background over it.
    const QEvent::Type t = evenement->type();
    QLabel* erreur = GetChamp(IDC_ERREUR);
    if (erreur && m_Sheet.GetCodeErreur() != 0
        && (t == QEvent::Polish || t == QEvent::Show || t == QEvent::ChildPolished)) {
        QPalette p = erreur->palette();
        p.setColor(QPalette::Window, QColor(255, 128, 0));
        p.setColor(QPalette::WindowText, Qt::black);
        erreur->setPalette(p);
        erreur->setAutoFillBackground(true);
    }
    return traite;
}

void CIhmDiagnostiqueMaterielPage::Initialiser()
{
    auto* couche = new QVBoxLayout(this);
    auto* champs = new QFormLayout;
    couche->addLayout(champs);
    QLabel* libelle = Champ(*champs, this, IDS_TYPE_MODULE, IDC_LIBELLE);
    QLabel* entrees = Champ(*champs, this, IDS_ENTREES, IDC_ENTREES);
    QLabel* sorties = Champ(*champs, this, IDS_SORTIES, IDC_SORTIES);
    QLabel* programmation = Champ(*champs, this, IDS_PROGRAMMATION, IDC_PROGRAMMATION);
    QLabel* materiel = Champ(*champs, this, IDS_VERSION_MATERIEL, IDC_VERSION_MATERIEL);
    QLabel* firmware = Champ(*champs, this, IDS_VERSION_FIRMWARE, IDC_VERSION_FIRMWARE);
    QLabel* etat = Champ(*champs, this, IDS_ETAT, IDC_ETAT);
    QLabel* erreur = Champ(*champs, this, IDS_CODE_ERREUR, IDC_ERREUR);

    CDevQ2* module = m_Sheet.GetModule();
    if (module && module->GetCode() != 0) {
        libelle->setText(Q(module->GetLibelle()));
        entrees->setText(Q(module->GetTexteES(true)));
        sorties->setText(Q(module->GetTexteES(false)));
    } else {
        // The message comes once the page is shown.
        const uint32_t message = module ? IDS_AUCUN_MODULE : IDS_MODULE_INCONNU;
        QMetaObject::invokeMethod(this, [message] { MessageBoxLang(message, platform::MB_ICONWARNING); },
                                  Qt::QueuedConnection);
    }
    const CDevModeFonc* mode = module ? module->FindModeFonc(static_cast<uint16_t>(m_Sheet.GetModeIdent())) : nullptr;
    programmation->setText(mode ? Q(!mode->m_TexteLangue.m_Texte.empty() ? mode->m_TexteLangue.m_Texte : mode->m_Texte)
                                : T(IDS_MODE_INCONNU));

    if (m_Sheet.IsIdentValide()) {
        uint8_t version[11] = {};
        GetVersionIdent(version, m_Sheet.GetIdent(), 0);
        materiel->setText(QStringLiteral("%1.%2.%3").arg(version[0]).arg(version[1]).arg(version[2]));
        firmware->setText(QStringLiteral("%1.%2").arg(version[6]).arg(version[7]));
    }
    switch (m_Sheet.GetEtat()) {
    case PROGLOAD_RUN: etat->setText(T(IDS_RUN)); break;
    case PROGLOAD_STOP: etat->setText(T(IDS_STOP)); break;
    default: etat->setText(T(IDS_BLOQUE)); break;
    }
    if (m_Sheet.GetCodeErreur() == 0) {
        erreur->setText(T(IDS_PAS_ERREUR));
    } else {
        erreur->setText(QString::number(m_Sheet.GetCodeErreur()));
    }

    // The extensions, when the module accepts any: one row per position.
    if (module && module->CountExtensionsCompatibles() > 0) {
        couche->addWidget(new QLabel(T(IDS_EXTENSIONS), this));
        m_pExtensions = Grille(this, IDC_EXTENSIONS, 3, 3);
        m_pExtensions->SetFormatString(LoadLangString(IDS_COLONNES_EXTENSIONS));
        m_pExtensions->SetRows(3);
        for (int ligne = 1; ligne <= 2; ++ligne) {
            const int composant = ligne + 1;
            if (!m_Sheet.IsIdentValide())
                continue;
            CDevBase* extension = DevCatalogue().FindModule(m_Sheet.GetIdent(), composant, module);
            m_pExtensions->SetTextMatrix(ligne, 0, extension ? extension->GetLibelle() : LoadLangString(IDS_AUCUNE));
            if (!extension)
                continue;
            uint8_t version[11] = {};
            GetVersionIdent(version, m_Sheet.GetIdent(), composant);
            m_pExtensions->SetTextMatrix(ligne, 1, platform::Format("%d.%d", version[0], version[2]));
            m_pExtensions->SetTextMatrix(ligne, 2, platform::Format("%d.%d", version[6], version[7]));
        }
        couche->addWidget(m_pExtensions);
        Ajuster(*m_pExtensions, this, kPremiereColonne);
    }
    couche->addStretch();
    ApplyTheme();
    QEvent polissage(QEvent::Polish);
    event(&polissage);
}

// ---------------------------------------------------------------------------

CIhmDiagnostiqueApplicationPage::CIhmDiagnostiqueApplicationPage(CIhmDiagnostiqueSheet& sheet)
    : CIhmCtrlColorPropertyPage(IDD, IDS_APPLICATION), m_Sheet(sheet)
{
}

QLabel* CIhmDiagnostiqueApplicationPage::GetChamp(int id) const
{
    return Trouver(this, id);
}

bool CIhmDiagnostiqueApplicationPage::eventFilter(QObject* objet, QEvent* evenement)
{
    return Reajuster(objet, evenement) || CIhmCtrlColorPropertyPage::eventFilter(objet, evenement);
}

void CIhmDiagnostiqueApplicationPage::Initialiser()
{
    m_Sheet.LireProgramme();
    const bool ladder = m_Sheet.GetModeIdent() == FCT_LANGAGE_LADDER;
    const bool lu = m_Sheet.IsProgrammeLu();
    const uint8_t* image = m_Sheet.GetImage();
    CDevQ2* module = m_Sheet.GetModule();

    auto* couche = new QVBoxLayout(this);
    auto* champs = new QFormLayout;
    couche->addLayout(champs);
    QLabel* nom = Champ(*champs, this, IDS_NOM, IDC_NOM);
    QLabel* version = Champ(*champs, this, IDS_VERSION, IDC_VERSION);
    QLabel* auteur = Champ(*champs, this, IDS_AUTEUR, IDC_AUTEUR);
    QLabel* periode = Champ(*champs, this, IDS_PERIODE, IDC_PERIODE);
    QLabel* watchdog = Champ(*champs, this, IDS_WATCHDOG, IDC_WATCHDOG);
    QLabel* filtrage = Champ(*champs, this, IDS_FILTRAGE, IDC_FILTRAGE);
    QLabel* verrou = Champ(*champs, this, ladder ? IDS_TOUCHES_ZX : IDS_VERROU, IDC_VERROU);
    QLabel* motDePasse = Champ(*champs, this, IDS_MOT_DE_PASSE, IDC_MOT_DE_PASSE);
    QLabel* lignes = Champ(*champs, this, IDS_LIGNES, IDC_LIGNES);
    if (auto* libelleLignes = qobject_cast<QLabel*>(champs->labelForField(lignes)))
        libelleLignes->setObjectName(QString::number(IDC_LIBELLE_LIGNES));

    const uint32_t base = module ? module->GetDesc().cycleTotal : 0;
    if (lu) {
        nom->setText(Q(Texte(image + 160, 24)));
        version->setText(QStringLiteral("%1.%2").arg(image[184]).arg(image[185]));
        auteur->setText(Q(Texte(image + 128, 32)));
        if (ladder)
            verrou->setText(T(image[204] > 15 ? IDS_ACTIVES : IDS_INACTIVES));
        else
            verrou->setText(T((image[204] & 0x0F) == 1 ? IDS_OUI : IDS_NON));
        switch (image[212]) {
        case 0: watchdog->setText(T(IDS_INACTIF)); break;
        case 1: watchdog->setText(T(IDS_ALARME)); break;
        case 2: watchdog->setText(T(IDS_ERREUR)); break;
        default: break;
        }
        switch (image[214]) {
        case 2: filtrage->setText(T(IDS_LENT)); break;
        case 1: filtrage->setText(T(IDS_RAPIDE)); break;
        default: break;
        }
        if (module)
            periode->setText(QStringLiteral("%1 x %2 %3").arg(Mot(image + 210)).arg(base).arg(T(IDS_MS)));
        else
            periode->setText(QStringLiteral("%1 x ? %2").arg(Mot(image + 210)).arg(T(IDS_MS)));
    } else if (module) {
        periode->setText(QStringLiteral("? x %1 %2").arg(base).arg(T(IDS_MS)));
    }
    // The password is a 16-bit word: a password whose low byte is 0 still
    // protects the program.
    if (m_Sheet.IsStatistiques())
        motDePasse->setText(T(Mot(image + 206) != 0 ? IDS_OUI : IDS_NON));

    // Memory: parameters, boolean data, other data, program; used figures
    // from the program's header, available ones from the module description.
    couche->addWidget(new QLabel(T(IDS_MEMOIRES), this));
    m_pMemoires = Grille(this, IDC_MEMOIRES, 5, 3);
    m_pMemoires->SetFormatString(LoadLangString(ladder ? IDS_FORMAT_MEMOIRES_LD : IDS_FORMAT_MEMOIRES_FBD));
    m_pMemoires->SetRows(5);
    const char* const zones[] = {"PARAMETRES", "DONNEES BOOLEENNES", "AUTRES DONNEES", "PROGRAMME"};
    const uint32_t utilises[] = {
        Mot(image + 220), static_cast<uint32_t>(Mot(image + 226) + Mot(image + 222)),
        static_cast<uint32_t>(Mot(image + 228) + Mot(image + 224)),
        static_cast<uint32_t>(Mot(image + 218) + Mot(image + 216))};
    for (int r = 0; r < 4; ++r) {
        m_pMemoires->SetTextMatrix(r + 1, 0, zones[r]);
        m_pMemoires->SetTextMatrix(r + 1, 1, lu ? platform::Format("%u", utilises[r]) : std::string("?"));
        if (!module) {
            m_pMemoires->SetTextMatrix(r + 1, 2, "?");
            continue;
        }
        const SDescModule& d = module->GetDesc();
        const uint32_t disponibles[] = {d.parametres.nombre, d.viBit.nombre + d.sortiesBit.nombre,
                                        d.viByte.nombre + d.sortiesByte.nombre,
                                        d.programmeInitByte + d.programmeByte};
        m_pMemoires->SetTextMatrix(r + 1, 2, platform::Format("%u", disponibles[r]));
    }
    couche->addWidget(m_pMemoires);

    QLabel* libelleComposants = new QLabel(T(IDS_COMPOSANTS), this);
    couche->addWidget(libelleComposants);
    m_pComposants = Grille(this, IDC_COMPOSANTS, 2, 3);
    m_pComposants->SetFormatString(LoadLangString(IDS_FORMAT_COMPOSANTS));
    couche->addWidget(m_pComposants);
    if (ladder) {
        const CStatistiqueLadder& stats = m_Sheet.GetStatistiques();
        if (m_Sheet.IsStatistiques()) {
            lignes->setText(Q(platform::Format("%3d / %3d", stats.m_nTotal1 - stats.m_nTotal2, stats.m_nTotal1)));
            m_pComposants->SetRows(static_cast<long>(stats.m_Map.size() + 1));
            long r = 1;
            for (const auto& [lettre, composant] : stats.m_Map) {
                const char c = lettre >= 0x20 && lettre < 0x7F ? static_cast<char>(lettre) : '?';
                m_pComposants->SetTextMatrix(r, 0, platform::Format("Composant %c", c));
                m_pComposants->SetTextMatrix(r, 1, platform::Format("%u", composant->m_nNombre));
                m_pComposants->SetTextMatrix(r, 2, platform::Format("%u", m_Sheet.GetDisponibles(lettre)));
                ++r;
            }
        } else {
            lignes->setText(QStringLiteral("? / ?"));
            m_pComposants->SetRows(2);
            m_pComposants->SetTextMatrix(1, 0, platform::Format("Composant %s", "?"));
            m_pComposants->SetTextMatrix(1, 1, "?");
            m_pComposants->SetTextMatrix(1, 2, "?");
        }
    } else {
        lignes->setText(QStringLiteral("    /    "));
        m_pComposants->SetRows(2);
        for (long c = 0; c < 3; ++c) {
            m_pComposants->SetRow(1);
            m_pComposants->SetCol(c);
            m_pComposants->SetCellBackColor(kGris);
        }
        m_pComposants->hide();
        libelleComposants->hide();
        lignes->hide();
        if (QWidget* l = champs->labelForField(lignes))
            l->hide();
    }
    Ajuster(*m_pMemoires, this, kPremiereColonne);
    // The components take the memory grid's first column.
    Ajuster(*m_pComposants, this, kPremiereColonne);
    couche->addStretch();
    ApplyTheme();
}

// ---------------------------------------------------------------------------

CIhmDiagnostiqueSheet::CIhmDiagnostiqueSheet(QWidget* parent) : CIhmCtrlColorPropertySheet(T(IDS_TITRE), parent)
{
    setObjectName(QStringLiteral("CIhmDiagnostiqueSheet"));
}

CIhmDiagnostiqueSheet::~CIhmDiagnostiqueSheet() = default;

const uint8_t* CIhmDiagnostiqueSheet::GetImage() const
{
    static const std::array<uint8_t, sizeof(SEnteteProgramme)> vide{};
    return m_pImage ? reinterpret_cast<const uint8_t*>(m_pImage.get()) : vide.data();
}

uint32_t CIhmDiagnostiqueSheet::GetDisponibles(uint32_t lettre) const
{
    for (const auto& [l, n] : m_Disponibles)
        if (l == lettre)
            return n;
    return 0;
}

bool CIhmDiagnostiqueSheet::Initialiser()
{
    if (m_bInitialise)
        return true;
    struct SCurseur {
        SCurseur() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~SCurseur() { QApplication::restoreOverrideCursor(); }
    } curseur;
    // The module is asked on a worker thread: one that does not answer
    // leaves the window painted while the link waits. The worker fills a
    // record of its own, taken over once it has ended.
    struct SLecture {
        uint32_t sonde = 10;
        std::array<uint8_t, 102> ident{};
        bool identValide = false;
        uint32_t etat = 10;
        std::array<uint8_t, 32> erreur{};
    };
    auto lecture = std::make_shared<SLecture>();
    const bool identifie = EchangerEnFond([lecture] {
        CDllDC46& chargeur = g_DllChargeur;
        uint8_t sonde[4] = {};
        uint32_t code = 0;
        if (!chargeur.ProbeCible(PROGLOAD_CIBLE_MODULE, sonde, &lecture->sonde) ||
            lecture->sonde == PROGLOAD_SANS_CODE)
            return false;
        lecture->identValide = chargeur.GetIdentCible(PROGLOAD_CIBLE_MODULE, lecture->ident.data(), &code);
        return lecture->identValide;
    });
    m_nSonde = lecture->sonde;
    if (!identifie)
        return false;
    m_Ident = lecture->ident;
    m_bIdentValide = true;
    m_pModule = dynamic_cast<CDevQ2*>(DevCatalogue().FindModule(m_Ident.data(), 0, nullptr));
    if (!m_pModule) {
        MessageBoxLang(IDS_MODULE_INCONNU, platform::MB_ICONWARNING);
        return false;
    }
    // The catalogue's modules live as long as the program.
    CDevQ2* module = m_pModule;
    m_bEtatValide = EchangerEnFond([lecture, module] {
        return g_DllChargeur.GetEtatCible(PROGLOAD_CIBLE_MODULE, lecture->erreur.data(), &lecture->etat, module);
    });
    m_nEtat = lecture->etat;
    m_Erreur = lecture->erreur;
    if (!m_bEtatValide)
        return false;

    m_pMateriel = new CIhmDiagnostiqueMaterielPage(*this);
    m_pApplication = new CIhmDiagnostiqueApplicationPage(*this);
    m_pMateriel->Initialiser();
    m_pApplication->Initialiser();
    AddPage(m_pMateriel);
    AddPage(m_pApplication);
    // Help opens the diagnostics' help context, with the program's window.
    if (auto* boutons = findChild<QDialogButtonBox*>()) {
        QPushButton* aide = boutons->addButton(T(IDS_AIDE), QDialogButtonBox::HelpRole);
        aide->setObjectName(QString::number(ID_AIDE));
        connect(aide, &QPushButton::clicked, this, [] {
            if (CIhmDlgParam::AfficheAide() && ParentDialogues())
                CIhmDlgParam::AfficheAide()(kAideDiagnostic);
        });
    }
    // After the help button: the button box shows its buttons again as it
    // lays them out.
    HideApplyButton();
    HideCancelButton();
    resize(560, 520);
    if (QScreen* ecran = QApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
    m_bInitialise = true;
    return true;
}

int CIhmDiagnostiqueSheet::exec()
{
    if (!Initialiser())
        return -1;
    return CIhmCtrlColorPropertySheet::exec();
}

void CIhmDiagnostiqueSheet::LireProgramme()
{
    if (!m_bEtatValide)
        return;
    m_pImage = std::make_unique<SImageProgramme>();
    std::memset(m_pImage.get(), 0, sizeof *m_pImage);
    CDllDC46& chargeur = g_DllChargeur;
    if (!CheckMotDePasseModule(chargeur, kOperationLecture, m_pModule))
        return;
    // An empty module is no error here: the binding's report of the read is
    // taken over by the sheet.
    const bool rapport = chargeur.SetReportErrors(false);
    const PTransfert lecture = chargeur.BeginReadProgramme(PROGLOAD_CIBLE_MODULE, m_pModule);
    const bool fini = AttendreTravail(lecture, IDS_LECTURE);
    chargeur.SetReportErrors(rapport);
    if (!fini)
        return;
    const uint32_t resultat = lecture->GetResultat();
    if (resultat == PROGLOAD_OK)
        std::memcpy(m_pImage.get(), lecture->image.get(), sizeof *m_pImage);
    if (resultat == PROGLOAD_SANS_PROGRAMME) {
        MessageBoxLang(IDS_SANS_PROGRAMME, platform::MB_ICONINFORMATION);
        return;
    }
    if (resultat != PROGLOAD_OK) {
        chargeur.ShowError(resultat, 0);
        return;
    }
    m_bProgrammeLu = true;
    CalculerStatistiques();
}

void CIhmDiagnostiqueSheet::CalculerStatistiques()
{
    // The program is decoded into a document of its own, on the module read
    // with its extensions, only to be counted.
    const bool ladder = GetModeIdent() == FCT_LANGAGE_LADDER;
    std::unique_ptr<CIhmProjetDoc> doc;
    if (ladder)
        doc = std::make_unique<CIhmLdDoc>();
    else
        doc = std::make_unique<CIhmProjetDoc>(FCT_LANGAGE_FBD);
    std::vector<const CDevExtension*> extensions;
    for (int composant : {2, 3})
        if (auto* e = dynamic_cast<const CDevExtension*>(DevCatalogue().FindModule(m_Ident.data(), composant,
                                                                                   m_pModule)))
            extensions.push_back(e);
    if (!doc->InitNewDocument(*m_pModule, extensions) || !doc->DecompilerImage(*m_pImage))
        return;
    m_Stats.Reset();
    if (ladder) {
        if (!static_cast<CIhmLdDoc&>(*doc).ComputeStatistiquesES(m_Stats))
            return;
        // What the module offers of each family: the elements its program
        // structure holds.
        std::map<uint32_t, uint32_t> familles;
        CBaseGestObjet& blocs = doc->GetGraphe()->GetBlocs();
        for (POSITION pos = blocs.GetHeadPosition(); pos != nullptr;)
            if (auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos)))
                ++familles[(bloc->GetNumero() >> 8) & 0x7F];
        m_Disponibles.assign(familles.begin(), familles.end());
    }
    m_bStatistiques = true;
}
