#include "ProfilPartage.h"
#include "Language.h"

#include <QEvent>
#include <QVariantMap>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// The profile kept: QSettings writes its file (and flushes it to the disk)
// at the next turn of the event loop after a change; here the writer thread
// does it instead.
class CProfilGarde : public QSettings {
public:
    using QSettings::QSettings;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::UpdateRequest)
            return true;
        return QSettings::event(e);
    }
};

// Every value of the profile, by its whole key.
QVariantMap Valeurs(QSettings& profil)
{
    QVariantMap valeurs;
    for (const QString& cle : profil.allKeys())
        valeurs.insert(cle, profil.value(cle));
    return valeurs;
}

// Writes the last values given into their file, on its thread: a file
// beside it takes them, flushed to the disk, then replaces it whole.
class CEcrivain {
public:
    ~CEcrivain()
    {
        {
            std::lock_guard verrou(m_Verrou);
            m_bFin = true;
        }
        m_Signal.notify_all();
        if (m_Thread.joinable())
            m_Thread.join();
    }

    void Ecrire(const QString& chemin, QVariantMap valeurs)
    {
        {
            std::lock_guard verrou(m_Verrou);
            m_Attente = SOuvrage{chemin, std::move(valeurs)};
            ++m_nDemandes;
            if (!m_Thread.joinable())
                m_Thread = std::thread([this] { Travailler(); });
        }
        m_Signal.notify_all();
    }

    // Until what was given is written.
    void Attendre()
    {
        std::unique_lock verrou(m_Verrou);
        m_Signal.wait(verrou, [this] { return m_nEcrits == m_nDemandes; });
    }

private:
    struct SOuvrage {
        QString chemin;
        QVariantMap valeurs;
    };

    void Travailler()
    {
        std::unique_lock verrou(m_Verrou);
        for (;;) {
            m_Signal.wait(verrou, [this] { return m_bFin || m_Attente; });
            if (!m_Attente)
                return;
            const SOuvrage ouvrage = std::move(*m_Attente);
            m_Attente.reset();
            const uint64_t demande = m_nDemandes;
            verrou.unlock();
            EcrireFichier(ouvrage);
            verrou.lock();
            m_nEcrits = demande;
            m_Signal.notify_all();
        }
    }

    static void EcrireFichier(const SOuvrage& ouvrage)
    {
        const QString temporaire = ouvrage.chemin + ".new";
        bool ecrit = false;
        {
            QSettings fichier(temporaire, QSettings::IniFormat);
            fichier.clear();
            for (auto it = ouvrage.valeurs.begin(); it != ouvrage.valeurs.end(); ++it)
                fichier.setValue(it.key(), it.value());
            fichier.sync();
            ecrit = fichier.status() == QSettings::NoError;
        }
        const QByteArray de = temporaire.toLocal8Bit();
        if (!ecrit || std::rename(de.constData(), ouvrage.chemin.toLocal8Bit().constData()) != 0)
            std::remove(de.constData());
    }

    std::mutex m_Verrou;
    std::condition_variable m_Signal;
    std::optional<SOuvrage> m_Attente;
    uint64_t m_nDemandes = 0;
    uint64_t m_nEcrits = 0;
    bool m_bFin = false;
    std::thread m_Thread;
};

CEcrivain& Ecrivain()
{
    static CEcrivain ecrivain;
    return ecrivain;
}

struct SProfil {
    std::unique_ptr<QSettings> partage;
    // Handles out on the profile kept.
    int prises = 0;
    // The group each handle under the last one had, given back to it when
    // the one above it is released.
    std::vector<QString> groupes;
    // The values its file has, or will have once written.
    QVariantMap ecrites;
};

SProfil& Profil()
{
    static SProfil profil;
    return profil;
}

} // namespace

QSettings* ProfilPartage(const std::function<std::unique_ptr<QSettings>()>& ouvrir)
{
    SProfil& p = Profil();
    if (p.partage && p.prises > 0) {
        // A second handle while one is out is the same profile from its
        // root: a profile of its own on the file would lock, read and write
        // the file on this thread, syncing it to the disk each time.
        p.groupes.push_back(p.partage->group());
        while (!p.partage->group().isEmpty())
            p.partage->endGroup();
        ++p.prises;
        return p.partage.get();
    }
    if (!p.partage) {
        std::unique_ptr<QSettings> fichier = ouvrir();
        p.partage = std::make_unique<CProfilGarde>(fichier->fileName(), QSettings::IniFormat);
        p.ecrites = Valeurs(*p.partage);
    }
    ++p.prises;
    return p.partage.get();
}

void SFinProfil::operator()(QSettings* profil) const
{
    SProfil& p = Profil();
    if (profil != p.partage.get()) {
        delete profil;
        return;
    }
    while (!profil->group().isEmpty())
        profil->endGroup();
    if (--p.prises > 0) {
        if (!p.groupes.empty()) {
            if (!p.groupes.back().isEmpty())
                profil->beginGroup(p.groupes.back());
            p.groupes.pop_back();
        }
        return;
    }
    QVariantMap valeurs = Valeurs(*profil);
    if (valeurs == p.ecrites)
        return;
    p.ecrites = valeurs;
    Ecrivain().Ecrire(profil->fileName(), std::move(valeurs));
}

void OublierProfil()
{
    SProfil& p = Profil();
    Ecrivain().Attendre();
    // Its file has its values already: what it has left to write, it
    // writes again.
    p.partage.reset();
    p.prises = 0;
    p.groupes.clear();
    p.ecrites.clear();
}
