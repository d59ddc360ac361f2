#pragma once
// Loads the decompiler, the compiler and the logic model as the program does,
// counts every block that the decompiler obtains and releases, and compares
// decompiled models with the models they were compiled from.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "LiberationModele.h"
#include "ModelBuilder.h"
#include "abi/LogicDefs.h"
#include "abi/ProgBuild.h"
#include "abi/ProgParse.h"

namespace progparse_test {

using modelbuilder::ModelBuilder;

// The caller's heap as the decompiler sees it through its two callbacks.
// Blocks are filled with garbage so that a field left unset shows.
struct Tas {
    static inline std::set<void*> vivants;
    static inline size_t allocations = 0;
    static inline size_t liberations = 0;
    static inline size_t liberationsInvalides = 0; // double or foreign releases
    static inline size_t echecA = 0;                // the n-th allocation answers null (0: never)

    static void Reinitialiser(size_t echec = 0) {
        for (void* p : vivants)
            std::free(p);
        vivants.clear();
        allocations = liberations = liberationsInvalides = 0;
        echecA = echec;
    }
    static void* Allouer(size_t taille) {
        if (echecA != 0 && allocations + 1 == echecA) {
            ++allocations;
            return nullptr;
        }
        void* p = std::malloc(taille);
        std::memset(p, 0xA5, taille);
        vivants.insert(p);
        ++allocations;
        return p;
    }
    static void Liberer(void* p) {
        ++liberations;
        if (vivants.erase(p) == 0) {
            ++liberationsInvalides;
            return;
        }
        std::free(p);
    }
};

// The workshop's release of a decompiled model: every label and link record
// of every entry, then the block, each through the release callback.
inline void LibererModele(SModeleProgramme& modele) { LibererModeleAvec(modele, &Tas::Liberer); }

// Pointers of a decompiled block that lie beyond its counts; a release that
// walks the counts would leak them.
inline int PointeursHorsComptes(const SFctCompil& bloc) {
    int n = 0;
    auto compter = [&](const SEntreeCompil* entrees, int debut, int fin) {
        for (int i = debut; i < fin; ++i)
            n += (entrees[i].label != nullptr) + (entrees[i].lien != nullptr);
    };
    compter(bloc.entrees, bloc.nbEntrees, COMPIL_NB_ENTREES);
    compter(bloc.sorties, bloc.nbSorties, COMPIL_NB_SORTIES);
    compter(bloc.operandes, bloc.nbOperandes, COMPIL_NB_OPERANDES);
    compter(bloc.params, bloc.nbParams, COMPIL_NB_PARAMS);
    return n;
}

inline void* Ouvrir(const std::string& nom) {
    const std::string chemin = std::string(QUARN_BIN_DIR) + "/" + nom;
    return dlopen(chemin.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// The three libraries, loaded once for the whole test program, with a module
// description under code 0 so that compilations need no resource check.
struct Bibliotheques {
    void* logicdefs = nullptr;
    void* progbuild = nullptr;
    void* progparse = nullptr;
    LogicDefsModeleLogiqueFn definitions = nullptr;
    ProgBuildFn compiler = nullptr;
    ProgParseFn decompiler = nullptr;

    static Bibliotheques& Get() {
        static Bibliotheques b;
        return b;
    }

    std::unique_ptr<SDefFonction> Definition(uint16_t id) const {
        auto def = std::make_unique<SDefFonction>();
        if (definitions(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &id, def.get()) != LOGICDEFS_OK)
            return nullptr;
        return def;
    }

private:
    Bibliotheques() {
        logicdefs = Ouvrir("logicdefs.so");
        progbuild = Ouvrir("progbuild.so");
        progparse = Ouvrir("progparse.so");
        if (!logicdefs || !progbuild || !progparse)
            return;
        definitions = reinterpret_cast<LogicDefsModeleLogiqueFn>(dlsym(logicdefs, LOGICDEFS_NOM_MODELE_LOGIQUE));
        compiler = reinterpret_cast<ProgBuildFn>(dlsym(progbuild, PROGBUILD_NOM_ENTREE));
        decompiler = reinterpret_cast<ProgParseFn>(dlsym(progparse, PROGPARSE_NOM_ENTREE));
        auto q2 = reinterpret_cast<LogicDefsModeleQ2Fn>(dlsym(logicdefs, LOGICDEFS_NOM_MODELE_Q2));
        auto module = std::make_unique<SDescModule>();
        std::memset(module.get(), 0, sizeof *module);
        module->code = 0;
        module->parametres = {8192, 1};
        module->viBit = {4096, 1};
        module->viByte = {4096, 1};
        module->sortiesBit = {4096, 1};
        module->sortiesByte = {4096, 1};
        module->programmeByte = 60000;
        module->programmeInitByte = 60000;
        module->tailleFlash = 256;
        const uint8_t code = 0;
        if (q2 != nullptr)
            q2(LOGICDEFS_CMD_AJOUT_MODULE, nullptr, &code, module.get());
    }
};

// The characters in which ladder element numbers are written.
struct TableCaracteres {
    uint32_t mots[29] = {};
    TableCaracteres() {
        const char* caracteres = "123456789ABCDEFGHJKLNPQRSTUV";
        mots[0] = 28;
        for (int i = 0; i < 28; ++i)
            mots[1 + i] = uint8_t(caracteres[i]);
    }
    // Position of a character, the element part of a ladder block number.
    uint16_t Position(char c) const {
        for (int i = 0; i < 28; ++i)
            if (mots[1 + i] == uint8_t(c))
                return uint16_t(i);
        return 0xFF;
    }
};

class DecompilerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(lib.decompiler, nullptr) << "progparse.so: " << dlerror();
        ASSERT_NE(lib.compiler, nullptr);
        ASSERT_NE(lib.definitions, nullptr);
        Tas::Reinitialiser();
        image = std::make_unique<SImageProgramme>();
        std::memset(image.get(), 0, sizeof *image);
        modele = std::make_unique<SModeleProgramme>();
    }
    void TearDown() override {
        LibererModele(*modele);
        EXPECT_EQ(Tas::liberationsInvalides, 0u);
        EXPECT_TRUE(Tas::vivants.empty()) << Tas::vivants.size() << " blocks never released";
        Tas::Reinitialiser();
    }

    // Built-in definition; the test fails when the catalogue lacks it.
    std::unique_ptr<SDefFonction> Def(uint16_t id) {
        auto def = lib.Definition(id);
        EXPECT_NE(def, nullptr) << "no definition for type " << id;
        return def;
    }

    int32_t Compiler(ModelBuilder& mb, int32_t commande = PROGBUILD_CMD_FBD) {
        const uint16_t module = 0;
        return lib.compiler(commande, nullptr, &mb.Model(), &module, nullptr, nullptr, 0, image.get(), &rapport,
                            caracteres.mots, lib.logicdefs);
    }

    int32_t Decompiler(void* logicdefs = nullptr) {
        detail = 0xBEEF;
        return lib.decompiler(PROGPARSE_CMD_DECOMPILER, nullptr, modele.get(), image.get(),
                              logicdefs ? logicdefs : lib.logicdefs, &detail, &Tas::Allouer, &Tas::Liberer);
    }

    // The decompiled block bearing a number.
    SFctCompil* Bloc(uint16_t numero) const {
        for (SFctCompil* b : modele->fonctions)
            if (b && b->numero == numero)
                return b;
        return nullptr;
    }

    int NbBlocs() const {
        int n = 0;
        for (SFctCompil* b : modele->fonctions)
            n += b != nullptr;
        return n;
    }

    Bibliotheques& lib = Bibliotheques::Get();
    TableCaracteres caracteres;
    std::unique_ptr<SImageProgramme> image;
    std::unique_ptr<SModeleProgramme> modele;
    SRapportRessources rapport{};
    uint16_t detail = 0;
};

// Where a link record sits: block number, pin group (0 input, 1 output,
// 2 operand) and index.
using Place = std::tuple<uint16_t, int, int>;

inline std::map<const void*, Place> Places(const SModeleProgramme& m) {
    std::map<const void*, Place> places;
    for (const SFctCompil* b : m.fonctions) {
        if (b == nullptr)
            continue;
        for (int i = 0; i < b->nbEntrees; ++i)
            places[b->entrees[i].lien] = {b->numero, 0, i};
        for (int i = 0; i < b->nbSorties; ++i)
            places[b->sorties[i].lien] = {b->numero, 1, i};
        for (int i = 0; i < b->nbOperandes; ++i)
            places[b->operandes[i].lien] = {b->numero, 2, i};
    }
    return places;
}

// What survives a compilation, in a form that two models can be compared by:
// per block number its type and counts, the feeder of each input, the inputs
// each output and operand feeds, and the code and value of every operand and
// parameter. Identifiers, ranks and marks are the compiler's own.
struct Resume {
    struct Bloc {
        uint16_t type = 0;
        int nbEntrees = 0, nbSorties = 0, nbOperandes = 0, nbParams = 0;
        uint8_t codeGenA = 0, codeGenB = 0, blocSortie = 0;
        std::vector<uint32_t> codesEntrees, codesSorties;
        std::vector<Place> sources;                 // feeder of each input, {0, -1, -1} when none
        std::vector<std::set<Place>> liensSorties, liensOperandes;
        std::vector<std::pair<uint32_t, uint32_t>> operandes, params; // code and value
        bool operator==(const Bloc&) const = default;
    };
    std::map<uint16_t, Bloc> blocs;
    bool operator==(const Resume&) const = default;
};

inline Resume Resumer(const SModeleProgramme& m) {
    const auto places = Places(m);
    auto place = [&](const void* lien) {
        auto it = places.find(lien);
        return it == places.end() ? Place{0, -9, -9} : it->second;
    };
    Resume r;
    for (const SFctCompil* b : m.fonctions) {
        if (b == nullptr)
            continue;
        Resume::Bloc& s = r.blocs[b->numero];
        s.type = b->typeId;
        s.nbEntrees = b->nbEntrees;
        s.nbSorties = b->nbSorties;
        s.nbOperandes = b->nbOperandes;
        s.nbParams = b->nbParams;
        s.codeGenA = b->codeGenA;
        s.codeGenB = b->codeGenB;
        s.blocSortie = b->blocSortie;
        for (int i = 0; i < b->nbEntrees; ++i) {
            const auto* lien = static_cast<const SLienEntree*>(b->entrees[i].lien);
            s.codesEntrees.push_back(b->entrees[i].typeDonnee);
            s.sources.push_back(lien->sortie     ? place(lien->sortie)
                                : lien->operande ? place(lien->operande)
                                                 : Place{0, -1, -1});
        }
        for (int i = 0; i < b->nbSorties; ++i) {
            const auto* lien = static_cast<const SLienSortie*>(b->sorties[i].lien);
            s.codesSorties.push_back(b->sorties[i].typeDonnee);
            std::set<Place> cibles;
            for (int k = 0; k < lien->nbLiens; ++k)
                cibles.insert(place(lien->liens[k]));
            s.liensSorties.push_back(cibles);
        }
        for (int i = 0; i < b->nbOperandes; ++i) {
            const auto* lien = static_cast<const SLienOperande*>(b->operandes[i].lien);
            std::set<Place> cibles;
            for (int k = 0; k < lien->nbLiens; ++k)
                cibles.insert(place(lien->liens[k]));
            s.liensOperandes.push_back(cibles);
            s.operandes.push_back({b->operandes[i].typeDonnee, lien->valeur});
        }
        for (int i = 0; i < b->nbParams; ++i)
            s.params.push_back({b->params[i].typeDonnee, static_cast<const SLienParam*>(b->params[i].lien)->valeur});
    }
    return r;
}

inline std::ostream& operator<<(std::ostream& os, const Resume& r) {
    for (const auto& [numero, b] : r.blocs) {
        os << "\n  block " << numero << " type " << b.type << " in/out/op/par " << b.nbEntrees << "/"
           << b.nbSorties << "/" << b.nbOperandes << "/" << b.nbParams << " sources:";
        for (const Place& p : b.sources)
            os << " (" << std::get<0>(p) << "," << std::get<1>(p) << "," << std::get<2>(p) << ")";
        os << " params:";
        for (const auto& [code, valeur] : b.params)
            os << " " << code << ":" << valeur;
        os << " operands:";
        for (const auto& [code, valeur] : b.operandes)
            os << " " << code << ":" << valeur;
    }
    return os;
}

} // namespace progparse_test
