// The monitoring library against a stand-in loader: decoding rules, item
// states, parameter changes, the screen copy and the loader's results.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "abi/LiveWatch.h"

namespace {

// Drives the built library through its exported entry, with the fake loader in place of the real
// one. SetUp opens both and wires one block into the table; a test then fills `valeurs` or
// `ecranChargeur`, hands them over with Charger, attaches its items with Vivants or Params and
// runs a command with Appel. The fake copies what Charger gives it, so a later edit needs another
// Charger before it shows. Results are read from the test's own holders, from `ecran` and from the
// fake's records.
class LiveWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_lib = dlopen((std::string(QUARN_BIN_DIR) + "/livewatch.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        m_fake = dlopen(FAKE_PROGLOAD_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_lib, nullptr) << dlerror();
        ASSERT_NE(m_fake, nullptr) << dlerror();
        m_entree = reinterpret_cast<LiveWatchFn>(dlsym(m_lib, LIVEWATCH_NOM_ENTREE));
        ASSERT_NE(m_entree, nullptr);
        m_regler = reinterpret_cast<void (*)(int32_t, const SValeursCible*, const SEcranModule*)>(
            dlsym(m_fake, "FAKE_REGLER"));
        m_nbAppels = reinterpret_cast<int (*)()>(dlsym(m_fake, "FAKE_NB_APPELS"));
        m_commande = reinterpret_cast<int32_t (*)(int)>(dlsym(m_fake, "FAKE_COMMANDE"));
        m_modifs = reinterpret_cast<const SListeVariables* (*)()>(dlsym(m_fake, "FAKE_MODIFS"));
        // Also empties the fake's call log, so the counts start at zero.
        m_regler(0, valeurs.get(), nullptr);
        // The other slots stay null, so every walk over the blocks also passes empty ones.
        blocs[3] = &bloc;
    }
    // This runs even when an assertion stopped SetUp halfway, hence the null checks.
    void TearDown() override {
        if (m_fake)
            dlclose(m_fake);
        if (m_lib)
            dlclose(m_lib);
    }

    // A null handle here means the fake, so a test that wants a null loader has to call m_entree
    // directly.
    int32_t Appel(int32_t commande, void* hProgLoad = nullptr) {
        return m_entree(PROGLOAD_CIBLE_SIMU_FBD, commande, nullptr, blocs, &ecran, lues.get(), nullptr, nullptr,
                        argument, nullptr, nullptr, nullptr, hProgLoad ? hProgLoad : m_fake, nullptr);
    }
    // The loader will answer `resultat` and hand back the value table as set.
    void Charger(int32_t resultat = 0) { m_regler(resultat, valeurs.get(), &ecranChargeur); }

    // The items move into a member because the block keeps only a raw pointer to them. The holders
    // they point to belong to the test and must outlive the call.
    void Vivants(std::vector<SItemSupervise<SValeurSupervisee>> items) {
        m_vivants = std::move(items);
        bloc.nbVivants = static_cast<uint32_t>(m_vivants.size());
        bloc.vivants = m_vivants.data();
    }
    void Params(std::vector<SItemSupervise<SValeurSupervisee>> items,
                std::vector<SItemSupervise<SValeurParametre>> courts = {}) {
        m_params = std::move(items);
        m_courts = std::move(courts);
        bloc.nbParams = static_cast<uint32_t>(m_params.size());
        bloc.params = m_params.data();
        bloc.nbParamsCourts = static_cast<uint32_t>(m_courts.size());
        bloc.paramsCourts = m_courts.data();
    }

    void* m_lib = nullptr;
    void* m_fake = nullptr;
    LiveWatchFn m_entree = nullptr;
    void (*m_regler)(int32_t, const SValeursCible*, const SEcranModule*) = nullptr;
    int (*m_nbAppels)() = nullptr;
    int32_t (*m_commande)(int) = nullptr;
    const SListeVariables* (*m_modifs)() = nullptr;

    std::unique_ptr<SValeursCible> valeurs = std::make_unique<SValeursCible>(); // what the loader gives
    // Passed to the library as its table; it is cleared and refilled on each read, so tests set
    // `valeurs` instead.
    std::unique_ptr<SValeursCible> lues = std::make_unique<SValeursCible>();    // the caller's table
    SEcranModule ecranChargeur{};
    SEcranSupervision ecran{};
    uint8_t argument[15] = {};
    SBlocSupervise bloc;
    SBlocSupervise* blocs[LIVEWATCH_NB_BLOCS] = {};
    std::vector<SItemSupervise<SValeurSupervisee>> m_vivants, m_params;
    std::vector<SItemSupervise<SValeurParametre>> m_courts;
};

TEST_F(LiveWatchTest, versionNothingAndUnknownCommandsCallNoLoader) {
    SDllVersion v{};
    EXPECT_EQ(m_entree(1, 0, &v, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr),
              0);
    EXPECT_EQ(v.composant, 43);
    EXPECT_EQ(v.majeur, 1);
    EXPECT_EQ(v.mineur, 2);
    EXPECT_EQ(Appel(1), LIVEWATCH_OK);
    // Commands 1 and 6 are the ends of the accepted range, so 7 and -1 fall just outside it.
    EXPECT_EQ(Appel(7), LIVEWATCH_CMD_INCONNUE);
    EXPECT_EQ(Appel(-1), LIVEWATCH_CMD_INCONNUE);
    EXPECT_EQ(m_nbAppels(), 0);
}

TEST_F(LiveWatchTest, aLoaderWithoutItsEntryIsReportedNotCalled) {
    // The monitoring library itself has no PROGLOAD export.
    for (int32_t c : {2, 3, 4, 5, 6})
        EXPECT_EQ(Appel(c, m_lib), LIVEWATCH_ERR_BIBLIOTHEQUE) << c;
    EXPECT_EQ(m_entree(1, 4, nullptr, blocs, &ecran, lues.get(), nullptr, nullptr, argument, nullptr, nullptr,
                       nullptr, nullptr, nullptr),
              LIVEWATCH_ERR_BIBLIOTHEQUE);
}

// No items are attached, so the decoding passes have nothing to fail on and the code seen comes
// from the loader alone.
TEST_F(LiveWatchTest, loaderResultsMapToOwnCodes) {
    struct Cas {
        int32_t chargeur;
        int32_t attendu;
    };
    const Cas cas[] = {{0, 0}, {10, 1}, {11, 3}, {12, 3}, {15, 3}};
    for (const Cas& c : cas) {
        Charger(c.chargeur);
        for (int32_t commande : {2, 3, 4, 5, 6})
            EXPECT_EQ(Appel(commande), c.attendu) << c.chargeur << "/" << commande;
    }
    // Each Charger restarts the log, so entries 0 to 4 belong to the last row and show how
    // commands 2 to 6 are translated for the loader.
    EXPECT_EQ(m_commande(0), PROGLOAD_CMD_ECRIRE_PARAMETRES);
    EXPECT_EQ(m_commande(1), PROGLOAD_CMD_LIRE_PARAMETRES);
    EXPECT_EQ(m_commande(2), PROGLOAD_CMD_SCRUTATION);
    EXPECT_EQ(m_commande(3), PROGLOAD_CMD_SCRUTATION_SANS_PARAM);
    EXPECT_EQ(m_commande(4), PROGLOAD_CMD_ECRAN);
}

// Each row gives an item's type, address, held value and state, then the value and state expected
// after one pass. The loader holds 1 at bit 4 and 0xFFFE at word 10. In the fourth row the held 0
// stays although the loader says 1, because a new item only changes state.
TEST_F(LiveWatchTest, liveItemStatesFollowTheValues) {
    valeurs->bits[4] = 1;
    valeurs->bitsValides[4] = 1;
    valeurs->mots[10] = 0xFFFE;
    valeurs->motsValides[10] = 1;
    Charger();
    struct Cas {
        uint32_t type;
        uint16_t adresse;
        uint32_t ancien;
        uint32_t etat;
        uint32_t valeurAttendue;
        uint32_t etatAttendu;
    };
    const Cas cas[] = {
        {2, 4, 0, ETAT_ITEM_CHANGE, 1, ETAT_ITEM_CHANGE},
        {2, 4, 1, ETAT_ITEM_CHANGE, 1, ETAT_ITEM_INCHANGE},
        {3, 4, 0, ETAT_ITEM_INCHANGE, 1, ETAT_ITEM_CHANGE},
        {2, 4, 0, ETAT_ITEM_NOUVEAU, 0, ETAT_ITEM_INCHANGE},
        {2, 4, 0, ETAT_ITEM_CHANGE_PREMIER, 1, ETAT_ITEM_CHANGE_PREMIER},
        {2, 4, 1, ETAT_ITEM_INCHANGE_PREMIER, 1, ETAT_ITEM_INCHANGE_PREMIER},
        {5, 10, 0xFFFFFFFE, ETAT_ITEM_INCHANGE, 0xFFFFFFFE, ETAT_ITEM_INCHANGE}, // low halves equal
        {9, 10, 0xFFFFFFFE, ETAT_ITEM_INCHANGE, 0xFFFE, ETAT_ITEM_CHANGE},
    };
    for (const Cas& c : cas) {
        // A fresh holder per row keeps one case from feeding the next.
        SValeurSupervisee h{c.adresse, 0, c.ancien, c.etat};
        Vivants({{c.type, &h}});
        ASSERT_EQ(Appel(LIVEWATCH_CMD_SCRUTATION_VIVANTS), LIVEWATCH_OK);
        EXPECT_EQ(h.valeur, c.valeurAttendue) << c.type << "/" << c.etat;
        EXPECT_EQ(h.etat, c.etatAttendu) << c.type << "/" << c.etat;
    }
}

// The faulty item sits between two good ones that read the same bit. The first must receive 1; the
// last could be read just as well but must keep 0, as the failure came before it.
TEST_F(LiveWatchTest, aFailureStopsStoringForTheRestOfThePass) {
    valeurs->bits[4] = 1;
    valeurs->bitsValides[4] = 1;
    Charger();
    struct Cas {
        uint32_t type;
        uint16_t adresse;
    };
    // In order: an unknown type on a valid address, a bit without its valid flag, a word without
    // its valid flag, and another unknown type.
    const Cas echecs[] = {{4, 4}, {2, 5}, {5, 0}, {1, 4}};
    for (const Cas& c : echecs) {
        SValeurSupervisee premier{4, 0, 0, ETAT_ITEM_CHANGE};
        SValeurSupervisee fautif{c.adresse, 0, 0, ETAT_ITEM_CHANGE};
        SValeurSupervisee dernier{4, 0, 0, ETAT_ITEM_CHANGE};
        Vivants({{2, &premier}, {c.type, &fautif}, {2, &dernier}});
        EXPECT_EQ(Appel(LIVEWATCH_CMD_SCRUTATION_VIVANTS), LIVEWATCH_ERR_DECODAGE) << c.type;
        EXPECT_EQ(premier.valeur, 1u);
        EXPECT_EQ(fautif.etat, ETAT_ITEM_INCHANGE);
        EXPECT_EQ(dernier.valeur, 0u) << c.type;
        EXPECT_EQ(dernier.etat, ETAT_ITEM_INCHANGE);
    }
}

TEST_F(LiveWatchTest, parameterReadsAndPasses) {
    valeurs->params[20] = 0x1234;
    valeurs->paramsValides[20] = 1;
    valeurs->params[30] = 7;
    valeurs->paramsValides[30] = 1;
    Charger();
    // The held value already equals the loader's, so the plain read below must mark it as changed
    // without comparing, and the later pass must call it unchanged.
    SValeurSupervisee p{20, 0, 0x1234, ETAT_ITEM_INCHANGE};
    // The two holder types order their fields differently: this one starts with the value and
    // state and has the address third, while the one above starts with the address.
    SValeurParametre c{0, ETAT_ITEM_INCHANGE, 30, 0};
    Params({{5, &p}}, {{7, &c}});
    // A read stores every value as changed.
    ASSERT_EQ(Appel(LIVEWATCH_CMD_LIRE_PARAMETRES), LIVEWATCH_OK);
    EXPECT_EQ(p.etat, ETAT_ITEM_CHANGE);
    EXPECT_EQ(c.valeur, 7u);
    EXPECT_EQ(c.etat, ETAT_ITEM_CHANGE);
    // A pass compares.
    valeurs->params[30] = 8;
    Charger();
    ASSERT_EQ(Appel(LIVEWATCH_CMD_SCRUTATION), LIVEWATCH_OK);
    EXPECT_EQ(p.etat, ETAT_ITEM_INCHANGE);
    EXPECT_EQ(c.valeur, 8u);
    EXPECT_EQ(c.etat, ETAT_ITEM_CHANGE);
    // A parameter missing from the table.
    valeurs->paramsValides[30] = 0;
    Charger();
    // Put back by hand, since the pass before left it as changed; otherwise the check below could
    // not show that a failed read leaves the state alone.
    c.etat = ETAT_ITEM_INCHANGE;
    EXPECT_EQ(Appel(LIVEWATCH_CMD_LIRE_PARAMETRES), LIVEWATCH_ERR_DECODAGE);
    EXPECT_EQ(c.etat, ETAT_ITEM_INCHANGE);
    EXPECT_EQ(c.valeur, 8u);
}

// Of three parameters only the two marked as changed may be sent, those of the first list ahead of
// the short ones. The item at address 22 must leave no gap, so address 40 lands in entry 1.
TEST_F(LiveWatchTest, changedParametersAreSentAsAChangeList) {
    SValeurSupervisee p{20, 0, 0x55, ETAT_ITEM_CHANGE};
    SValeurSupervisee q{22, 0, 0x66, ETAT_ITEM_INCHANGE};
    SValeurParametre c{9, ETAT_ITEM_CHANGE, 40, 0};
    Params({{5, &p}, {5, &q}}, {{7, &c}});
    Charger();
    ASSERT_EQ(Appel(LIVEWATCH_CMD_ENVOYER_PARAMETRES), LIVEWATCH_OK);
    // This is the fake's own copy; the library's list is gone by now.
    const SListeVariables& l = *m_modifs();
    ASSERT_EQ(l.nombre, 2);
    EXPECT_EQ(l.entrees[0].type, 5u);
    EXPECT_EQ(l.entrees[0].adresse, 20);
    EXPECT_EQ(l.entrees[0].valeur, 0x55u);
    EXPECT_EQ(l.entrees[1].adresse, 40);
    EXPECT_EQ(l.entrees[1].valeur, 9u);
}

// Three copies in a row: the first differs from the zeroed screen and gives 3, the second finds
// nothing new and gives 4, and the third differs in a single field, which is enough for 3 again.
TEST_F(LiveWatchTest, screenCopySetsTheChangeFlag) {
    std::memset(ecranChargeur.texte, 'A', 72);
    ecranChargeur.icones = 1u << 25;
    Charger();
    ASSERT_EQ(Appel(LIVEWATCH_CMD_ECRAN), LIVEWATCH_OK);
    EXPECT_EQ(ecran.change, 3u);
    // The last of the 72 cells, to show that the copy reaches the end of the text.
    EXPECT_EQ(ecran.ecran.texte[71], 'A');
    EXPECT_EQ(ecran.ecran.icones, 1u << 25);
    ASSERT_EQ(Appel(LIVEWATCH_CMD_ECRAN), LIVEWATCH_OK);
    EXPECT_EQ(ecran.change, 4u);
    ecranChargeur.clignotement = 18;
    Charger();
    ASSERT_EQ(Appel(LIVEWATCH_CMD_ECRAN), LIVEWATCH_OK);
    EXPECT_EQ(ecran.change, 3u);
    EXPECT_EQ(ecran.ecran.clignotement, 18);
}

} // namespace
