/*
 * Holds the interface language number and the name tables in file-level variables, and gives
 * access to the user's profile. LoadLanguageSetting(false) settles the number first;
 * RemplirNomsLangues and RemplirNomsTypesSignaux then read their texts, and must run again after a
 * language change, since the name getters only return what was stored. Until they have run, those
 * getters give empty strings. Profile access goes through one kept object, which SetProfileFile
 * and EnregistrerProfil let go.
 */
#include "Language.h"

#include "ProfilPartage.h"
#include "Settings.h"
#include "core/LangString.h"
#include "core/Ressources.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <QLocale>
#include <QSettings>

#include <array>
#include <cstdio>

namespace {

enum : uint32_t {
    IDS_ERREUR_REGISTRE = 37117,
    IDS_NOM_LANGUE = 34181,
    IDS_ETAPE_ACTIVE = 38118,
    IDS_ON = 38119,
    IDS_OFF = 38120,
};

// The highest type code with a name is 10, and the table is indexed by code from 0.
enum : unsigned { kNombreTypesSignaux = 11 };

std::string g_profileFile;
unsigned g_langue = 1;
// While this is false GetLangue asks the system at each call, and the 1 in g_langue is not used.
bool g_langueLue = false;
std::array<std::string, kNombreLangues> g_nomsLangues;
std::array<std::string, kNombreTypesSignaux> g_nomsTypes;
std::string g_etapeActive, g_on, g_off;

std::string FichierLangue(unsigned n)
{
    return platform::JoinPath(platform::ProgramFolder(), platform::Format("Lang_%u.ini", n));
}

} // namespace

namespace {

std::unique_ptr<QSettings> OuvrirFichierProfil()
{
    if (g_profileFile.empty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Aldervane", "Quarnware2");
    return std::make_unique<QSettings>(QString::fromStdString(g_profileFile), QSettings::IniFormat);
}

} // namespace

ProfilPtr OpenProfile()
{
    QSettings* profil = ProfilPartage(OuvrirFichierProfil);
    // The profile comes at its root, so a handle's key "Lang" is stored as "2.0/Lang".
    profil->beginGroup("2.0");
    return ProfilPtr(profil);
}

void SetProfileFile(std::string path)
{
    // The values of the profile left are in its file first.
    OublierProfil();
    // Set once the kept profile is gone: the next OpenProfile then has to call
    // OuvrirFichierProfil, which reads this path.
    g_profileFile = std::move(path);
}

void EnregistrerProfil()
{
    OublierProfil();
}

unsigned LangueSysteme()
{
    switch (QLocale::system().language()) {
    case QLocale::French: return 0;
    case QLocale::German: return 2;
    case QLocale::Spanish: return 3;
    case QLocale::Italian: return 4;
    case QLocale::Portuguese: return 5;
    default: return 1;
    }
}

unsigned GetLangue()
{
    return g_langueLue ? g_langue : LangueSysteme();
}

unsigned GetLangueTextes()
{
    // The program's own texts are French: a language without its text file
    // is shown in French, and so is everything else.
    const unsigned langue = GetLangue();
    return langue == 0 || platform::FileExists(FichierLangue(langue)) ? langue : 0;
}

void SetLangue(unsigned langue)
{
    g_langue = langue;
    g_langueLue = true;
}

bool LoadLanguageSetting(bool bWrite, unsigned langue)
{
    if (bWrite) {
        auto profile = OpenProfile();
        profile->setValue("Lang", QString::fromStdString(platform::Format("%u", langue)));
        // setValue only changes the values in memory; the status tells of the disk only after
        // this.
        profile->sync();
        if (profile->status() != QSettings::NoError) {
            MessageBoxLang(IDS_ERREUR_REGISTRE);
            return false;
        }
        return true;
    }
    unsigned courante = LangueSysteme();
    const std::string valeur = OpenProfile()->value("Lang").toString().toStdString();
    unsigned lue = 0;
    // Any number replaces the system's language (a language past the ten
    // named ones takes its texts from its own file, else the program's
    // own); a value that reads as no number leaves it.
    if (!valeur.empty() && std::sscanf(valeur.c_str(), "%u", &lue) == 1)
        courante = lue;
    SetLangue(courante);
    CAppSettings& settings = AppSettings();
    // Above 5 the two settings fall back to 1: a "Lang" of 7 gives 1 here, while GetLangue and
    // g_Ressources get 7.
    settings.m_nLangue2 = courante >= 6 ? 1 : courante;
    settings.m_nLangue3 = settings.m_nLangue2;
    g_Ressources.SetLangue(static_cast<int>(courante));
    return true;
}

void RemplirNomsLangues()
{
    const unsigned courante = GetLangue();
    for (unsigned n = 0; n < kNombreLangues; ++n) {
        const std::string fichier = FichierLangue(n);
        // With 7 current and only Lang_8.ini installed, 8 is named by its own file, while 7 and 9
        // come from texts 34188 and 34190.
        if (n < 6 || n == courante || !platform::FileExists(fichier)) {
            g_nomsLangues[n] = LoadLangString(IDS_NOM_LANGUE + n);
            continue;
        }
        if (auto nom = CBaseRessources::LoadIniString(IDS_NOM_LANGUE + n, platform::ResolvePath(fichier)))
            g_nomsLangues[n] = nom->substr(0, 80);
    }
}

std::string GetLanguageName(unsigned n)
{
    return n < kNombreLangues ? g_nomsLangues[n] : std::string();
}

void RemplirNomsTypesSignaux()
{
    // Emptied first, so that the codes absent from the list below give an empty name.
    g_nomsTypes = {};
    const std::pair<unsigned, uint32_t> noms[] = {{2, 38012}, {5, 38013}, {3, 38014}, {9, 38015}, {10, 38016}};
    for (const auto& [type, id] : noms)
        g_nomsTypes[type] = LoadLangString(id).substr(0, 80);
    g_etapeActive = LoadLangString(IDS_ETAPE_ACTIVE);
    g_on = LoadLangString(IDS_ON);
    g_off = LoadLangString(IDS_OFF);
}

std::string GetNomTypeSignal(unsigned type)
{
    return type < kNombreTypesSignaux ? g_nomsTypes[type] : std::string();
}

std::string GetTexteEtapeActive() { return g_etapeActive; }
std::string GetTexteOn() { return g_on; }
std::string GetTexteOff() { return g_off; }
