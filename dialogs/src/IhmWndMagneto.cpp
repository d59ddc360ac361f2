#include "dialogs/IhmWndMagneto.h"

#include "dialogs/IhmDlgHelp.h"

#include "Settings.h"
#include "bars/Q2Button.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"
#include "frames/Menus.h"
#include "frames/PlacementFlottant.h"

#include "abi/ProgLoad.h"
#include "abi/ProgramImage.h"
#include "blocks/FctGraphe.h"
#include "core/DevQ2.h"
#include "core/DllEnsemble.h"
#include "documents/IhmDocServices.h"
#include "documents/IhmProjetDoc.h"
#include "gdi/Polices.h"

#include "core/LangString.h"
#include "platform/Notifier.h"

#include <QDateEdit>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

enum : uint32_t {
    IDS_DEBUT_CURSEUR = 41201,
    IDS_FIN_CURSEUR = 41202,
    IDS_ANNEE = 41203,
    IDS_MOIS = 41204,
    IDS_JOUR = 41205,
    IDS_HEURE = 41206,
    IDS_MINUTE = 41207,
    IDS_SECONDE = 41208,
    IDS_BULLE_SLIDER = 41209,
    IDS_BULLE_PAUSE = 41210,
    IDS_BULLE_DEBUT = 41211,
    IDS_BULLE_AVANCE = 41213,
    IDS_BULLE_FIN = 41214,
    IDS_PERIODE = 41215,
    IDS_DEBUT = 41216,
    IDS_FIN = 41217,
    IDS_CALCULS = 41218,
    IDS_INCOHERENCE = 41219,
    IDS_MIN = 41220,
    IDS_MAX = 41221,
    IDS_FIN_ATTEINTE = 41222,
    IDS_ANNULER = 36016,
    IDS_MONITORING_OCCUPE = 61920,
};

// The acceleration while the module is run to a target.
constexpr uint32_t kAccelerationMax = 65000;
constexpr int kPeriodeTimer = 100;
// The cursor's band and the margins of its face.
constexpr int kMarge = 9;
constexpr int kHautMarque = 44;
constexpr int kBasMarque = 57;

QDateTime Maintenant()
{
    const QDateTime local = QDateTime::currentDateTime();
    return QDateTime(local.date(), QTime(local.time().hour(), local.time().minute(), local.time().second()),
        Qt::UTC);
}

// The period dialog's yellow.
const QColor kCouleurPeriode(0xF4, 0xDA, 0x66);

} // namespace

QDateTime DateHorloge(const uint8_t h[7])
{
    const QDate jour(2000 + h[6], h[5], h[4]);
    const QTime heure(h[2], h[1], h[0]);
    if (!jour.isValid() || !heure.isValid())
        return {};
    return QDateTime(jour, heure, Qt::UTC);
}

void HorlogeDate(const QDateTime& date, uint8_t h[7])
{
    h[0] = uint8_t(date.time().second());
    h[1] = uint8_t(date.time().minute());
    h[2] = uint8_t(date.time().hour());
    h[3] = uint8_t(date.date().dayOfWeek() - 1);
    h[4] = uint8_t(date.date().day());
    h[5] = uint8_t(date.date().month());
    h[6] = uint8_t(date.date().year() - 2000);
}

int64_t SecondesEntre(const QDateTime& a, const QDateTime& b)
{
    const int64_t ms = a.msecsTo(b);
    return ms >= 0 ? (ms + 500) / 1000 : -((-ms + 500) / 1000);
}

QString TexteDate(const QDateTime& date)
{
    if (!date.isValid())
        return QStringLiteral("DATE TIME INVALIDE");
    return QLocale().toString(date, QStringLiteral("dddd dd MMMM yyyy HH:mm:ss"));
}

// ---------------------------------------------------------------------------
// The tick

void SMagnetoPartage::OnTick()
{
    if (!engage.load())
        return;
    std::lock_guard<std::mutex> garde(verrou);
    uint8_t horloge[7] = {};
    if (!simulateur || !simulateur->LireHorloge(horloge))
        return;
    const QDateTime date = DateHorloge(horloge);
    if (!date.isValid())
        return;
    if ((debut.isValid() && date < debut) || (fin.isValid() && date > fin)) {
        horsPeriode = 1;
        return;
    }
    const QDateTime& vers = rattrapage.load() ? cible : fin;
    if (!vers.isValid())
        return;
    const double reste = double(SecondesEntre(date, vers)) * 1000.0;
    const uint32_t base = accelerationBase.load();
    uint32_t courante = base;
    const int32_t p = cycles.load();
    const int32_t q = dureeCycle.load();
    const double pq = double(p) * double(q);
    if (p <= 0 || q <= 0 || reste >= double(base) * pq) {
        accelerationCourante = courante;
        return;
    }
    const double a = std::clamp(reste / pq, 1.0, double(kAccelerationMax));
    if (!rattrapage.load()) {
        if (avanceRapide.load() && a < base)
            courante = uint32_t(a);
    } else if (a < kAccelerationMax) {
        courante = uint32_t(a);
    }
    int32_t pas = p;
    if (reste > 0 && reste < 256 && reste < p)
        pas = int32_t(reste);
    cycles = pas;
    accelerationCourante = courante;
    simulateur->Vitesse(uint8_t(pas), courante, false);
}

// ---------------------------------------------------------------------------
// The time cursor

CIhmMagnetoCursorWnd::CIhmMagnetoCursorWnd(QWidget* parent) : QWidget(parent)
{
    const QDateTime aujourdhui(QDate::currentDate(), QTime(0, 0), Qt::UTC);
    m_Debut = m_Date = aujourdhui;
    m_Fin = aujourdhui.addDays(31);
    setFixedHeight(64);
    setMinimumWidth(300);
}

void CIhmMagnetoCursorWnd::SetPeriode(const QDateTime& debut, const QDateTime& fin)
{
    m_Debut = debut;
    m_Fin = fin;
    update();
}

void CIhmMagnetoCursorWnd::SetDate(const QDateTime& date)
{
    m_Date = date;
    update();
}

int CIhmMagnetoCursorWnd::XDate(const QDateTime& date) const
{
    const int largeur = std::max(1, width() - 2 * kMarge);
    const int64_t total = SecondesEntre(m_Debut, m_Fin);
    if (total <= 0)
        return kMarge;
    const double part = double(SecondesEntre(m_Debut, date)) / double(total);
    return kMarge + int(largeur * std::clamp(part, 0.0, 1.0));
}

QDateTime CIhmMagnetoCursorWnd::DateX(int x) const
{
    const int largeur = std::max(1, width() - 2 * kMarge);
    const int borne = std::clamp(x, kMarge, kMarge + largeur);
    const int64_t total = std::max<int64_t>(0, SecondesEntre(m_Debut, m_Fin));
    return m_Debut.addSecs(int64_t(double(total) * (borne - kMarge) / largeur));
}

void CIhmMagnetoCursorWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(Qt::white);
    p.drawRect(rect().adjusted(1, 1, -2, -2));
    // The band, from blue to red through the hues.
    const QRect bande(kMarge, 24, std::max(1, width() - 2 * kMarge), 14);
    QLinearGradient degrade(bande.topLeft(), bande.topRight());
    for (int i = 0; i <= 10; ++i)
        degrade.setColorAt(i / 10.0, QColor::fromHsl((240 - 24 * i + 360) % 360, 255, 128));
    p.fillRect(bande, degrade);
    QFont police = Police(QStringLiteral("Arial"));
    police.setPixelSize(11);
    p.setFont(police);
    p.setPen(Qt::white);
    p.drawText(QRect(kMarge, 6, width() - 2 * kMarge, 15), Qt::AlignLeft | Qt::AlignTop, TexteLangue(IDS_DEBUT_CURSEUR));
    p.drawText(QRect(kMarge, 6, width() - 2 * kMarge, 15), Qt::AlignRight | Qt::AlignTop, TexteLangue(IDS_FIN_CURSEUR));
    // The mark: a triangle under the band.
    const int x = XDate(m_Date);
    p.setBrush(m_bDesactive ? QColor(0x80, 0x80, 0x80) : QColor(0xFF, 0xFF, 0x00));
    p.setPen(Qt::NoPen);
    const QPoint pointe[3] = {QPoint(x, kHautMarque), QPoint(x - 7, kBasMarque), QPoint(x + 7, kBasMarque)};
    p.drawPolygon(pointe, 3);
}

void CIhmMagnetoCursorWnd::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_bDesactive || event->button() != Qt::LeftButton || std::abs(point.x() - XDate(m_Date)) > 6 ||
        point.y() < kHautMarque || point.y() > kBasMarque)
        return;
    if (m_Verifier && !m_Verifier())
        return;
    m_bGlisse = true;
}

void CIhmMagnetoCursorWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bGlisse)
        return;
    SetDate(DateX(event->position().toPoint().x()));
    emit deplace();
}

void CIhmMagnetoCursorWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bGlisse)
        return;
    m_bGlisse = false;
    SetDate(DateX(event->position().toPoint().x()));
    emit deplace();
}

// ---------------------------------------------------------------------------
// The acceleration slider

CIhmMagnetoSlider::CIhmMagnetoSlider(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(18);
    setMinimumWidth(200);
    setToolTip(TexteLangue(IDS_BULLE_SLIDER));
}

void CIhmMagnetoSlider::SetValeur(uint32_t valeur)
{
    m_nValeur = std::clamp<uint32_t>(valeur, kMin, kMax);
    update();
    emit change(m_nValeur);
}

uint32_t CIhmMagnetoSlider::ValeurX(int x) const
{
    const int w = std::max(1, width() - 4 - 6);
    const double v = double(kMin) + double(kMax - kMin) * (x - 8) / w;
    return uint32_t(std::clamp(v, double(kMin), double(kMax)));
}

void CIhmMagnetoSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const int limite = int(double(width()) * m_nValeur / double(kMax));
    for (int x = 2; x + 2 <= width() - 2; x += 3)
        p.fillRect(QRect(x, 3, 2, height() - 6), x < limite ? QColor(0x00, 0xFF, 0x00) : QColor(0x00, 0x80, 0x00));
}

void CIhmMagnetoSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SetValeur(ValeurX(event->position().toPoint().x()));
}

void CIhmMagnetoSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        SetValeur(ValeurX(event->position().toPoint().x()));
}

// ---------------------------------------------------------------------------
// The date display

CIhmMagnetoDisplayWnd::CIhmMagnetoDisplayWnd(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(64);
    setMinimumWidth(380);
}

void CIhmMagnetoDisplayWnd::SetDate(const QDateTime& date)
{
    m_Date = date;
    update();
}

void CIhmMagnetoDisplayWnd::SetEtat(int etat)
{
    m_nEtat = etat;
    update();
}

void CIhmMagnetoDisplayWnd::SetFormatDate(int format)
{
    m_nFormat = format;
    update();
}

QString CIhmMagnetoDisplayWnd::Texte() const
{
    if (!m_Date.isValid())
        return QStringLiteral("DATE TIME INVALIDE");
    static const char* const kFormats[] = {"dd/MM/yyyy HH:mm:ss", "MM/dd/yyyy HH:mm:ss", "yyyy/MM/dd HH:mm:ss"};
    return m_Date.toString(QString::fromLatin1(kFormats[m_nFormat >= 0 && m_nFormat <= 2 ? m_nFormat : 0]));
}

void CIhmMagnetoDisplayWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The state mark: stopped, playing, paused, fast forward.
    const QColor vert(0x00, 0xFF, 0x00);
    p.setPen(Qt::NoPen);
    p.setBrush(vert);
    const int x = 6;
    const int y = 6;
    switch (m_nEtat) {
    case kLecture: {
        const QPoint t[3] = {QPoint(x, y), QPoint(x + 10, y + 6), QPoint(x, y + 12)};
        p.drawPolygon(t, 3);
        break;
    }
    case kPause:
        p.drawRect(x, y, 3, 12);
        p.drawRect(x + 6, y, 3, 12);
        break;
    case kAvance: {
        const QPoint a[3] = {QPoint(x, y), QPoint(x + 7, y + 6), QPoint(x, y + 12)};
        const QPoint b[3] = {QPoint(x + 7, y), QPoint(x + 14, y + 6), QPoint(x + 7, y + 12)};
        p.drawPolygon(a, 3);
        p.drawPolygon(b, 3);
        break;
    }
    default: p.drawRect(x, y, 11, 11); break;
    }
    // The date as 16-pixel glyphs, then the column labels.
    QFont lcd = Police(QStringLiteral("Monospace"));
    lcd.setStyleHint(QFont::TypeWriter);
    lcd.setPixelSize(22);
    lcd.setBold(true);
    p.setFont(lcd);
    p.setPen(vert);
    const QString texte = Texte();
    for (int i = 0; i < texte.size(); ++i)
        p.drawText(QRect(20 + 16 * i, 24, 16, 24), Qt::AlignCenter, texte.mid(i, 1));
    QFont police = Police(QStringLiteral("Arial"));
    police.setPixelSize(11);
    p.setFont(police);
    uint32_t ordre[3] = {IDS_JOUR, IDS_MOIS, IDS_ANNEE};
    if (m_nFormat == 1)
        std::swap(ordre[0], ordre[1]);
    else if (m_nFormat == 2)
        std::swap(ordre[0], ordre[2]);
    int gauche = 20;
    for (uint32_t id : {ordre[0], ordre[1], ordre[2], uint32_t(IDS_HEURE), uint32_t(IDS_MINUTE), uint32_t(IDS_SECONDE)}) {
        const int largeur = id == IDS_ANNEE ? 80 : 48;
        p.drawText(QRect(gauche, 50, largeur, 13), Qt::AlignLeft, TexteLangue(id));
        gauche += largeur;
    }
}

// ---------------------------------------------------------------------------
// The recorder window

CIhmWndMagneto::CIhmWndMagneto(SMagnetoPartage& partage, QWidget* parent) : QWidget(parent), m_Partage(partage)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // The period: a check box and two dates with their times.
    auto* periode = new QWidget;
    periode->setAutoFillBackground(true);
    QPalette couleurs = periode->palette();
    couleurs.setColor(QPalette::Window, kCouleurPeriode);
    periode->setPalette(couleurs);
    auto* grille = new QGridLayout(periode);
    m_pPeriode = new QCheckBox(TexteLangue(IDS_PERIODE));
    m_pPeriode->setObjectName(QString::number(IDC_PERIODE));
    grille->addWidget(m_pPeriode, 0, 0, 1, 3);
    // A date typed digit by digit passes through dates the user does not
    // mean (a start after the end, a year 0002): the period takes it when
    // the field is left or Enter is pressed; the arrows and the wheel change
    // it at once.
    const auto picker = [](auto* edition, const QString& format) {
        edition->setDisplayFormat(format);
        edition->setDateRange(QDate(2000, 1, 1), QDate(2255, 12, 31));
        edition->setKeyboardTracking(false);
        return edition;
    };
    m_pDateDebut = picker(new QDateEdit, QStringLiteral("dd/MM/yyyy"));
    m_pHeureDebut = picker(new QTimeEdit, QStringLiteral("HH:mm:ss"));
    m_pDateFin = picker(new QDateEdit, QStringLiteral("dd/MM/yyyy"));
    m_pHeureFin = picker(new QTimeEdit, QStringLiteral("HH:mm:ss"));
    auto* libelleDebut = new QLabel(TexteLangue(IDS_DEBUT));
    libelleDebut->setObjectName(QString::number(IDC_LIBELLE_DEBUT));
    grille->addWidget(libelleDebut, 1, 0);
    grille->addWidget(m_pDateDebut, 1, 1);
    grille->addWidget(m_pHeureDebut, 1, 2);
    auto* libelleFin = new QLabel(TexteLangue(IDS_FIN));
    libelleFin->setObjectName(QString::number(IDC_LIBELLE_FIN));
    grille->addWidget(libelleFin, 2, 0);
    grille->addWidget(m_pDateFin, 2, 1);
    grille->addWidget(m_pHeureFin, 2, 2);
    layout->addWidget(periode);
    m_pCadrePeriode = periode;

    m_pAffichage = new CIhmMagnetoDisplayWnd;
    layout->addWidget(m_pAffichage);
    m_pCurseur = new CIhmMagnetoCursorWnd;
    m_pCurseur->m_Verifier = [this] { return CheckPeriode(); };
    layout->addWidget(m_pCurseur);

    // The keys and the acceleration.
    auto* cles = new QHBoxLayout;
    struct SCle {
        int id;
        uint32_t bulle;
        uint32_t image;
    };
    // Each key has its four faces (normal, pressed, hover, disabled) in
    // the program's pictures, drawn ones when they are missing.
    const SCle kCles[] = {{ID_LECTURE, IDS_BULLE_PAUSE, IDB_LECTURE}, {ID_DEBUT, IDS_BULLE_DEBUT, IDB_DEBUT},
        {ID_FIN, IDS_BULLE_FIN, IDB_FIN}, {ID_AVANCE, IDS_BULLE_AVANCE, IDB_AVANCE}};
    for (size_t i = 0; i < m_Cles.size(); ++i) {
        auto* cle = new CIhmMagnetoButton(this);
        const uint32_t image = kCles[i].image;
        if (!cle->Create(this, 0, 0, CIhmQ2Button::kRougePur, uint32_t(kCles[i].id), image, image + 1, image + 2,
                image + 3))
            cle->CreateFaces(this, 0, 0, CIhmQ2Button::kRougePur, uint32_t(kCles[i].id),
                CIhmQ2Button::FacesDessinees(QSize(30, 30)));
        cle->setObjectName(QString::number(kCles[i].id));
        cle->setToolTip(TexteLangue(kCles[i].bulle));
        cles->addWidget(cle);
        m_Cles[i] = cle;
    }
    m_Cles[0]->setCheckable(true);
    cles->addSpacing(8);
    cles->addWidget(new QLabel(TexteLangue(IDS_MIN)));
    m_pSlider = new CIhmMagnetoSlider;
    cles->addWidget(m_pSlider, 1);
    cles->addWidget(new QLabel(TexteLangue(IDS_MAX)));
    m_pValeur = new QLabel;
    m_pValeur->setMinimumWidth(48);
    m_pValeur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cles->addWidget(m_pValeur);
    m_pCleReduire = new QToolButton;
    m_pCleReduire->setObjectName("Reduire");
    m_pCleReduire->setAutoRaise(true);
    m_pCleReduire->setToolTip(TexteLangue(IDS_PERIODE));
    connect(m_pCleReduire, &QToolButton::clicked, this, [this] {
        m_bFormeChoisie = true;
        Reduire(!m_bReduit);
    });
    cles->addWidget(m_pCleReduire);
    layout->addLayout(cles);
    Reduire(false);
    setMinimumWidth(619);

    for (size_t i = 0; i < m_Timers.size(); ++i) {
        m_Timers[i] = new QTimer(this);
        m_Timers[i]->setInterval(kPeriodeTimer);
    }
    connect(m_Timers[0], &QTimer::timeout, this, &CIhmWndMagneto::OnTimer1);
    connect(m_Timers[1], &QTimer::timeout, this, &CIhmWndMagneto::OnTimer2);
    connect(m_Timers[2], &QTimer::timeout, this, &CIhmWndMagneto::OnTimer3);
    connect(m_Cles[0], &QAbstractButton::clicked, this, &CIhmWndMagneto::OnLecture);
    connect(m_Cles[1], &QAbstractButton::clicked, this, &CIhmWndMagneto::OnDebut);
    connect(m_Cles[2], &QAbstractButton::clicked, this, &CIhmWndMagneto::OnFin);
    connect(m_Cles[3], &QAbstractButton::pressed, this, &CIhmWndMagneto::OnAvancePresse);
    connect(m_Cles[3], &QAbstractButton::released, this, &CIhmWndMagneto::OnAvanceRelache);
    connect(m_pSlider, &CIhmMagnetoSlider::change, this, [this](uint32_t valeur) {
        m_pValeur->setText(QString::number(valeur));
        if (m_Partage.engage.load() && m_Partage.avanceRapide.load())
            SetAccelerationBase(valeur);
    });
    connect(m_pCurseur, &CIhmMagnetoCursorWnd::deplace, this, [this] {
        m_pAffichage->SetDate(m_pCurseur->GetDate());
        EcrireDate(m_pCurseur->GetDate());
    });
    connect(m_pPeriode, &QCheckBox::toggled, this, [this](bool coche) {
        ActiverPeriode();
        if (!coche)
            m_Timers[0]->start();
    });
    for (QDateTimeEdit* edition : {static_cast<QDateTimeEdit*>(m_pDateDebut), static_cast<QDateTimeEdit*>(m_pHeureDebut)})
        connect(edition, &QDateTimeEdit::dateTimeChanged, this, [this] { PeriodeChangee(true); });
    for (QDateTimeEdit* edition : {static_cast<QDateTimeEdit*>(m_pDateFin), static_cast<QDateTimeEdit*>(m_pHeureFin)})
        connect(edition, &QDateTimeEdit::dateTimeChanged, this, [this] { PeriodeChangee(false); });

    m_pValeur->setText(QString::number(m_pSlider->GetValeur()));
    // The period the pickers show is also the one the tick slows the run
    // down to: without it the run went on at full speed to the period's
    // end and beyond, by up to one advance.
    InitPeriode();
    ActiverPeriode();
    SetEtatCles(kCleRepos);
    SetAccelerationBase(1);
}

CIhmWndMagneto::~CIhmWndMagneto()
{
    m_Partage.engage = 0;
    m_Partage.rattrapage = 0;
}

CIhmMagnetoButton* CIhmWndMagneto::GetCle(int id) const
{
    for (CIhmMagnetoButton* cle : m_Cles)
        if (cle->objectName() == QString::number(id))
            return cle;
    return nullptr;
}

void CIhmWndMagneto::Reduire(bool reduit)
{
    const bool change = reduit != m_bReduit;
    m_bReduit = reduit;
    m_pCadrePeriode->setVisible(!reduit);
    m_pCurseur->setVisible(!reduit);
    m_pCleReduire->setArrowType(reduit ? Qt::DownArrow : Qt::UpArrow);
    // The window the recorder floats in takes the size of the form.
    if (change)
        if (auto* barre = qobject_cast<QDockWidget*>(parentWidget())) {
            layout()->activate();
            barre->adjustSize();
        }
}

QDateTime CIhmWndMagneto::DatePicker(bool debut) const
{
    const QDate jour = (debut ? m_pDateDebut : m_pDateFin)->date();
    const QTime heure = (debut ? m_pHeureDebut : m_pHeureFin)->time();
    return QDateTime(jour, heure, Qt::UTC);
}

void CIhmWndMagneto::SetPickers(const QDateTime& debut, const QDateTime& fin)
{
    m_bMiseAJour = true;
    m_pDateDebut->setDate(debut.date());
    m_pHeureDebut->setTime(debut.time());
    m_pDateFin->setDate(fin.date());
    m_pHeureFin->setTime(fin.time());
    m_bMiseAJour = false;
}

void CIhmWndMagneto::InitPeriode()
{
    const QDateTime debut = Maintenant();
    const QDateTime fin = debut.addDays(7);
    SetPickers(debut, fin);
    m_pCurseur->SetPeriode(debut, fin);
    m_pCurseur->SetDate(debut);
    m_pAffichage->SetDate(debut);
    EcrireDate(debut);
    std::lock_guard<std::mutex> garde(m_Partage.verrou);
    m_Partage.debut = debut;
    m_Partage.fin = fin;
}

void CIhmWndMagneto::SetFormatDate(int format)
{
    static const char* const kFormats[] = {"dd/MM/yyyy", "MM/dd/yyyy", "yyyy/MM/dd"};
    const int code = format >= 0 && format <= 2 ? format : 0;
    m_pAffichage->SetFormatDate(code);
    m_pDateDebut->setDisplayFormat(QString::fromLatin1(kFormats[code]));
    m_pDateFin->setDisplayFormat(QString::fromLatin1(kFormats[code]));
}

bool CIhmWndMagneto::CheckPeriode()
{
    if (DatePicker(true) < DatePicker(false))
        return true;
    MessageBoxLang(IDS_INCOHERENCE, platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}

bool CIhmWndMagneto::Simulateur(const std::function<bool(IIhmMagnetoSimulateur&)>& travail, bool ecriture)
{
    bool fait = false;
    bool occupe = false;
    {
        std::lock_guard<std::mutex> garde(m_Partage.verrou);
        if (!m_Partage.simulateur)
            return false;
        // Between two advances of the monitoring thread: a clock written
        // while an advance runs is overwritten by its end.
        const auto faire = [&] { fait = travail(*m_Partage.simulateur); };
        if (m_SousVerrou)
            occupe = !m_SousVerrou(faire);
        else
            faire();
    }
    // A clock or a speed the busy thread did not take is said, never lost
    // without a word (a read that fails shows nothing).
    if (occupe && ecriture)
        MessageBoxLang(IDS_MONITORING_OCCUPE, platform::MB_OK | platform::MB_ICONWARNING);
    return fait;
}

bool CIhmWndMagneto::LireDate(QDateTime& date)
{
    uint8_t horloge[7] = {};
    if (!Simulateur([&](IIhmMagnetoSimulateur& s) { return s.LireHorloge(horloge); }, false))
        return false;
    date = DateHorloge(horloge);
    return true;
}

void CIhmWndMagneto::EcrireDate(const QDateTime& date)
{
    if (!date.isValid())
        return;
    uint8_t horloge[7] = {};
    HorlogeDate(date, horloge);
    Simulateur([&](IIhmMagnetoSimulateur& s) { return s.EcrireHorloge(horloge); }, true);
}

void CIhmWndMagneto::SetAccelerationBase(uint32_t acceleration)
{
    m_Partage.accelerationBase = acceleration;
    Simulateur(
        [&](IIhmMagnetoSimulateur& s) {
            s.Vitesse(uint8_t(m_Partage.cycles.load()), acceleration, true);
            return true;
        },
        true);
}

void CIhmWndMagneto::SetEtatCles(int etat)
{
    m_nEtatCles = etat;
    const bool engage = etat != kCleRepos;
    m_Cles[0]->setEnabled(etat == kCleEngage || etat == kCleLecture);
    m_Cles[0]->setChecked(etat == kCleLecture);
    m_Cles[1]->setEnabled(!engage);
    m_Cles[2]->setEnabled(!engage);
    m_Cles[3]->setEnabled(etat == kCleRepos || etat == kCleEngage || etat == kCleLecture || etat == kCleAvance);
}

void CIhmWndMagneto::ActiverPeriode()
{
    const bool actif = m_pPeriode->isChecked() && !m_Partage.engage.load();
    for (QWidget* w : {static_cast<QWidget*>(m_pDateDebut), static_cast<QWidget*>(m_pHeureDebut),
             static_cast<QWidget*>(m_pDateFin), static_cast<QWidget*>(m_pHeureFin)})
        w->setEnabled(actif);
    // Their labels with them.
    for (int id : {IDC_LIBELLE_DEBUT, IDC_LIBELLE_FIN})
        if (auto* libelle = m_pCadrePeriode->findChild<QLabel*>(QString::number(id)))
            libelle->setEnabled(actif);
}

void CIhmWndMagneto::PeriodeChangee(bool debut)
{
    if (m_bMiseAJour)
        return;
    const QDateTime date = DatePicker(debut);
    if (debut) {
        m_pCurseur->SetPeriode(date, m_pCurseur->GetFin());
        EcrireDate(date);
    } else {
        m_pCurseur->SetPeriode(m_pCurseur->GetDebut(), date);
    }
    {
        std::lock_guard<std::mutex> garde(m_Partage.verrou);
        (debut ? m_Partage.debut : m_Partage.fin) = date;
    }
    m_pAffichage->SetDate(m_pCurseur->GetDate());
}

void CIhmWndMagneto::OnLecture()
{
    // The key shows the run's state as the main frame reports it back
    // (code 4), not a state of its own that could part from the run's.
    SetEtatCles(m_nEtatCles);
    if (m_PauseRun)
        m_PauseRun();
    else
        qCritical("Recorder: no pause/run command of the main frame");
}

void CIhmWndMagneto::SuivreEtatSimu()
{
    if (!m_Partage.engage.load())
        return;
    const int etat = m_EtatSimu ? m_EtatSimu() : IIhmProjetDoc::kSimuMarche;
    const bool arrete = etat == IIhmProjetDoc::kSimuPause || etat == IIhmProjetDoc::kSimuCoupure;
    // Timer 1 follows the simulated date while the module's time runs.
    if (arrete)
        m_Timers[0]->stop();
    else
        m_Timers[0]->start();
    // Paused by the play/pause key (pressed), by a power cut (the other
    // keys but fast forward held off), or running.
    SetEtatCles(etat == IIhmProjetDoc::kSimuPause ? kCleLecture
                : etat == IIhmProjetDoc::kSimuCoupure ? kClePause
                                                      : kCleEngage);
    const int affichage = arrete ? CIhmMagnetoDisplayWnd::kPause : CIhmMagnetoDisplayWnd::kLecture;
    // Fast forward held shows its own mark, and the run's when released.
    if (m_pAffichage->GetEtat() == CIhmMagnetoDisplayWnd::kAvance)
        m_nEtatAvantAvance = affichage;
    else
        m_pAffichage->SetEtat(affichage);
}

void CIhmWndMagneto::OnDebut()
{
    if (m_nEtatCles == kCleRepos && !CheckPeriode())
        return;
    const QDateTime debut = m_pCurseur->GetDebut();
    m_pCurseur->SetDate(debut);
    m_pAffichage->SetDate(debut);
    EcrireDate(debut);
}

void CIhmWndMagneto::OnFin()
{
    if (m_nEtatCles == kCleRepos && !CheckPeriode())
        return;
    if (m_Partage.engage.load()) {
        SetAccelerationBase(kAccelerationMax);
        AttendreCalculs();
        SetAccelerationBase(1);
    }
    m_pCurseur->SetDate(m_pCurseur->GetFin());
    m_pAffichage->SetDate(m_pCurseur->GetFin());
}

void CIhmWndMagneto::OnAvancePresse()
{
    if (m_nEtatCles == kCleRepos && !CheckPeriode())
        return;
    m_Partage.avanceRapide = 1;
    m_nEtatAvantAvance = m_pAffichage->GetEtat();
    m_pAffichage->SetEtat(CIhmMagnetoDisplayWnd::kAvance);
    if (m_Partage.engage.load())
        SetAccelerationBase(m_pSlider->GetValeur());
    else
        m_Timers[1]->start();
}

void CIhmWndMagneto::OnAvanceRelache()
{
    if (m_Partage.engage.load()) {
        m_Partage.avanceRapide = 0;
        SetAccelerationBase(1);
    }
    if (m_pAffichage->GetEtat() == CIhmMagnetoDisplayWnd::kAvance)
        m_pAffichage->SetEtat(m_nEtatAvantAvance);
    m_Timers[1]->stop();
}

void CIhmWndMagneto::OnTimer1()
{
    QDateTime date;
    if (!LireDate(date) || !date.isValid())
        return;
    const bool periode = IsPeriode();
    if (!periode)
        m_Partage.horsPeriode = 0;
    const bool hors = m_Partage.horsPeriode.load() != 0;
    if (!(periode && hors)) {
        if (m_Cycles)
            m_Partage.cycles = m_Cycles();
        m_Partage.accelerationCourante = m_Partage.accelerationBase.load();
        // The cursor is the user's while no run is engaged: a module
        // stopped, or one whose run the recorder has not taken up yet (the
        // module already in RUN), keeps its clock going without moving the
        // cursor the next run starts from.
        if (m_Partage.engage.load() && (!m_EnMarche || m_EnMarche()))
            m_pCurseur->SetDate(date);
        m_pAffichage->SetDate(date);
        if (!periode || date < m_pCurseur->GetFin())
            return;
    }
    // A period that does not start before it ends bounds nothing (the
    // start is being set past the end): its keys tell so.
    if (!hors && !(DatePicker(true) < DatePicker(false)))
        return;
    // The end of the period: simulation stops, and says why. The run ends
    // with it: the next run is engaged again, with its display and its
    // period's end.
    if (m_pAttente)
        m_pAttente->reject();
    if (m_Arreter)
        m_Arreter();
    m_pPeriode->setChecked(false);
    if (m_Partage.engage.load()) {
        OnEtatSimu(3);
        // The next run starts at the period's start, not by a run to the
        // cursor left at the end.
        m_pCurseur->SetDate(m_pCurseur->GetDebut());
    }
    m_Timers[0]->stop();
    if (hors) {
        m_Partage.horsPeriode = 0;
        MessageBoxLang(IDS_FIN_ATTEINTE, platform::MB_OK | platform::MB_ICONERROR);
    } else {
        MessageBoxLang(IDS_FIN_ATTEINTE, platform::MB_OK | platform::MB_ICONINFORMATION);
    }
}

void CIhmWndMagneto::OnTimer2()
{
    const QDateTime date = m_pAffichage->GetDate().addSecs(int64_t(m_pSlider->GetValeur()) * 10);
    if (!date.isValid())
        return;
    m_pCurseur->SetDate(date);
    EcrireDate(date);
    m_pAffichage->SetDate(date);
}

void CIhmWndMagneto::OnTimer3()
{
    QDateTime date;
    if (!LireDate(date) || !date.isValid())
        return;
    QDateTime cible;
    {
        std::lock_guard<std::mutex> garde(m_Partage.verrou);
        cible = m_Partage.cible;
    }
    m_pCurseur->SetDate(date);
    m_pAffichage->SetDate(date);
    if (date >= cible) {
        FinRattrapage();
        if (m_pAttente)
            m_pAttente->accept();
    }
}

void CIhmWndMagneto::AttendreCalculs()
{
    QDialog attente(this);
    attente.setWindowTitle(TexteLangue(IDS_CALCULS));
    auto* layout = new QVBoxLayout(&attente);
    layout->addWidget(new QLabel(TexteLangue(IDS_CALCULS)));
    auto* annuler = new QPushButton(TexteLangue(IDS_ANNULER));
    layout->addWidget(annuler);
    connect(annuler, &QPushButton::clicked, &attente, &QDialog::reject);
    m_pAttente = &attente;
    attente.exec();
    m_pAttente = nullptr;
}

void CIhmWndMagneto::FinRattrapage()
{
    m_Partage.rattrapage = 0;
    m_Timers[2]->stop();
    SetAccelerationBase(1);
}

void CIhmWndMagneto::OnEtatSimu(int code)
{
    switch (code) {
    case 1: {
        // The simulated module starts at the period's start, whether the
        // period bounds the run or not (its clock otherwise starts at the
        // firmware's own date).
        const QDateTime debut = DatePicker(true);
        m_pCurseur->SetPeriode(debut, DatePicker(false));
        m_pCurseur->SetDate(debut);
        m_pAffichage->SetDate(debut);
        EcrireDate(debut);
        m_Timers[0]->start();
        break;
    }
    case 2: {
            if (m_Partage.engage.load())
            break;
        m_Partage.engage = 1;
        if (m_Cycles)
            m_Partage.cycles = m_Cycles();
        if (m_DureeCycle)
            m_Partage.dureeCycle = m_DureeCycle();
        if (IsPeriode()) {
            // The simulation starts at the period's start; a cursor left
            // further on is the date the module runs to first.
            const QDateTime debut = DatePicker(true);
            m_pCurseur->SetPeriode(debut, DatePicker(false));
            EcrireDate(debut);
            // A tick that read the date left by the last run (past the
            // period's end) flagged it before the start was written.
            m_Partage.horsPeriode = 0;
            const QDateTime curseur = m_pCurseur->GetDate();
            if (curseur > debut) {
                // The module runs at full speed to the cursor first.
                {
                    std::lock_guard<std::mutex> garde(m_Partage.verrou);
                    m_Partage.cible = curseur;
                }
                m_Partage.rattrapage = 1;
                m_pAffichage->SetEtat(CIhmMagnetoDisplayWnd::kAvance);
                SetEtatCles(kCleEngage);
                SetAccelerationBase(kAccelerationMax);
                m_Timers[2]->start();
                AttendreCalculs();
                FinRattrapage();
                // The cursor stays where the module got to.
                QDateTime atteinte;
                if (LireDate(atteinte) && atteinte.isValid())
                    m_pCurseur->SetDate(atteinte);
            }
        }
        SetAccelerationBase(1);
        SetEtatCles(kCleEngage);
        m_pAffichage->SetEtat(CIhmMagnetoDisplayWnd::kLecture);
        ActiverPeriode();
        m_pCurseur->SetDesactive(true);
        // The display follows the run and the period's end stops it, also
        // after a run that the end of the period stopped (timer 1 stopped
        // then).
        m_Timers[0]->start();
        break;
    }
    case 3:
        m_Partage.engage = 0;
        SetEtatCles(kCleRepos);
        m_pAffichage->SetEtat(CIhmMagnetoDisplayWnd::kArret);
        ActiverPeriode();
        m_pCurseur->SetDesactive(false);
        SetAccelerationBase(1);
        if (IsPeriode()) {
            const QDateTime debut = DatePicker(true);
            m_pCurseur->SetDate(debut);
            m_pAffichage->SetDate(debut);
            EcrireDate(debut);
        }
        break;
    case 4:
    case 5:
        // Paused, resumed, power cut or restored: the keys, the mark and
        // timer 1 show the run's state as the document now holds it, set
        // whichever key or command changed it.
        SuivreEtatSimu();
        break;
    case 6:
        for (QTimer* timer : m_Timers)
            timer->stop();
        m_Partage.rattrapage = 0;
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// In the running program

namespace {

enum : uint32_t { ID_BARRE_MAGNETO = 59628, ID_AFFICHER_MAGNETO = 33001, IDS_TITRE_BARRE = 36366 };
// The longest the recorder waits for the monitoring thread's round to end.
constexpr uint32_t kAttenteVerrouMs = 1000;

// The simulator's clock and speed through the loader, on the target and
// module of the project simulating. The module is a copy of the project's:
// the monitoring thread reads the clock through it, and an undo or a module
// change replaces the project's own module at any time.
class CSimulateurChargeur final : public IIhmMagnetoSimulateur {
public:
    CSimulateurChargeur(int32_t cible, const CDevQ2& module) : m_nCible(cible), m_pModule(std::make_unique<CDevQ2>())
    {
        m_pModule->CopyModule(module);
    }
    bool LireHorloge(uint8_t horloge[7]) override
    {
        SHorlogeModule record{};
        uint32_t out = 0;
        if (!g_DllChargeur.ReadHorloge(m_nCible, &record, &out, m_pModule.get()))
            return false;
        std::copy_n(record.horloge, 7, horloge);
        return true;
    }
    bool EcrireHorloge(const uint8_t horloge[7]) override
    {
        // The other bytes of the record stay as they were read.
        SHorlogeModule record{};
        uint32_t out = 0;
        if (!g_DllChargeur.ReadHorloge(m_nCible, &record, &out, m_pModule.get()))
            return false;
        std::copy_n(horloge, 7, record.horloge);
        return g_DllChargeur.WriteHorloge(m_nCible, &record, &out, m_pModule.get());
    }
    void Vitesse(uint8_t cycles, uint32_t acceleration, bool tous) override
    {
        uint8_t tampon[5] = {cycles, uint8_t(acceleration >> 24), uint8_t(acceleration >> 16),
            uint8_t(acceleration >> 8), uint8_t(acceleration)};
        uint32_t out = 0;
        if (!tous) {
            g_DllChargeur.SetVitesseSimu(m_nCible, tampon, &out);
            return;
        }
        for (int32_t cible : {PROGLOAD_CIBLE_SIMU_FBD, PROGLOAD_CIBLE_SIMU_LADDER})
            g_DllChargeur.SetVitesseSimu(cible, tampon, &out);
    }

private:
    int32_t m_nCible;
    std::unique_ptr<CDevQ2> m_pModule;
};

CIhmWndMagneto* g_pMagneto = nullptr;

// The cycle length of the project: its base periods times the module's
// cycle unit; -1 without a program header or a module.
int DureeCycle(CIhmProjetDoc* doc)
{
    if (!doc || !doc->GetGraphe() || !doc->GetGraphe()->GetEntete() || !doc->GetModule())
        return -1;
    uint16_t periodes = 0;
    std::memcpy(&periodes, doc->GetGraphe()->GetEntete()->octets.data() + offsetof(SEnteteProgramme, nbPeriodesBase),
        sizeof periodes);
    return int(periodes) * int(doc->GetModule()->GetDesc().cycleTotal);
}

} // namespace

CIhmWndMagneto* Magneto()
{
    return g_pMagneto;
}

SMagnetoPartage& MagnetoPartage()
{
    static SMagnetoPartage partage;
    return partage;
}

void InstallMagneto()
{
    IhmDocServices().recorderTick = [] { MagnetoPartage().OnTick(); };
    CommandesCadreHooks().push_back([](CIhmMainFrame& cadre) {
        CIhmMainFrame* pCadre = &cadre;
        auto* barre = new QDockWidget(TexteLangue(IDS_TITRE_BARRE), &cadre);
        barre->setObjectName(QString::number(ID_BARRE_MAGNETO));
        barre->setAllowedAreas(Qt::NoDockWidgetArea);
        auto* magneto = new CIhmWndMagneto(MagnetoPartage(), barre);
        barre->setWidget(magneto);
        cadre.addDockWidget(Qt::TopDockWidgetArea, barre);
        barre->setFloating(true);
        barre->hide();
        g_pMagneto = magneto;
        QObject::connect(magneto, &QObject::destroyed, [magneto] {
            if (g_pMagneto == magneto)
                g_pMagneto = nullptr;
        });
        magneto->m_PauseRun = [pCadre] { pCadre->Executer(32983); };
        cadre.m_PeriodeMagneto = [magneto] { return magneto->CheckPeriode(); };
        cadre.m_DebutMagneto = [magneto] {
            std::array<uint8_t, 7> horloge{};
            HorlogeDate(magneto->GetDebutPeriode(), horloge.data());
            return horloge;
        };
        magneto->m_Arreter = [pCadre] {
            if (IIhmProjetDoc* doc = pCadre->GetActiveProjetDoc(); doc && pCadre->StopTarget())
                doc->SetEtatSimu(IIhmProjetDoc::kSimuCibleArretee);
        };
        magneto->m_Cycles = [] { return int(AppSettings().GetKindSetting()); };
        magneto->m_DureeCycle = [] { return DureeCycle(ProjetActif()); };
        // The simulator's clock and speed change between two advances of
        // the monitoring thread of the project simulating.
        magneto->m_SousVerrou = [](const std::function<void()>& travail) {
            CIhmProjetDoc* projet = ProjetActif();
            if (!projet || !projet->GetMonitor().IsVivant()) {
                travail();
                return true;
            }
            CIhmMonitorThread& moniteur = projet->GetMonitor();
            if (!moniteur.Lock(kAttenteVerrouMs))
                return false;
            travail();
            moniteur.Unlock();
            return true;
        };
        magneto->m_EtatSimu = [pCadre] {
            const IIhmProjetDoc* doc = pCadre->GetActiveProjetDoc();
            return doc ? doc->GetEtatSimu() : int(IIhmProjetDoc::kSimuAucun);
        };
        magneto->m_EnMarche = [pCadre] {
            const IIhmProjetDoc* doc = pCadre->GetActiveProjetDoc();
            return doc && doc->GetEtatCible() == CIhmMainFrame::kCibleRun;
        };
        cadre.SetCommande(ID_AFFICHER_MAGNETO, [barre] { barre->setVisible(barre->isHidden()); });
        // Its show/hide command's check follows the bar, closed by its own
        // box too.
        QObject::connect(barre, &QDockWidget::visibilityChanged, pCadre, [pCadre] { pCadre->MettreAJourCommandes(); });
        cadre.m_EvenementMagneto = [pCadre, barre, magneto](int code) {
            IIhmProjetDoc* doc = pCadre->GetActiveProjetDoc();
            if (code == 1) {
                // The simulator of the project now simulating.
                CIhmProjetDoc* projet = ProjetActif();
                {
                    std::lock_guard<std::mutex> garde(MagnetoPartage().verrou);
                    MagnetoPartage().simulateur = projet && projet->GetModule()
                                                      ? std::make_shared<CSimulateurChargeur>(
                                                            projet->GetCibleSimulation(), *projet->GetModule())
                                                      : nullptr;
                }
                if (projet)
                    magneto->SetFormatDate(projet->GetFormatDate());
                // Whole, unless the last simulation left it reduced: the
                // edit frame then centres it on the main window, or puts it
                // back where the last simulation left it.
                if (!barre->isVisible()) {
                    magneto->OublierForme();
                    magneto->Reduire(false);
                    barre->adjustSize();
                    barre->show();
                }
                magneto->OnEtatSimu(1);
                // A simulation that runs at once is engaged with the recorder.
                if (doc && doc->GetEtatSimu() == IIhmProjetDoc::kSimuMarche)
                    magneto->OnEtatSimu(2);
                return;
            }
            if (code == 4 && !MagnetoPartage().engage.load() && doc &&
                doc->GetEtatSimu() == IIhmProjetDoc::kSimuMarche) {
                magneto->OnEtatSimu(2);
                return;
            }
            magneto->OnEtatSimu(code);
            if (code == 6) {
                barre->hide();
                std::lock_guard<std::mutex> garde(MagnetoPartage().verrou);
                MagnetoPartage().simulateur.reset();
            }
        };
    });
}
