#include "parampages/IhmParamSpin.h"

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
        connect(b, &QToolButton::pressed, this, [this] { m_tenu.start(); });
    }
    connect(m_pHaut, &QToolButton::clicked, this, [this] { Pas(1, m_tenu.isValid() ? m_tenu.elapsed() : 0); });
    connect(m_pBas, &QToolButton::clicked, this, [this] { Pas(-1, m_tenu.isValid() ? m_tenu.elapsed() : 0); });
}

void CIhmParamSpin::SetRange(int min, int max)
{
    m_nMin = min;
    m_nMax = max;
}

int CIhmParamSpin::PasApres(qint64 msTenu) const
{
    int pas = 1;
    for (const SSpinAccel& a : m_accel) {
        if (msTenu >= static_cast<qint64>(a.nSecondes) * 1000)
            pas = a.nPas;
    }
    return pas;
}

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
