// Version comparisons: project formats, the catalogue, the connected module
// and its extensions, the firmware, the boot, with their messages.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>

#include "DllTestSupport.h"
#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevModeleLogique.h"
#include "core/DevQ2.h"
#include "core/VersionChecks.h"

using namespace dlltest;

namespace {

// Feeds the version checks with hand-built devices and records, and compares their results with
// the boxes or the list dialogue they raise. The fixture holds a module and a 102-byte
// identification record that agree, and the tests spoil single bytes or versions to find where
// acceptance ends. The firmware check looks functions up through a logic-model interface, answered
// here by a small fake that also watches whether error reports are off. The catalogue and the list
// dialogue are process-wide settings that point at objects of the tests, so they are withdrawn
// before those objects are gone or can be called upon.
void Nom(char* champ, size_t taille, const char* texte)
{
    std::memset(champ, 0, taille);
    // A text as long as the field fills it without a closing zero; a shorter one is followed by
    // zeros.
    std::memcpy(champ, texte, std::min(taille, std::strlen(texte)));
}

// A performance record holding the listed types, answering fetch 14.
class FakeModele : public IDevModeleLogique {
public:
    std::vector<uint16_t> types;
    std::map<uint16_t, std::array<uint8_t, 3>> versions;   // the software each came with
    uint8_t categorie = 0;
    bool report = true;
    // Grows by one for a lookup made while reports are on, since the bool is added as 0 or 1. It
    // must stay 0, or a missing function would raise a box of its own.
    int appelsAvecReport = 0;

    uint32_t ModeleQ2(uint32_t, uint8_t, SDescModule*) override { return 4; }
    uint32_t ModeleX(uint32_t, uint8_t, uint8_t, SDescExtension*) override { return 4; }
    // Answers 0 with the type filled in when it is listed, 3 when it is not, and 4 for another
    // command, another key or a null result. With categorie 9 and types {35, 38, 23}, asking for
    // 201 under key 9 gives 3. The version bytes are written just for types that have some in the
    // map.
    uint32_t ModelePerf(uint32_t commande, uint16_t sousCle, uint8_t cle, SPerformances*,
                        SPerformanceEntree* resultat) override
    {
        appelsAvecReport += report;
        if (commande != 14 || cle != categorie || !resultat) {
            return 4;
        }
        for (uint16_t t : types) {
            if (t == sousCle) {
                resultat->typeId = t;
                if (versions.count(t)) {
                    std::copy_n(versions[t].begin(), 3, resultat->version3);
                }
                return 0;
            }
        }
        return 3;
    }
    // Returns the previous setting so that the caller can put it back after its lookups.
    bool SetReportErrors(bool r) override
    {
        const bool avant = report;
        report = r;
        return avant;
    }
};

class DllVersionChecksTest : public DllTest {
protected:
    DllVersionChecksTest()
    {
        SDescModule& d = m_Module.GetDesc();
        Nom(d.nom, sizeof d.nom, "REF-0001");
        d.code = 0x84;
        const uint8_t logiciel[3] = {3, 1, 2};
        std::memcpy(d.versionLogiciel, logiciel, 3);
        d.versionBoot[0] = 5;
        d.versionBoot[1] = 4;
        d.versionModeAB[0] = 7;
        d.versionModeAB[1] = 1;
        m_Module.SetLibelle("MON MODULE");
        // The identification record of a module that matches it.
        m_Ident[29] = 0x84;
        m_Ident[20] = 3;
        m_Ident[50] = 5;
        m_Ident[51] = 4;
        m_Ident[54] = 7;
        // These differ on purpose: the record says software 3.6.9 where the module has 3.1.2, and
        // the pair is still accepted, so the major alone counts.
        m_Ident[21] = 6;
        m_Ident[22] = 9;
        m_Ident[55] = 8;
    }
    ~DllVersionChecksTest() override { SetDialogueListe(nullptr); }

    // Builds an extension and hands it to the module. Type 2 is named COM and other types IO; hard
    // and soft set the major versions and leave the minors alone. The returned pointer lets a test
    // alter the versions or the name afterwards.
    CDevExtension* Extension(uint32_t type, uint8_t code, uint8_t hard, uint8_t soft)
    {
        auto* xt = new CDevExtension();
        Nom(xt->GetDesc().nom, sizeof xt->GetDesc().nom, type == 2 ? "COM" : "IO");
        Nom(xt->GetDesc().designation, sizeof xt->GetDesc().designation, type == 2 ? "COM" : "IO");
        xt->SetType(type);
        xt->GetDesc().code = code;
        xt->GetDesc().versionMaterielle[0] = hard;
        xt->GetDesc().versionLogicielle[0] = soft;
        m_Module.AddObjet(xt);
        return xt;
    }

    CDevQ2 m_Module;
    uint8_t m_Ident[102] = {};
};

TEST_F(DllVersionChecksTest, projectFormatAndControllerSoftware)
{
    // 15 is the highest project format accepted, and 16 is the first one refused.
    EXPECT_EQ(1, CheckProgramVersion(15));
    EXPECT_TRUE(m_Notifier.calls.empty());
    EXPECT_EQ(0, CheckProgramVersion(16));
    auto boite = UneBoite();
    EXPECT_EQ(T("Le programme que vous allez ouvrir a été produit avec une version plus récente de Quarnware 2.\n"
                "Contacter le service client pour obtenir une nouvelle version de Quarnware 2."),
              boite.text);
    EXPECT_EQ(unsigned(platform::MB_OK), boite.style);
    EXPECT_EQ(1, CheckControllerSoftware(0));
    EXPECT_EQ(0, CheckControllerSoftware(1));
    EXPECT_EQ(T("Le programme que vous allez ouvrir utilise une version plus récente du logiciel d'automate.\n"
                "Contacter le service client pour obtenir une nouvelle version de Quarnware 2"),
              UneBoite().text);
    EXPECT_EQ(1, IsSameVersion(1, 2, 1, 2));
    EXPECT_EQ(0, IsSameVersion(1, 2, 1, 3));
}

TEST_F(DllVersionChecksTest, connectedModule)
{
    struct Cas {
        const char* nom;
        // Index of the record byte to overwrite with valeur; -1 leaves the matching record as it
        // is.
        int octet;
        uint8_t valeur;
        int resultat;
        const char* boite; // UTF-8; "" for a catalogue message checked elsewhere; null for none
    };
    // The numbers come from the record, not from the module: 3.9 is bytes 20 and 22, and 7.0 is
    // bytes 54 and 55, the last of which the loop sets to 0.
    const char* manque = "Le fichier catalogue ne contient pas les informations concernant le module MON MODULE "
                         "(version hard 3.9 version logiciel 7.0).\nVeuillez mettre à jour votre fichier catalogue.";
    // The module's boot is 5.4. A connected 5.5 passes and 5.3 does not, while a major of 6 is
    // refused although it is higher: majors must be equal and the connected minor must not be
    // below.
    const Cas cas[] = {
        {"identique", -1, 0, 1, nullptr},
        {"boot mineur plus recent dans le module", 51, 5, 1, nullptr},
        {"boot mineur plus ancien dans le module", 51, 3, 0, manque},
        {"boot majeur", 50, 6, 0, ""},
        {"logiciel", 20, 4, 0, ""},
        {"mode", 54, 8, 0, ""},
        {"autre code", 29, 0x85, 0, "Type de module connecté incompatible avec le module défini dans le programme"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        uint8_t ident[102];
        std::memcpy(ident, m_Ident, sizeof ident);
        ident[55] = 0;
        if (c.octet >= 0) {
            ident[c.octet] = c.valeur;
        }
        EXPECT_EQ(c.resultat, CheckConnectedModule(m_Module, ident, nullptr));
        if (!c.boite) {
            EXPECT_TRUE(m_Notifier.calls.empty());
            continue;
        }
        const auto boite = UneBoite();
        // An empty text asks for a box without checking its words; UneBoite has already made sure
        // that there is exactly one.
        if (*c.boite) {
            EXPECT_EQ(T(c.boite), boite.text);
        }
        EXPECT_EQ(unsigned(c.octet == 29 ? platform::MB_ICONERROR : platform::MB_OK), boite.style);
    }
    // A module software of the 2.0 series passes whatever the versions.
    uint8_t ident[102];
    std::memcpy(ident, m_Ident, sizeof ident);
    // A 9 in byte 20 or 50 would be refused, as the rows on software and boot major show. The 2
    // and 0 in bytes 59 and 60 take precedence over both.
    ident[20] = 9;
    ident[50] = 9;
    ident[59] = 2;
    ident[60] = 0;
    EXPECT_EQ(1, CheckConnectedModule(m_Module, ident, nullptr));
    // Without a record and without a loader nothing can be compared.
    EXPECT_EQ(0, CheckConnectedModule(m_Module, nullptr, nullptr));
    EXPECT_TRUE(m_Notifier.calls.empty());
}

TEST_F(DllVersionChecksTest, connectedExtensions)
{
    // Nothing used, something connected in the second position: accepted.
    m_Ident[85] = 0x40;
    // Byte 85 belongs to a position the program does not use, so what is connected there is not
    // compared.
    EXPECT_EQ(1, CheckConnectedExtensions(m_Module, m_Ident));

    // Hardware major 2 and software major 3, in the first position. Byte 70 holds the connected
    // code there and is still 0, which reads as nothing connected.
    Extension(2, 0x21, 2, 3);
    // Used but not connected.
    EXPECT_EQ(0, CheckConnectedExtensions(m_Module, m_Ident));
    auto boite = UneBoite();
    EXPECT_EQ(T("L'extension XT1 utilisée dans le programme n'est pas connectée au module."), boite.text);
    EXPECT_EQ(unsigned(platform::MB_ICONWARNING), boite.style);
    // Another extension connected.
    m_Ident[70] = 0x22;
    EXPECT_EQ(0, CheckConnectedExtensions(m_Module, m_Ident));
    EXPECT_EQ(T("L'extension XT1 connectée au module est incompatible avec l'extension utilisée dans le programme."),
              UneBoite().text);
    // The right one: its software or hardware major must not be below the connected one's.
    m_Ident[70] = 0x21;
    struct Cas {
        uint8_t materiel, logiciel; // byte 84 and 83 of the record
        int resultat;
    };
    // The high half of a byte is the major and the low half the minor, so 0x31 is 3.1. Against
    // hardware 2 and software 3, a connected 5.0 with 3.0 passes because the software is not
    // behind, and 2.0 with 9.0 passes because the hardware is not. Hardware 3.1 with software 4.1
    // is ahead on both and is refused.
    for (const Cas c : {Cas{0x20, 0x30, 1}, Cas{0x50, 0x30, 1}, Cas{0x20, 0x90, 1}, Cas{0x31, 0x41, 0}}) {
        m_Ident[84] = c.materiel;
        m_Ident[83] = c.logiciel;
        EXPECT_EQ(c.resultat, CheckConnectedExtensions(m_Module, m_Ident)) << int(c.materiel) << " " << int(c.logiciel);
    }
    EXPECT_EQ(T("Le fichier catalogue ne contient pas les informations concernant l'extension COM "
                "(version hard 3.1 version logiciel 4.1).\nVeuillez mettre à jour votre fichier catalogue."),
              UneBoite().text);
}

TEST_F(DllVersionChecksTest, bootVersion)
{
    struct Cas {
        uint8_t majeur, mineur;
        int resultat;
    };
    for (const Cas c : {Cas{5, 4, 1}, Cas{5, 9, 1}, Cas{5, 3, 0}, Cas{4, 9, 0}}) {
        // The boot version sits in bytes 3 to 5. The module asks for 5.4: 5.9 passes and 5.3 fails
        // on the minor, while 4.9 fails on the major whatever its minor. The third number, 8,
        // appears in the message without deciding anything here.
        const uint8_t boot[6] = {0, 0, 0, c.majeur, c.mineur, 8};
        EXPECT_EQ(c.resultat, CheckBootVersion(boot, m_Module));
    }
    ASSERT_EQ(2u, m_Notifier.calls.size());
    EXPECT_EQ(T("Le fichier catalogue ne contient pas les informations concernant le module connecté "
                "(version boot 5.3.8).\nVeuillez mettre à jour votre fichier catalogue."),
              m_Notifier.calls[0].text);
    EXPECT_EQ(unsigned(platform::MB_ICONERROR), m_Notifier.calls[0].style);
}

TEST_F(DllVersionChecksTest, firmwareVersionAndTheFunctionsTheModuleKnows)
{
    SDescModule& d = m_Module.GetDesc();
    d.versionModeCDE[0] = 2;
    d.versionModeCDE[1] = 5;
    d.categPerf = 9;
    FakeModele modele;
    // Must equal the module's categPerf set above; with another key the fake would answer 4 to the
    // lookups instead of finding types.
    modele.categorie = 9;
    modele.types = {35, 38, 23};
    std::vector<std::string> lignes;
    std::string titre;
    int dialogues = 0;
    SetDialogueListe([&](const std::string& t, const std::string&, const std::vector<std::string>& l) {
        ++dialogues;
        titre = t;
        lignes = l;
    });
    const std::vector<FonctionProgramme> fonctions = {{35, "IN"}, {23, "NOT"}, {201, "ECHANTILLON"}, {38, "OUT"}};

    EXPECT_EQ(0, CheckFirmwareVersion(m_Module, fonctions, 3, 0, true, modele));
    EXPECT_EQ(T("Le programme que vous voulez écrire utilise une version plus ancienne du logiciel d'automate que "
                "celle du module.\nContacter le service client pour obtenir une nouvelle version de Quarnware 2."),
              UneBoite().text);
    // The module description holds 2.5 and the two numbers passed are the connected module's. A
    // different major is refused in both directions, 3.0 as well as 1.9, before functions are
    // looked at.
    EXPECT_EQ(0, CheckFirmwareVersion(m_Module, fonctions, 1, 9, true, modele));
    EXPECT_EQ(1u, m_Notifier.calls.size());
    m_Notifier.calls.clear();
    // The false flag silences the box but not the refusal.
    EXPECT_EQ(0, CheckFirmwareVersion(m_Module, fonctions, 1, 9, false, modele));
    EXPECT_TRUE(m_Notifier.calls.empty());
    // Same major, module minor not below: passes without asking.
    EXPECT_EQ(1, CheckFirmwareVersion(m_Module, fonctions, 2, 5, true, modele));
    // 201 is missing from the record, yet no list appears, so functions are looked up just when
    // the connected minor is too low.
    EXPECT_EQ(0, dialogues);
    // Module minor below: the functions its record does not list are shown.
    EXPECT_EQ(0, CheckFirmwareVersion(m_Module, fonctions, 2, 4, true, modele));
    EXPECT_EQ(1, dialogues);
    EXPECT_EQ(T("Fonctions non disponibles dans le module"), titre);
    // 35, 23 and 38 are in the record and 201 is not. The dialogue receives the function's name
    // from the program's list rather than its number.
    EXPECT_EQ(std::vector<std::string>{"ECHANTILLON"}, lignes);
    EXPECT_EQ(0, modele.appelsAvecReport) << "an absent function was looked up with reports on";
    // Reports were switched off for the lookups and have been put back to their earlier setting.
    EXPECT_TRUE(modele.report);
    // Every function known: passes silently.
    modele.types.push_back(201);
    EXPECT_EQ(1, CheckFirmwareVersion(m_Module, fonctions, 2, 4, true, modele));
    EXPECT_EQ(1, dialogues);
    EXPECT_TRUE(m_Notifier.calls.empty());
    // An entry of the record is enough, whatever software its version bytes
    // name.
    modele.versions[23] = {2, 5, 0};
    modele.versions[201] = {3, 0, 0};
    EXPECT_EQ(1, CheckFirmwareVersion(m_Module, fonctions, 2, 4, true, modele));
    EXPECT_EQ(1, dialogues);
}

TEST_F(DllVersionChecksTest, projectDevicesAgainstTheCatalogue)
{
    CDevCatalogue catalogue;
    auto* reference = new CDevQ2();
    Nom(reference->GetDesc().nom, sizeof reference->GetDesc().nom, "REF-0001");
    reference->GetDesc().versionLogiciel[0] = 3;
    reference->GetDesc().versionModeAB[0] = 7;
    catalogue.AddObjet(reference);
    auto* xt = new CDevExtension();
    Nom(xt->GetDesc().nom, sizeof xt->GetDesc().nom, "COM");
    xt->GetDesc().versionMaterielle[0] = 2;
    xt->GetDesc().versionLogicielle[0] = 3;
    catalogue.AddObjet(xt);
    // The global now points at a local object, which is why it is set back to null at the end of
    // the test.
    SetDevCatalogue(&catalogue);

    uint32_t flags = 99;
    // The module has software major 3 and mode 7, equal to the reference of the same name. The
    // flags start at 99, so the 0 shows that they are cleared even on success.
    EXPECT_EQ(1, CheckModuleInCatalogue(m_Module, flags));
    EXPECT_EQ(0u, flags);
    // Raising the mode from 7 to 8 puts the project ahead of the catalogue, although the software
    // major is still equal.
    m_Module.GetDesc().versionModeAB[0] = 8;
    EXPECT_EQ(0, CheckModuleInCatalogue(m_Module, flags));
    EXPECT_EQ(uint32_t(VERSION_MODULE_PLUS_RECENT), flags);
    CDevQ2 inconnu;
    // The name is what finds a catalogue entry: with no REF-9999 there, the module is reported as
    // absent rather than newer.
    Nom(inconnu.GetDesc().nom, sizeof inconnu.GetDesc().nom, "REF-9999");
    EXPECT_EQ(0, CheckModuleInCatalogue(inconnu, flags));
    EXPECT_EQ(uint32_t(VERSION_MODULE_ABSENT), flags);

    CDevExtension* projet = Extension(2, 0x21, 2, 3);
    EXPECT_EQ(1, CheckExtensionInCatalogue(*projet, flags));
    // Hardware 3 against 2 in the catalogue is enough to refuse, even with equal software. The
    // check against a connected extension is looser and passes when one of the two is not behind.
    projet->GetDesc().versionMaterielle[0] = 3;
    EXPECT_EQ(0, CheckExtensionInCatalogue(*projet, flags));
    EXPECT_EQ(uint32_t(VERSION_EXTENSION_PLUS_RECENTE), flags);
    Nom(projet->GetDesc().nom, sizeof projet->GetDesc().nom, "XX");
    EXPECT_EQ(0, CheckExtensionInCatalogue(*projet, flags));
    EXPECT_EQ(uint32_t(VERSION_EXTENSION_ABSENTE), flags);
    // The catalogue checks report through their result and flags alone; showing a message is left
    // to the caller, through ShowCatalogueMissing.
    EXPECT_TRUE(m_Notifier.calls.empty());

    // Without a record the device's own versions are shown, and its
    // designation when it has no label.
    m_Module.SetLibelle("");
    Nom(m_Module.GetDesc().designation, sizeof m_Module.GetDesc().designation, "Q2-SIMU");
    // 3.2 is the first and third number of the module's software 3.1.2, and 8.1 is its mode
    // version after the change to 8 above.
    ShowCatalogueMissing(m_Module, nullptr, 0, VERSION_GENRE_MODULE);
    EXPECT_EQ(T("Le fichier catalogue ne contient pas les informations concernant le module Q2-SIMU "
                "(version hard 3.2 version logiciel 8.1).\nVeuillez mettre à jour votre fichier catalogue."),
              UneBoite().text);
    SetDevCatalogue(nullptr);
}

} // namespace
