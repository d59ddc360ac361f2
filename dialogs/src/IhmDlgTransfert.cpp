/*
 * Shows the dialogs that surround compiling and transferring a program: two that watch a running
 * work, a compile report, a form of write options and a password prompt. The two watchers share a
 * platform::Travail with their caller, poll it from timers and close themselves once it reports
 * its end. The report copies its figures when constructed but builds its widgets only in exec(),
 * from whatever its members hold by then. The options form and the prompt check what was typed in
 * accept(), and stay open with the focus on a field when it is refused.
 */
#include "dialogs/IhmDlgTransfert.h"
#include "TextesQt.h"

#include "controls/IhmCtrlFlexGrid.h"
#include "controls/IhmCtrlProgress.h"
#include "core/DllDC42.h"
#include "DataExchange.h"
#include "core/LangString.h"
#include "platform/Notifier.h"
#include "platform/Sync.h"
#include "platform/Travail.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <QtMath>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Most of these strings are plain labels, but the two formats RemplirGrille loads also carry
// structure: it cuts them at ';' and '|', so a translation must keep those separators.
enum : uint32_t {
    IDS_TRAVAIL = 36267,
    IDS_ATTENTE = 41230,
    IDS_TENTATIVE = 41238,
    IDS_INTERROMPRE = 38230,
    IDS_COMPILATION = 36018,
    IDS_REUSSIE = 36019,
    IDS_FORMAT_FBD = 36020,
    IDS_FORMAT_LD = 36389,
    IDS_FORMAT_COMPOSANTS = 36369,
    IDS_COMPOSANT = 36390,
    IDS_LIBELLE_COMPOSANTS = 36367,
    IDS_ZONES_MEMOIRE = 36269,
    IDS_AFFICHER = 36209,
    IDS_AIDE = 36271,
    IDS_NON_CONFORMES = 36200,
    IDS_SEPARATEUR = 38102,
    IDS_AVERTISSEMENTS = 38142,
    IDS_UTILISATION = 38143,
    IDS_TIME_PROG = 36234,
    IDS_DISPLAY = 36270,
    IDS_WATCHDOG = 36385,
    IDS_WATCHDOG_TEXTE = 36387,
    IDS_RESET_INIT = 36235,
    IDS_FACE_AVANT = 36386,
    IDS_FACE_AVANT_TEXTE = 36388,
    IDS_VERROU = 36107,
    IDS_ZX = 36105,
    IDS_PROTECTION_FBD = 36084,
    IDS_PROTECTION_LD = 36085,
    IDS_SAUVER = 36086,
    IDS_RUN = 36383,
    IDS_MONITORING = 36384,
    IDS_MOT_DE_PASSE = 36088,
    IDS_CONFIRMER = 36089,
    IDS_PROTECTION = 36090,
    IDS_OPTIONS = 36091,
    IDS_QUATRE_CHIFFRES = 36036,
    IDS_INCOMPLET = 37237,
    IDS_DIFFERENT = 37092,
    IDS_TITRE_MDP = 36035,
    IDS_ANNULER = 36016,
    IDS_PROTEGE = 38027,
};

// The display names of the functions the warnings name.
constexpr const char* kTimeProg = "TIME PROG";
constexpr const char* kDisplay = "DISPLAY";
constexpr const char* kResetInit = "RESET-INIT";

using textesqt::Q;
using textesqt::T;

// Names a widget after its numeric control id and hands the same pointer back with its own type,
// so that creation, naming and assignment fit in one expression. CIhmDlgOptionEcriture::Case()
// finds its boxes by this name.
template <class W>
W* Nomme(W* w, int id)
{
    w->setObjectName(QString::number(id));
    return w;
}

} // namespace

// ---------------------------------------------------------------- animation

CIhmDlgAnim::CIhmDlgAnim(std::shared_ptr<platform::Travail> travail, QWidget* parent, bool annulable)
    : QDialog(parent), m_pTravail(std::move(travail)), m_bAnnulable(annulable)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Quarnware 2"));
    setModal(true);
    auto* couche = new QHBoxLayout(this);
    m_pAnimation = Nomme(new QWidget(this), IDC_ANIMATION);
    m_pAnimation->setFixedSize(48, 48);
    couche->addWidget(m_pAnimation);
    m_pTexte = Nomme(new QLabel(T(IDS_TRAVAIL), this), IDC_TEXTE);
    couche->addWidget(m_pTexte);
    if (annulable) {
        auto* annuler = new QPushButton(T(IDS_ANNULER), this);
        // Push buttons in a QDialog are auto-default: without this, Enter would press the button
        // and abandon the work.
        annuler->setAutoDefault(false);
        connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
        couche->addWidget(annuler, 0, Qt::AlignBottom);
    }
    m_pAnimation->installEventFilter(this);
    // Both timers are children of the dialog, so they are destroyed with it and their lambdas
    // cannot run on a dead dialog. They fire only while an event loop turns, such as the one of
    // exec().
    auto* minuterie = new QTimer(this);
    connect(minuterie, &QTimer::timeout, this, [this] { Tick(); });
    minuterie->start(kPeriode);
    // The end of the work closes the dialog at once, between two frames.
    auto* fin = new QTimer(this);
    connect(fin, &QTimer::timeout, this, [this] {
        if (m_pTravail->IsTermine())
            accept();
    });
    fin->start(10);
}

void CIhmDlgAnim::Tick()
{
    // The first tick starts the clip; it then turns without end.
    m_bJoue = true;
    // Stays within 0..11, 11 being followed by 0; the age computed in paintEvent relies on that
    // range.
    m_nImage = (m_nImage + 1) % 12;
    // Repaints the dialog itself, not m_pAnimation, because the spokes are drawn by the dialog's
    // own paintEvent.
    update();
    if (m_pTravail->IsTermine())
        accept();
}

// Reached from the cancel button, from Escape and from the window's close box. m_bAnnule is set
// only if the work was still running, so it tells a wait given up from one closed after its end.
void CIhmDlgAnim::reject()
{
    // A compilation cannot stop half-way: the dialog stays until it ends.
    // A wait the user may give up on is abandoned: the work ends on its
    // own, unwatched.
    if (m_bAnnulable && !m_pTravail->IsTermine()) {
        m_bAnnule = true;
        m_pTravail->Abandonner();
    }
    if (m_bAnnulable || m_pTravail->IsTermine())
        QDialog::reject();
}

void CIhmDlgAnim::paintEvent(QPaintEvent* e)
{
    QDialog::paintEvent(e);
    // Twelve spokes around the animation's centre, the current one darkest.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // geometry() is in the dialog's coordinates, the ones this painter uses. The child widget only
    // reserves the space; it lies above the drawing, so it must not paint a background of its own.
    const QRectF zone = m_pAnimation->geometry();
    const QPointF centre = zone.center();
    const double rayon = zone.width() / 2.0;
    for (int i = 0; i < 12; ++i) {
        // Number of steps since the spoke was the current one; adding 12 keeps the dividend
        // positive. With m_nImage 2, spoke 2 has age 0 and alpha 255, while spoke 5 has age 9 and
        // alpha 255 - 162 = 93. The oldest, age 11, still gets 57, so alpha never goes below zero.
        const int age = (m_nImage - i + 12) % 12;
        QColor couleur(0, 44, 99);
        couleur.setAlpha(255 - age * 18);
        p.setPen(QPen(couleur, 4, Qt::SolidLine, Qt::RoundCap));
        const double angle = i * M_PI / 6.0;
        // Spokes are 30 degrees apart. As y grows downwards, (sin, -cos) puts spoke 0 at the top
        // and turns clockwise: spoke 3 gives (1, 0), to the right. For the 48-pixel square the
        // radius is 24 and a spoke runs from 10.8 to 21.6 pixels off the centre.
        const QPointF dir(std::sin(angle), -std::cos(angle));
        p.drawLine(centre + dir * rayon * 0.45, centre + dir * rayon * 0.9);
    }
}

// ---------------------------------------------------------------- wait dialog

CIhmDlgAttenteProgress::CIhmDlgAttenteProgress(std::shared_ptr<platform::Travail> travail, uint32_t texteId,
                                               QWidget* parent)
    : QDialog(parent), m_pTravail(std::move(travail))
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Quarnware 2"));
    setModal(true);
    auto* couche = new QVBoxLayout(this);
    // An id of 0 means the caller has no text of its own, and the general waiting text is used.
    m_pTexte = Nomme(new QLabel(T(texteId != 0 ? texteId : IDS_ATTENTE), this), IDC_TEXTE);
    couche->addWidget(m_pTexte);
    m_pProgress = Nomme(new CIhmCtrlProgress(this), IDC_PROGRESS);
    m_pProgress->setMinimumSize(320, 22);
    couche->addWidget(m_pProgress);
    m_pAvertissement = Nomme(new QLabel(this), IDC_AVERTISSEMENT);
    m_pAvertissement->setStyleSheet(QStringLiteral("color: #c00000;"));
    couche->addWidget(m_pAvertissement);
    auto* minuterie = new QTimer(this);
    connect(minuterie, &QTimer::timeout, this, [this] { Tick(); });
    minuterie->start(kPeriode);
}

// Never closes the dialog by itself: it asks the user, then asks the work to stop, and Tick()
// closes once the work has ended. The request is ignored while the question is already open, when
// the work cannot be interrupted, when a stop was already asked for, or when the work is over.
void CIhmDlgAttenteProgress::reject()
{
    if (m_bQuestion || !m_pTravail->IsInterruptible() || m_pTravail->IsArretDemande() || m_pTravail->IsTermine())
        return;
    // The timer can still fire while the question is open. This flag keeps Tick() from closing the
    // dialog underneath it, and a second close request from opening another question.
    m_bQuestion = true;
    const int reponse = MessageBoxLang(IDS_INTERROMPRE, platform::MB_YESNO | platform::MB_ICONQUESTION);
    m_bQuestion = false;
    // The work stops at its next request; the dialog closes with its end.
    if (reponse == platform::IDYES)
        m_pTravail->DemanderArret();
}

// Copies the work's latest progress into the widgets. When PrendreAvancement has nothing to give,
// the bar and the warning stay as they are.
void CIhmDlgAttenteProgress::Rafraichir()
{
    platform::Travail::SAvancement avancement;
    if (!m_pTravail->PrendreAvancement(avancement))
        return;
    const uint32_t total = avancement.total;
    const uint32_t position = avancement.position;
    const int essai = avancement.essai;
    // The label is touched only when the attempt number changes. The first attempt shows nothing,
    // the second and later ones show their number, and a return to 1 clears the text.
    if (essai != m_nEssaiAffiche) {
        m_pAvertissement->setText(essai >= 2 ? Q(FormatLang(IDS_TENTATIVE, essai)) : QString());
        m_nEssaiAffiche = essai;
    }
    // The bar keeps the first maximum it receives.
    m_pProgress->SetPos(static_cast<int>(std::min<uint32_t>(position, 0x7FFFFFFF)));
    m_pProgress->SetRange(static_cast<int>(std::min<uint32_t>(total, 0x7FFFFFFF)));
    m_pProgress->SetPos(static_cast<int>(std::min<uint32_t>(position, 0x7FFFFFFF)));
    m_pProgress->update();
}

// Works in two phases told apart by the sign of m_nDecompte. While it is negative the tick waits
// for the end of the work; then the bar is filled and the countdown starts, so that the full bar
// stays on screen for a moment before the dialog closes.
void CIhmDlgAttenteProgress::Tick()
{
    Rafraichir();
    // Progress is still refreshed under the open question, but the end is neither noticed nor
    // counted down until it is answered.
    if (m_bQuestion)
        return;
    if (m_nDecompte < 0) {
        if (m_pTravail->IsTermine()) {
            // A work that never gave a total leaves the maximum below 1; a range of 1 lets the bar
            // still show as full.
            if (m_pProgress->GetMax() < 1)
                m_pProgress->SetRange(1);
            m_pProgress->SetPos(m_pProgress->GetMax());
            m_pProgress->update();
            m_nDecompte = kDecompte;
        }
        return;
    }
    // Counting begins on the tick after the end was seen: a kDecompte of 3 would go 2, 1, 0 and
    // close on the third tick.
    if (--m_nDecompte <= 0)
        accept();
}

QString CIhmDlgAttenteProgress::GetTexte() const
{
    return m_pTexte->text();
}

QString CIhmDlgAttenteProgress::GetAvertissement() const
{
    return m_pAvertissement->text();
}

// ---------------------------------------------------------------- compile report

CIhmDlgCompilation::CIhmDlgCompilation(bool ladder, const uint8_t* compil, QWidget* parent)
    : CIhmDlgHelp(IDD, parent), m_bLadder(ladder)
{
    // A non-null pointer must give at least sizeof m_Compil bytes. They are copied, so the
    // caller's buffer may go afterwards; with null, m_Compil keeps its initial content.
    if (compil)
        std::memcpy(m_Compil.data(), compil, sizeof m_Compil);
    SetHelpId(kContexteAide);
}

// Writes a count of thousandths as a decimal number with the language's separator. 12045 gives
// "12", the separator, then "045"; without the zero padding it would read as 12 and 45 hundredths.
std::string CIhmDlgCompilation::FormatDuree(uint32_t us)
{
    return std::to_string(us / 1000) + LoadLangString(IDS_SEPARATEUR) + platform::Format("%03u", us % 1000);
}

// Building waits for exec() because the content depends on members the constructor does not
// receive, such as m_nCode, m_bDisplay or m_Composants. They must be set before: later changes do
// not reach the widgets, since a second call returns at once instead of laying the dialog out
// again.
void CIhmDlgCompilation::Initialiser()
{
    if (m_bInitialise)
        return;
    m_bInitialise = true;
    setWindowTitle(T(IDS_COMPILATION));
    auto* couche = new QVBoxLayout(this);
    auto* tete = new QHBoxLayout;
    auto* icone = Nomme(new QLabel(this), 8264);
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    tete->addWidget(icone);
    std::string resultat;
    // Code 0 is success and has its own text; other codes are turned into text by CDllDC42.
    if (m_nCode == 0)
        resultat = LoadLangString(IDS_REUSSIE);
    else
        CDllDC42::GetErrorText(m_nCode, resultat);
    m_pResultat = Nomme(new QLabel(Q(resultat).toUpper(), this), IDC_RESULTAT);
    m_pResultat->setWordWrap(true);
    QFont gras = m_pResultat->font();
    gras.setBold(true);
    m_pResultat->setFont(gras);
    tete->addWidget(m_pResultat, 1);
    couche->addLayout(tete);

    couche->addWidget(Nomme(new QLabel(T(IDS_ZONES_MEMOIRE), this), IDC_ZONES_MEMOIRE));
    m_pGrille = Nomme(new CIhmCtrlFlexGrid(0, 0, 1, 1, this), IDC_GRILLE);
    couche->addWidget(m_pGrille);
    RemplirGrille();

    m_pLibelleComposants = Nomme(new QLabel(T(IDS_LIBELLE_COMPOSANTS), this), IDC_LIBELLE_COMPOSANTS);
    couche->addWidget(m_pLibelleComposants);
    m_pComposants = Nomme(new CIhmCtrlFlexGrid(0, 0, 1, 1, this), IDC_COMPOSANTS);
    couche->addWidget(m_pComposants);
    RemplirComposants();

    m_pNonConformes = Nomme(new QLabel(this), IDC_NON_CONFORMES);
    m_pNonConformes->setWordWrap(true);
    couche->addWidget(m_pNonConformes);
    bool rouge = false;
    bool bleu = false;
    // The first word of each group of three is the zone's status. RemplirGrille colours its cells
    // by the same values, red for 3 and 4 and blue for 2, so the two tests must change together.
    for (int zone = 0; zone < 4; ++zone) {
        const uint32_t statut = Mot(zone * 3);
        rouge = rouge || statut == 3 || statut == 4;
        bleu = bleu || statut == 2;
    }
    m_pNonConformes->setVisible(rouge || bleu);
    if (rouge)
        m_pNonConformes->setText(T(IDS_NON_CONFORMES));

    m_pAvertissements = Nomme(new QPlainTextEdit(this), IDC_AVERTISSEMENTS);
    m_pAvertissements->setReadOnly(true);
    couche->addWidget(m_pAvertissements);
    ConstruireAvertissements();

    m_pAfficher = Nomme(new QCheckBox(T(IDS_AFFICHER), this), IDC_AFFICHER);
    m_pAfficher->setChecked(m_bAfficher);
    couche->addWidget(m_pAfficher);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    boutons->addWidget(ok);
    // The help button of every dialog with help, and the report's own
    // "Aide" button, which opens the same help.
    boutons->addWidget(BoutonAide(this));
    boutons->addWidget(Nomme(BoutonAide(this), IDC_AIDE));
    couche->addLayout(boutons);
    // The report is read, not edited: Entrée closes it wherever the focus is.
    m_pGrille->setFocusPolicy(Qt::NoFocus);
    m_pComposants->setFocusPolicy(Qt::NoFocus);
    ok->setFocus();
}

// Fills the memory grid from one language string and the compile words. The string holds the
// column headings, then ';', then the row names separated by '|': "a|b;|x|y" gives the headings
// "a|b" and the rows "x" and "y".
void CIhmDlgCompilation::RemplirGrille()
{
    const std::string format = LoadLangString(m_bLadder ? IDS_FORMAT_LD : IDS_FORMAT_FBD);
    const size_t pointVirgule = format.find(';');
    // Without a ';' the position is npos, so the whole string becomes the headings and the rows
    // get no names.
    m_pGrille->SetFormatString(format.substr(0, pointVirgule));
    std::vector<std::string> lignes;
    if (pointVirgule != std::string::npos) {
        const std::string reste = format.substr(pointVirgule + 1);
        size_t debut = 0;
        // The bound is inclusive so that the last name, which no '|' follows, is taken too. For
        // "|x|y" the start moves through 0, 1 and 3, giving "", "x" and "y", then reaches 5, past
        // the size of 4, and the loop ends.
        while (debut <= reste.size()) {
            const size_t fin = std::min(reste.find('|', debut), reste.size());
            lignes.push_back(reste.substr(debut, fin - debut));
            debut = fin + 1;
        }
        // A leading '|' yields an empty first name, which would shift every row name down by one.
        if (!lignes.empty() && lignes.front().empty())
            lignes.erase(lignes.begin());
    }
    const int nbLignes = m_bLadder ? 7 : 6;
    // One more row for the headings, hence the + 1 on the row indexes below. Names in excess are
    // ignored, and rows without a name keep an empty first column.
    m_pGrille->SetRows(nbLignes + 1);
    for (int i = 0; i < nbLignes && i < static_cast<int>(lignes.size()); ++i)
        m_pGrille->SetTextMatrix(i + 1, 0, lignes[static_cast<size_t>(i)]);
    for (int zone = 0; zone < 4; ++zone) {
        // Each zone owns three consecutive words: status, then the two figures shown. Zone 3, for
        // instance, reads words 9, 10 and 11 and fills grid row 4.
        const uint32_t statut = Mot(zone * 3);
        m_pGrille->SetTextMatrix(zone + 1, 1, std::to_string(Mot(zone * 3 + 1)));
        m_pGrille->SetTextMatrix(zone + 1, 2, std::to_string(Mot(zone * 3 + 2)));
        if (statut == 2 || statut == 3 || statut == 4) {
            // The colour goes to the current cell, so the row and column must be selected before
            // it is set.
            m_pGrille->SetRow(zone + 1);
            m_pGrille->SetCol(1);
            m_pGrille->SetCellForeColor(statut == 2 ? kCouleurBleue : kCouleurRouge);
        }
    }
    m_pGrille->SetTextMatrix(5, 1, FormatDuree(Mot(16)));
    m_pGrille->SetRow(5);
    m_pGrille->SetCol(1);
    m_pGrille->SetCellForeColor(kCouleurBleue);
    // In FBD, a program that uses DISPLAY shows an X here instead of word 17; a ladder program
    // shows the figure in either case.
    m_pGrille->SetTextMatrix(5, 2, !m_bLadder && m_bDisplay ? std::string("X") : std::to_string(Mot(17)));
    m_pGrille->SetTextMatrix(6, 1, std::string());
    // The product is computed on unsigned 32-bit values: a multiplier of 5 and a word 18 of 2 show
    // 10.
    m_pGrille->SetTextMatrix(6, 2, std::to_string(static_cast<uint32_t>(m_nMultiplicateur) * Mot(18)));
    if (m_bLadder) {
        m_pGrille->SetTextMatrix(7, 1, std::to_string(m_nLignesUtilisees));
        m_pGrille->SetTextMatrix(7, 2, std::to_string(m_nLignes));
    }
    // Colouring moved the current cell, so it is put back on the first figure.
    m_pGrille->SetRow(1);
    m_pGrille->SetCol(1);
    // Widths in twips (15 a pixel): the zone names, then the two figures.
    m_pGrille->SetColWidth(0, 190 * 15);
    m_pGrille->SetColWidth(1, 110 * 15);
    m_pGrille->SetColWidth(2, 110 * 15);
    m_pGrille->setMinimumSize(416, 0);
    FitFlexGridHeight(*m_pGrille, this, IDC_GRILLE);
}

// Only ladder programs have this table; for FBD the grid and its label are hidden, which is why
// both must exist before the call. An empty component list leaves just the heading row.
void CIhmDlgCompilation::RemplirComposants()
{
    if (!m_bLadder) {
        m_pComposants->hide();
        m_pLibelleComposants->hide();
        return;
    }
    m_pComposants->SetFormatString(LoadLangString(IDS_FORMAT_COMPOSANTS));
    m_pComposants->SetRows(static_cast<long>(m_Composants.size()) + 1);
    long ligne = 1;
    for (const SComposant& c : m_Composants) {
        m_pComposants->SetTextMatrix(ligne, 0, FormatLang(IDS_COMPOSANT, c.lettre));
        m_pComposants->SetTextMatrix(ligne, 1, std::to_string(c.utilise));
        m_pComposants->SetTextMatrix(ligne, 2, std::to_string(c.disponible));
        ++ligne;
    }
    m_pComposants->SetColWidth(0, 190 * 15);
    m_pComposants->SetColWidth(1, 110 * 15);
    m_pComposants->SetColWidth(2, 110 * 15);
    m_pComposants->setMinimumSize(416, 0);
    FitFlexGridHeight(*m_pComposants, this, IDC_COMPOSANTS);
}

// Numbers the warnings as they are added, and n then serves as the count in the heading. With
// m_bTimeProg set and m_nResetInit at 2, the items are 1 TIME PROG, 2 the watchdog and 3
// RESET-INIT, under a heading that starts with "3". Needs m_pAvertissements, which it fills or
// hides.
void CIhmDlgCompilation::ConstruireAvertissements()
{
    std::string items;
    int n = 0;
    // A non-empty suite replaces the string named by texte. RESET-INIT uses it because its text
    // includes a count, and its texte of 0 is then never looked up.
    const auto utilisation = [&](const char* nom, uint32_t texte, std::string suite = {}) {
        items += "\r\n" + FormatLang(IDS_UTILISATION, ++n, nom) + "\r\n";
        items += (suite.empty() ? LoadLangString(texte) : suite) + "\r\n";
    };
    const auto simple = [&](uint32_t titre, uint32_t texte) {
        items += "\r\n" + std::to_string(++n) + ". " + LoadLangString(titre) + "\r\n";
        items += LoadLangString(texte) + "\r\n";
    };
    if (m_bTimeProg)
        utilisation(kTimeProg, IDS_TIME_PROG);
    if (m_bDisplay)
        utilisation(kDisplay, IDS_DISPLAY);
    // The watchdog item appears once, even when both functions are used.
    if (m_bTimeProg || m_bDisplay)
        simple(IDS_WATCHDOG, IDS_WATCHDOG_TEXTE);
    if (m_nResetInit > 0)
        utilisation(kResetInit, 0, FormatLang(IDS_RESET_INIT, m_nResetInit));
    // A multiplier of 5 gives no warning; 6 is the first that does.
    if (m_nMultiplicateur > 5)
        simple(IDS_FACE_AVANT, IDS_FACE_AVANT_TEXTE);
    if (n > 0) {
        m_strAvertissements = std::to_string(n) + " " + LoadLangString(IDS_AVERTISSEMENTS) + " :\r\n" + items;
        // m_strAvertissements keeps its CR LF line ends; only the copy given to the text box is
        // changed to LF.
        QString texte = Q(m_strAvertissements);
        texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_pAvertissements->setPlainText(texte);
        m_pAvertissements->setMinimumHeight(110);
        return;
    }
    m_pAvertissements->hide();
}

// The widgets are built from here, so a dialog shown with show() or open() would be empty unless
// Initialiser() had run first.
int CIhmDlgCompilation::exec()
{
    Initialiser();
    return CIhmDlgHelp::exec();
}

// The box is read back only on acceptance: leaving with Escape or the close box keeps the previous
// m_bAfficher.
void CIhmDlgCompilation::accept()
{
    if (m_pAfficher)
        m_bAfficher = m_pAfficher->isChecked();
    CIhmDlgHelp::accept();
}

// Before Initialiser() there is no label yet, and the result is an empty string.
QString CIhmDlgCompilation::GetResultat() const
{
    return m_pResultat ? m_pResultat->text() : QString();
}

bool CIhmDlgCompilation::IsNonConformesVisible() const
{
    // isHidden() tells whether the label itself was hidden; isVisible() would also be false
    // whenever the dialog is not on screen.
    return m_pNonConformes && !m_pNonConformes->isHidden();
}

QString CIhmDlgCompilation::GetNonConformes() const
{
    return m_pNonConformes ? m_pNonConformes->text() : QString();
}

// ---------------------------------------------------------------- write options

CIhmDlgOptionEcriture::CIhmDlgOptionEcriture(bool fbd, QWidget* parent) : CIhmDlgHelp(IDD, parent), m_bFbd(fbd)
{
    SetHelpId(kContexteAide);
    setWindowTitle(T(IDS_OPTIONS));
    auto* couche = new QVBoxLayout(this);
    // Both boxes are created for both languages and one is hidden, so the setters and getters of
    // either work whatever fbd is.
    m_pVerrou = Nomme(new QCheckBox(T(IDS_VERROU), this), IDC_VERROU);
    m_pZx = Nomme(new QCheckBox(T(IDS_ZX), this), IDC_ZX);
    couche->addWidget(m_pVerrou);
    couche->addWidget(m_pZx);
    // FBD locks the front panel; ladder makes the Zx keys inactive.
    m_pVerrou->setVisible(fbd);
    m_pZx->setVisible(!fbd);
    m_pProtection = Nomme(new QCheckBox(T(fbd ? IDS_PROTECTION_FBD : IDS_PROTECTION_LD), this), IDC_PROTECTION);
    couche->addWidget(new QLabel(T(IDS_PROTECTION), this));
    couche->addWidget(m_pProtection);
    auto* grille = new QGridLayout;
    m_pLibelleMdp = new QLabel(T(IDS_MOT_DE_PASSE), this);
    m_pLibelleConfirmation = new QLabel(T(IDS_CONFIRMER), this);
    m_pMotDePasse = Nomme(new QLineEdit(this), IDC_MOT_DE_PASSE);
    m_pConfirmation = Nomme(new QLineEdit(this), IDC_CONFIRMATION);
    for (QLineEdit* champ : {m_pMotDePasse, m_pConfirmation}) {
        champ->setMaxLength(4);
        // Zero to four digits are allowed so that the field can be emptied and typed one digit at
        // a time; accept() requires the full four. The validator belongs to its field and is
        // deleted with it.
        champ->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), champ));
        champ->setEchoMode(QLineEdit::Password);
    }
    grille->addWidget(m_pLibelleMdp, 0, 0);
    grille->addWidget(m_pMotDePasse, 0, 1);
    grille->addWidget(m_pLibelleConfirmation, 1, 0);
    grille->addWidget(m_pConfirmation, 1, 1);
    couche->addLayout(grille);
    m_pAide = Nomme(new QLabel(T(IDS_QUATRE_CHIFFRES), this), IDC_AIDE_MDP);
    couche->addWidget(m_pAide);
    m_pSauver = Nomme(new QCheckBox(T(IDS_SAUVER), this), IDC_SAUVER);
    m_pSauver->setChecked(true);
    m_pRun = Nomme(new QCheckBox(T(IDS_RUN), this), IDC_RUN);
    m_pMonitoring = Nomme(new QCheckBox(T(IDS_MONITORING), this), IDC_MONITORING);
    couche->addWidget(m_pSauver);
    couche->addWidget(m_pRun);
    couche->addWidget(m_pMonitoring);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* annuler = new QPushButton(T(IDS_ANNULER), this);
    annuler->setObjectName(QString::number(ID_CANCEL));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    boutons->addWidget(ok);
    boutons->addWidget(annuler);
    boutons->addWidget(BoutonAide(this));
    couche->addLayout(boutons);
    connect(m_pProtection, &QCheckBox::toggled, this, [this] { ActiverMotDePasse(); });
    // toggled is emitted only on a change, so the state the dialog opens with has to be applied by
    // hand.
    ActiverMotDePasse();
}

void CIhmDlgOptionEcriture::ActiverMotDePasse()
{
    const bool actif = m_pProtection->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_pMotDePasse, m_pConfirmation, m_pLibelleMdp,
                                                      m_pLibelleConfirmation, m_pAide})
        w->setEnabled(actif);
}

void CIhmDlgOptionEcriture::SetProtection(bool protection)
{
    m_pProtection->setChecked(protection);
}

// Fills both fields alike, so that OK passes without retyping. 0 means no password and leaves them
// empty; 42 becomes "0042", because accept() wants four characters.
void CIhmDlgOptionEcriture::SetMotDePasse(uint16_t motDePasse)
{
    m_nMotDePasse = motDePasse;
    const QString texte = motDePasse == 0 ? QString() : QString::number(motDePasse).rightJustified(4, QLatin1Char('0'));
    m_pMotDePasse->setText(texte);
    m_pConfirmation->setText(texte);
}

void CIhmDlgOptionEcriture::SetVerrou(bool verrou)
{
    m_pVerrou->setChecked(verrou);
}

void CIhmDlgOptionEcriture::SetZxInactives(bool inactives)
{
    m_pZx->setChecked(inactives);
}

// These read the boxes directly, so they follow the user even if the dialog is cancelled, whereas
// m_nMotDePasse changes only through accept() or SetMotDePasse().
bool CIhmDlgOptionEcriture::GetVerrou() const { return m_pVerrou->isChecked(); }
bool CIhmDlgOptionEcriture::GetZxInactives() const { return m_pZx->isChecked(); }
bool CIhmDlgOptionEcriture::GetProtection() const { return m_pProtection->isChecked(); }
bool CIhmDlgOptionEcriture::GetSauver() const { return m_pSauver->isChecked(); }
bool CIhmDlgOptionEcriture::GetRun() const { return m_pRun->isChecked(); }
bool CIhmDlgOptionEcriture::GetMonitoring() const { return m_pMonitoring->isChecked(); }

// Gives nullptr when no check box bears that id.
QCheckBox* CIhmDlgOptionEcriture::Case(int id) const
{
    return findChild<QCheckBox*>(QString::number(id));
}

// Except when m_bAnnule skips the checks, the dialog closes with the box and the password in
// agreement: box unchecked and 0, or box checked and 1 to 9999. The checks run in order: two empty
// fields, different fields, length, then zero. "12" typed twice thus passes the comparison and is
// stopped by the length.
void CIhmDlgOptionEcriture::accept()
{
    if (m_bAnnule) {
        CIhmDlgHelp::accept();
        return;
    }
    if (!m_pProtection->isChecked()) {
        // Digits still in the disabled fields do not count once protection is off.
        m_nMotDePasse = 0;
        CIhmDlgHelp::accept();
        return;
    }
    const QString mdp = m_pMotDePasse->text();
    const QString confirmation = m_pConfirmation->text();
    if (mdp.isEmpty() && confirmation.isEmpty()) {
        // No password: no protection.
        m_pProtection->setChecked(false);
        m_nMotDePasse = 0;
        CIhmDlgHelp::accept();
        return;
    }
    const auto focaliser = [](QLineEdit* champ) {
        champ->setFocus();
        champ->selectAll();
    };
    if (mdp != confirmation || mdp.isEmpty() || confirmation.isEmpty()) {
        MessageBoxLang(IDS_DIFFERENT, platform::MB_OK | platform::MB_ICONWARNING);
        focaliser(m_pConfirmation);
        return;
    }
    if (mdp.size() != 4) {
        MessageBoxLang(IDS_INCOMPLET, platform::MB_OK | platform::MB_ICONWARNING);
        focaliser(m_pMotDePasse);
        return;
    }
    // The module takes 0 as "no password": "0000" would leave the program
    // unprotected while the box says it is, so it is refused, as the
    // dialog's hint says.
    if (mdp.toInt() == 0) {
        MessageBoxLang(IDS_QUATRE_CHIFFRES, platform::MB_OK | platform::MB_ICONWARNING);
        focaliser(m_pMotDePasse);
        return;
    }
    // Four digits that are not all zero give 1 to 9999, which fits in 16 bits. Leading zeros are
    // lost here, "0042" being stored as 42, and SetMotDePasse() puts them back.
    m_nMotDePasse = static_cast<uint16_t>(mdp.toInt());
    CIhmDlgHelp::accept();
}

// ---------------------------------------------------------------- password

CIhmDlgPassword::CIhmDlgPassword(int essai, QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(T(IDS_TITRE_MDP));
    auto* couche = new QVBoxLayout(this);
    uint32_t message = 0;
    // The argument picks the message above the field: -1 and 34 to 37 each have their own text,
    // and other values leave the label empty.
    switch (essai) {
    case -1: message = IDS_PROTEGE; break;
    case 34: message = 38023; break;
    case 35: message = 38024; break;
    case 36: message = 38025; break;
    case 37: message = 38026; break;
    default: break;
    }
    m_pMessage = Nomme(new QLabel(message != 0 ? T(message) : QString(), this), IDC_MESSAGE);
    couche->addWidget(m_pMessage);
    couche->addWidget(Nomme(new QLabel(T(IDS_MOT_DE_PASSE), this), IDC_LIBELLE));
    m_pChamp = Nomme(new QLineEdit(this), IDC_MOT_DE_PASSE);
    // DDX_TextInt in accept() reaches the field by this id, which the object name alone does not
    // give it.
    SetControlId(*m_pChamp, IDC_MOT_DE_PASSE);
    m_pChamp->setEchoMode(QLineEdit::Password);
    couche->addWidget(m_pChamp);
    couche->addWidget(Nomme(new QLabel(T(IDS_QUATRE_CHIFFRES), this), IDC_AIDE));
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* annuler = new QPushButton(T(IDS_ANNULER), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    boutons->addWidget(ok);
    boutons->addWidget(annuler);
    couche->addLayout(boutons);
}

// Unlike the options form, the number is not padded to four digits: accept() reads an integer and
// does not look at the length. 0 empties the field.
void CIhmDlgPassword::SetMotDePasse(int motDePasse)
{
    m_nMotDePasse = motDePasse;
    m_pChamp->setText(motDePasse == 0 ? QString() : QString::number(motDePasse));
}

QString CIhmDlgPassword::GetMessage() const
{
    return m_pMessage->text();
}

void CIhmDlgPassword::accept()
{
    // The field is exchanged as an integer, then checked to 0..9999: an
    // empty or non-numeric field gets the integer prompt, a number outside
    // the range the range prompt, and the dialog stays open with nothing
    // sent to the module.
    int valeur = -1;
    const bool lu = UpdateData(*this, true, [&](CDataExchange& dx) {
        if (m_pChamp->text().trimmed().isEmpty()) {
            MessageBoxLang(AFX_IDP_PARSE_INT, platform::MB_ICONWARNING);
            dx.Fail();
        }
        DDX_TextInt(dx, IDC_MOT_DE_PASSE, valeur);
        // 0 is accepted here, though the options form refuses it as a new password.
        if (valeur < 0 || valeur > 9999)
            DDV_FailMinMax(dx, 0, 9999, "%ld", AFX_IDP_PARSE_INT_RANGE);
    });
    if (!lu) {
        m_pChamp->setFocus();
        m_pChamp->selectAll();
        return;
    }
    // Stored only once the exchange has succeeded, so a refused entry or a cancel leaves the
    // earlier value in place.
    m_nMotDePasse = valeur;
    QDialog::accept();
}
