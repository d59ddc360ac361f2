#pragma once
// The simulation recorder: a strip like the keys of a tape recorder that
// bounds the simulated module's time by a period, shows the simulated date,
// lets a time cursor be dragged across the period, speeds simulated time up
// by an acceleration factor, pauses, jumps to the start or the end and
// holds a fast-forward key. When the simulated date reaches the period's
// end, simulation stops with a message.
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QWidget>

#include "frames/PlacementFlottant.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class QDateEdit;
class QLabel;
class QTimeEdit;
class QTimer;
class QToolButton;
class CIhmMagnetoButton;

// The simulated module's clock and speed, as the recorder reaches them.
class IIhmMagnetoSimulateur {
public:
    virtual ~IIhmMagnetoSimulateur() = default;
    // The first seven bytes of the clock record: second, minute, hour, day
    // of week (0 Monday), day, month, year - 2000.
    virtual bool LireHorloge(uint8_t horloge[7]) = 0;
    virtual bool EcrireHorloge(const uint8_t horloge[7]) = 0;
    // The speed command: cycles per step and acceleration, to the target
    // simulating (tous: both simulators).
    virtual void Vitesse(uint8_t cycles, uint32_t acceleration, bool tous) = 0;
};

// Dates of the simulated clock record.
QDateTime DateHorloge(const uint8_t horloge[7]);
void HorlogeDate(const QDateTime& date, uint8_t horloge[7]);
// Whole seconds from a to b, to the nearest second.
int64_t SecondesEntre(const QDateTime& a, const QDateTime& b);
// "%A %d %B %Y %H:%M:%S", or "DATE TIME INVALIDE".
QString TexteDate(const QDateTime& date);

// What the user-interface thread and the monitoring thread share.
struct SMagnetoPartage {
    std::atomic<int32_t> engage{0};
    std::atomic<int32_t> rattrapage{0};
    std::atomic<int32_t> avanceRapide{0};
    std::atomic<uint32_t> accelerationBase{1};
    std::atomic<uint32_t> accelerationCourante{1};
    // Cycles per step P and cycle duration Q (ms; -1 unknown).
    std::atomic<int32_t> cycles{10};
    std::atomic<int32_t> dureeCycle{-1};
    std::atomic<int32_t> horsPeriode{0};
    // The period and the catch-up target; written by the user-interface
    // thread only, read under the lock.
    std::mutex verrou;
    QDateTime debut;
    QDateTime fin;
    QDateTime cible;
    std::shared_ptr<IIhmMagnetoSimulateur> simulateur;

    // The acceleration control of one cycle (monitoring thread).
    void OnTick();
};

class CIhmMagnetoCursorWnd : public QWidget {
    Q_OBJECT
public:
    explicit CIhmMagnetoCursorWnd(QWidget* parent = nullptr);
    void SetPeriode(const QDateTime& debut, const QDateTime& fin);
    void SetDate(const QDateTime& date);
    const QDateTime& GetDate() const { return m_Date; }
    const QDateTime& GetDebut() const { return m_Debut; }
    const QDateTime& GetFin() const { return m_Fin; }
    void SetDesactive(bool desactive) { m_bDesactive = desactive; }
    // The mark's x for a date, and the date at an x (clamped to the band).
    int XDate(const QDateTime& date) const;
    QDateTime DateX(int x) const;
    // Asked before a drag starts: false refuses it.
    std::function<bool()> m_Verifier;
signals:
    void deplace();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QDateTime m_Debut;
    QDateTime m_Fin;
    QDateTime m_Date;
    bool m_bGlisse = false;
    bool m_bDesactive = false;
};

class CIhmMagnetoSlider : public QWidget {
    Q_OBJECT
public:
    enum : uint32_t { kMin = 2, kMax = 65000 };
    explicit CIhmMagnetoSlider(QWidget* parent = nullptr);
    uint32_t GetValeur() const { return m_nValeur; }
    void SetValeur(uint32_t valeur);
    // The value at an x of the widget.
    uint32_t ValeurX(int x) const;
signals:
    void change(uint32_t valeur);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    uint32_t m_nValeur = kMin;
};

class CIhmMagnetoDisplayWnd : public QWidget {
public:
    enum : int { kArret = 0, kLecture = 1, kPause = 2, kAvance = 3 };
    explicit CIhmMagnetoDisplayWnd(QWidget* parent = nullptr);
    void SetDate(const QDateTime& date);
    const QDateTime& GetDate() const { return m_Date; }
    void SetEtat(int etat);
    int GetEtat() const { return m_nEtat; }
    void SetFormatDate(int format);
    // The date as the display shows it.
    QString Texte() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QDateTime m_Date;
    int m_nEtat = kArret;
    int m_nFormat = 0;
};

class CIhmWndMagneto : public QWidget, public IPanneauReductible {
    Q_OBJECT
public:
    // Keys of the control strip and controls of the period.
    enum : int { ID_LECTURE = 101, ID_DEBUT = 102, ID_FIN = 103, ID_AVANCE = 105, IDC_PERIODE = 8576,
                 IDC_LIBELLE_DEBUT = 8562, IDC_LIBELLE_FIN = 8561 };
    // The first of the four faces of each key.
    enum : uint32_t { IDB_LECTURE = 4070, IDB_DEBUT = 4074, IDB_FIN = 4078, IDB_AVANCE = 4082 };
    // Key states: idle, engaged, playing, fast forward held, paused by the
    // main frame.
    enum : int { kCleRepos = 0, kCleEngage = 1, kCleLecture = 2, kCleAvance = 4, kClePause = 5 };

    CIhmWndMagneto(SMagnetoPartage& partage, QWidget* parent = nullptr);
    ~CIhmWndMagneto() override;

    // start := now, end := now + 7 days, everywhere.
    void InitPeriode();
    void SetFormatDate(int format);
    // False, after message 41219, when the period does not start before it
    // ends.
    bool CheckPeriode();
    // Simulation state codes of the main frame: 1 started, 2 run, 3
    // stopped, 4 play/pause, 5 power cut, 6 leaving simulation.
    void OnEtatSimu(int code);
    // The main frame's commands the recorder runs.
    std::function<void()> m_PauseRun;
    std::function<void()> m_Arreter;
    // The cycles per step of the program simulating, and its cycle length.
    std::function<int()> m_Cycles;
    std::function<int()> m_DureeCycle;
    // Whether the module is in RUN (the cursor follows the date then).
    std::function<bool()> m_EnMarche;
    // The simulation state of the project simulating (running, paused,
    // power cut: IIhmProjetDoc's codes), which the keys and the mark show.
    std::function<int()> m_EtatSimu;
    // Runs a change of the simulated clock or speed while the monitoring
    // thread is between two advances; false, without running it, when the
    // thread stays busy.
    std::function<bool(const std::function<void()>&)> m_SousVerrou;

    bool IsPeriode() const { return m_pPeriode->isChecked(); }
    // The period's start as its pickers show it: the date a simulation
    // starts the module at.
    QDateTime GetDebutPeriode() const { return DatePicker(true); }
    QCheckBox* GetPeriode() const { return m_pPeriode; }
    QDateEdit* GetDateDebut() const { return m_pDateDebut; }
    QTimeEdit* GetHeureDebut() const { return m_pHeureDebut; }
    QDateEdit* GetDateFin() const { return m_pDateFin; }
    QTimeEdit* GetHeureFin() const { return m_pHeureFin; }
    CIhmMagnetoCursorWnd* GetCurseur() const { return m_pCurseur; }
    CIhmMagnetoDisplayWnd* GetAffichage() const { return m_pAffichage; }
    CIhmMagnetoSlider* GetSlider() const { return m_pSlider; }
    CIhmMagnetoButton* GetCle(int id) const;
    // The reduced form: the date and the keys, without the period and the
    // cursor, which its last key shows again (a window too small for the
    // whole recorder beside the bars opens it so).
    bool IsReduit() const override { return m_bReduit; }
    void Reduire(bool reduit) override;
    // The user chose the form with the last key: placement keeps it until
    // the next simulation opens the recorder whole.
    bool IsFormeChoisie() const override { return m_bFormeChoisie; }
    void OublierForme() { m_bFormeChoisie = false; }
    QToolButton* GetCleReduire() const { return m_pCleReduire; }
    int GetEtatCles() const { return m_nEtatCles; }
    QTimer* GetTimer(int n) const { return m_Timers[n - 1]; }

    // The keys' actions (also what a click runs).
    void OnLecture();
    void OnDebut();
    void OnFin();
    void OnAvancePresse();
    void OnAvanceRelache();

private:
    // The work on the simulator binding, false without one; a write
    // (ecriture) the busy monitoring thread cannot take is said.
    bool Simulateur(const std::function<bool(IIhmMagnetoSimulateur&)>& travail, bool ecriture);
    bool LireDate(QDateTime& date);
    void EcrireDate(const QDateTime& date);
    void SetAccelerationBase(uint32_t acceleration);
    void SetEtatCles(int etat);
    void ActiverPeriode();
    void PeriodeChangee(bool debut);
    void OnTimer1();
    void OnTimer2();
    void OnTimer3();
    void FinRattrapage();
    // The keys, the mark and timer 1 set from the run's state.
    void SuivreEtatSimu();
    // The wait dialog while the module runs to a target; Cancel ends it.
    void AttendreCalculs();
    QDateTime DatePicker(bool debut) const;
    void SetPickers(const QDateTime& debut, const QDateTime& fin);

    SMagnetoPartage& m_Partage;
    CIhmMagnetoCursorWnd* m_pCurseur;
    CIhmMagnetoDisplayWnd* m_pAffichage;
    CIhmMagnetoSlider* m_pSlider;
    QLabel* m_pValeur;
    QCheckBox* m_pPeriode;
    QWidget* m_pCadrePeriode;
    QToolButton* m_pCleReduire;
    bool m_bReduit = false;
    bool m_bFormeChoisie = false;
    QDateEdit* m_pDateDebut;
    QTimeEdit* m_pHeureDebut;
    QDateEdit* m_pDateFin;
    QTimeEdit* m_pHeureFin;
    std::array<CIhmMagnetoButton*, 4> m_Cles{};
    std::array<QTimer*, 3> m_Timers{};
    QDialog* m_pAttente = nullptr;
    int m_nEtatCles = kCleRepos;
    int m_nEtatAvantAvance = kCleRepos;
    bool m_bMiseAJour = false;
};

// The recorder of the running program, its state shared with the
// monitoring thread; null before the main frame made it.
CIhmWndMagneto* Magneto();
SMagnetoPartage& MagnetoPartage();
// The recorder's window in the main frame, its command and hooks.
void InstallMagneto();
