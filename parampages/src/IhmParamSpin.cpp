/*
 * Two stacked arrow buttons change the number shown in a line edit owned elsewhere. A press on
 * either one restarts the hold timer m_tenue, then every click, auto-repeated ones included,
 * passes the time held to Pas, which picks the step, clamps and writes the text back. The number
 * itself is kept only in the buddy's text.
 */
#include "parampages/IhmParamSpin.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

CIhmParamSpin::CIhmParamSpin(QLineEdit* buddy, QWidget* parent) : QWidget(parent), m_pBuddy(buddy)
{
    m_pHaut = new QToolButton(this);
    m_pBas = new QToolButton(this);
    m_pHaut->setArrowType(Qt::UpArrow);
    m_pBas->setArrowType(Qt::DownArrow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* b : {m_pHaut, m_pBas}) {
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        layout->addWidget(b);
        // The button says "pressed" again at each of its repeats: the hold
        // starts with the press itself, seen before the button takes it.
        b->installEventFilter(this);
    }
    connect(m_pHaut, &QToolButton::clicked, this, [this] { Pas(1, m_tenue.Tenu()); });
    connect(m_pBas, &QToolButton::clicked, this, [this] { Pas(-1, m_tenue.Tenu()); });
}

bool CIhmParamSpin::eventFilter(QObject* objet, QEvent* event)
{
    switch (event->type()) {
    // Qt reports the second press of a quick pair as a double click, so both types must restart
    // the hold.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_tenue.Commencer();
        break;
    case QEvent::KeyPress:
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            m_tenue.Commencer();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objet, event);
}

void CIhmParamSpin::SetRange(int min, int max)
{
    m_nMin = min;
    m_nMax = max;
}

// Text that cannot be read counts as m_nMin before the step is added: with a range of 5 to 10 and
// a step of 1, up on an empty field gives 6 and down gives 5. The min and max around the limits
// let clamp work even when the range was given reversed.
void CIhmParamSpin::Pas(int sens, qint64 msTenu)
{
    if (!isEnabled() || m_pBuddy == nullptr)
        return;
    std::optional<long long> courant;
    if (m_lire) {
        courant = m_lire(m_pBuddy->text());
    } else {
        bool ok = false;
        const long long v = m_pBuddy->text().trimmed().toLongLong(&ok);
        if (ok)
            courant = v;
    }
    long long valeur = courant.value_or(m_nMin);
    valeur += static_cast<long long>(sens) * PasApres(msTenu);
    valeur = std::clamp<long long>(valeur, std::min(m_nMin, m_nMax), std::max(m_nMin, m_nMax));
    m_pBuddy->setText(m_ecrire ? m_ecrire(valeur) : QString::number(valeur));
}

void CIhmParamSpin::SetTexte(std::function<std::optional<long long>(const QString&)> lire,
    std::function<QString(long long)> ecrire)
{
    m_lire = std::move(lire);
    m_ecrire = std::move(ecrire);
}
