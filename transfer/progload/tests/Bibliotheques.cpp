/*
 * Loads the shared libraries for a test and wraps calls to the loader. The constructor opens the
 * libraries, looks up their entry points and fills a made-up module description; Args then puts
 * these handles into a call, which Commande and Passe complete and send through Appeler. The
 * destructor unloads everything so that the next set starts fresh.
 */
#include "Bibliotheques.h"

#include <gtest/gtest.h>

namespace progload::test {

namespace {

void* OuvrirSiPresent(const char* nom) {
    const std::string chemin = std::string(QUARN_BIN_DIR) + "/" + nom;
    // Each set of libraries starts from fresh state: one that the last set
    // could not unload would hand its variables and tables on.
    if (void* reste = dlopen(chemin.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        // A successful probe adds a reference of its own, which is given back here.
        dlclose(reste);
        ADD_FAILURE() << chemin << " is still loaded: its state would not be fresh";
    }
    return dlopen(chemin.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* Ouvrir(const char* nom) {
    void* h = OuvrirSiPresent(nom);
    // A failed expectation does not stop the test, so null can be returned and the constructor
    // tests progload before using it.
    EXPECT_NE(h, nullptr) << QUARN_BIN_DIR << "/" << nom << ": " << dlerror();
    return h;
}

} // namespace

Bibliotheques::Bibliotheques() : m_desc(std::make_unique<SDescModule>()) {
    sharedvars = Ouvrir("sharedvars.so");
    logicdefs = Ouvrir("logicdefs.so");
    blockplay = Ouvrir("blockplay.so");
    progload = Ouvrir("progload.so");
    // These two libraries may be absent without a failure, so their handles and the entry bound
    // from livewatch can stay null.
    livewatch = OuvrirSiPresent("livewatch.so");
    progbuild = OuvrirSiPresent("progbuild.so");
    if (progload != nullptr) {
        entree = reinterpret_cast<ProgLoadFn>(dlsym(progload, PROGLOAD_NOM_ENTREE));
        entreeArretable = reinterpret_cast<ProgLoadArretableFn>(dlsym(progload, PROGLOAD_NOM_ENTREE_ARRETABLE));
    }
    if (livewatch != nullptr)
        surveillance = reinterpret_cast<LiveWatchFn>(dlsym(livewatch, LIVEWATCH_NOM_ENTREE));
    std::memset(m_desc.get(), 0, sizeof(SDescModule));
    // The text holds zeros inside, so it is copied by length: 7 letters, 3 zeros, 2 letters and
    // the closing zero make 13.
    std::memcpy(m_desc->designation, "Q2-SIMU\0\0\0AB", 13);
    m_desc->code = 0x84;
    std::memcpy(m_desc->nom, "REF-0001", 8);
    m_desc->nbGroupesEntrees = 2;
    m_desc->nbGroupesSorties = 1;
}

Bibliotheques::~Bibliotheques() {
    // The libraries are closed in the reverse of their opening order.
    for (void* h : {progbuild, livewatch, progload, blockplay, logicdefs, sharedvars})
        if (h != nullptr)
            dlclose(h);
}

uint16_t Bibliotheques::U16(const char* nom, uint32_t off) const {
    uint16_t v;
    // The offset may be odd, so the value is copied out rather than read through a cast pointer.
    std::memcpy(&v, Var(nom) + off, 2);
    return v;
}

uint32_t Bibliotheques::U32(const char* nom, uint32_t off) const {
    uint32_t v;
    std::memcpy(&v, Var(nom) + off, 4);
    return v;
}

SArgsChargeur Bibliotheques::Args(int32_t commande, int32_t cible) const {
    // The ladder simulator and serial link handles are not set here: a test for those targets must
    // add its own.
    SArgsChargeur a;
    a.cible = cible;
    a.commande = commande;
    a.descModule = m_desc.get();
    a.hLogicDefs = logicdefs;
    a.hBlockPlay = blockplay;
    return a;
}

int32_t Bibliotheques::Commande(int32_t commande, uint8_t* argument) const {
    SArgsChargeur a = Args(commande);
    a.argument = argument;
    return Appeler(a);
}

uint8_t Bibliotheques::Passe(SValeursCible* valeurs, uint8_t entrees) const {
    // Byte 0 carries the inputs in and the answer out; the other 14 bytes start at zero.
    uint8_t arg[15] = {entrees};
    SArgsChargeur a = Args(PROGLOAD_CMD_SCRUTATION);
    a.argument = arg;
    a.valeurs = valeurs;
    EXPECT_EQ(Appeler(a), PROGLOAD_OK);
    return arg[0];
}

} // namespace progload::test
