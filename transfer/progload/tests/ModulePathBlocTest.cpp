// The shapes of the requests a block read or write is cut into, the rows of
// the parameter pages, the whole-block attempts and the port's handling.
#include <cstring>
#include <numeric>

#include "LienModule.h"
#include "ModulePathFixture.h"

namespace progload::test {
namespace {

using testsupport::Fault;

// A request as the module saw it: 'R' or 'W', address, count.
struct SRequete {
    char sens;
    uint32_t adresse;
    uint32_t n;
    bool operator==(const SRequete&) const = default;
};

void PrintTo(const SRequete& r, std::ostream* os) {
    *os << r.sens << std::hex << "0x" << r.adresse << std::dec << "/" << r.n;
}

class ModulePathBlocTest : public ModulePathTest {
protected:
    void SetUp() override {
        ASSERT_NE(serie, nullptr);
        TenirPort(true);
        for (uint32_t a = 0x2A00; a < 0x2C00; ++a)
            Module().SetByte(a, uint8_t(a));
    }

    LienModule Lien() {
        LienModule lien(serie, reinterpret_cast<uint8_t*>(&liaison), &NoterProgression);
        lien.SetNombreParametres(kParametres);
        return lien;
    }

    std::vector<SRequete> Requetes() {
        std::vector<SRequete> v;
        for (const auto& r : Module().Requests())
            v.push_back({r.function == 3 ? 'R' : 'W', r.address, r.count});
        return v;
    }

    static std::vector<uint8_t> Donnees(size_t n, uint8_t depart) {
        std::vector<uint8_t> d(n);
        std::iota(d.begin(), d.end(), depart);
        return d;
    }
};

struct SCasLecture {
    uint32_t adresse;
    uint32_t n;
    int resultat;
    std::vector<SRequete> requetes;
};

TEST_F(ModulePathBlocTest, readsAreCutIntoRequestsTheModuleTakes) {
    const SCasLecture cas[] = {
        {0x1440, 100, PROGLOAD_OK, {{'R', 0x1440, 64}, {'R', 0x1480, 36}}},
        {0x1450, 100, PROGLOAD_ERR_DONNEES, {{'R', 0x1450, 64}}},
        {0x1400, 128, PROGLOAD_OK, {{'R', 0x1400, 64}, {'R', 0x1440, 64}}},
        {0x7000, 300, PROGLOAD_ERR_DONNEES, {}},
        {0x7000, 200, PROGLOAD_OK, {{'R', 0x7000, 200}}},
        {0x6F00, 78, PROGLOAD_OK, {{'R', 0x6F00, 78}}},
        {0x6600, 102, PROGLOAD_OK, {{'R', 0x6600, 64}, {'R', 0x6640, 38}}},
    };
    for (const SCasLecture& c : cas) {
        Module().ClearRequests();
        std::vector<uint8_t> lu(c.n + 8, 0xEE);
        EXPECT_EQ(Lien().LireBloc(c.adresse, c.n, lu.data()), c.resultat) << std::hex << c.adresse;
        EXPECT_EQ(Requetes(), c.requetes) << std::hex << c.adresse;
        // Never a byte past what was asked.
        EXPECT_EQ(std::vector<uint8_t>(lu.end() - 8, lu.end()), std::vector<uint8_t>(8, 0xEE));
    }
    std::vector<uint8_t> lu(100);
    Module().SetMemory(0x1440, Donnees(100, 7));
    ASSERT_EQ(Lien().LireBloc(0x1440, 100, lu.data()), PROGLOAD_OK);
    EXPECT_EQ(lu, Donnees(100, 7));
}

// A live image of 256 bytes or more is read whole in parts the module takes:
// the longest single request from 0x7000, then whole requests on from there.
TEST_F(ModulePathBlocTest, aLongLiveImageIsReadWholeInParts) {
    struct SCas {
        uint32_t n;
        std::vector<SRequete> requetes;
    };
    const SCas cas[] = {
        {255, {{'R', 0x7000, 255}}},
        {256, {{'R', 0x7000, 192}, {'R', 0x70C0, 64}}},
        {320, {{'R', 0x7000, 192}, {'R', 0x70C0, 64}, {'R', 0x7100, 64}}},
        {400, {{'R', 0x7000, 192}, {'R', 0x70C0, 64}, {'R', 0x7100, 64}, {'R', 0x7140, 64}, {'R', 0x7180, 16}}},
    };
    Module().SetMemory(0x7000, Donnees(0x200, 3));
    for (const SCas& c : cas) {
        Module().ClearRequests();
        std::vector<uint8_t> lu(c.n + 8, 0xEE);
        ASSERT_EQ(Lien().LireImageVivante(c.n, lu.data()), PROGLOAD_OK) << c.n;
        EXPECT_EQ(Requetes(), c.requetes) << c.n;
        auto attendu = Donnees(c.n, 3);
        attendu.resize(c.n + 8, 0xEE);
        EXPECT_EQ(lu, attendu) << c.n;
    }
    // A part that fails after its three attempts fails the whole read.
    Module().PushFaultAfter(2, Fault::BadLrc, 3);
    std::vector<uint8_t> lu(320);
    EXPECT_EQ(Lien().LireImageVivante(320, lu.data()), PROGLOAD_ERR_LIAISON);
}

struct SCasEcriture {
    uint32_t adresse;
    uint32_t n;
    std::vector<SRequete> requetes;
};

TEST_F(ModulePathBlocTest, parameterPagesAreWrittenByWholeRows) {
    const SRequete debutRangees{'W', 0x6C00, 2};  // {8, 0}, then {9, 0} at the end
    const SCasEcriture cas[] = {
        {0x2A10, 10, {{'R', 0x2A00, 128}, {'W', 0x2A00, 128}}},
        {0x2A7C, 10,
         {debutRangees, {'R', 0x2A00, 128}, {'W', 0x2A00, 128}, {'R', 0x2A80, 128}, {'W', 0x2A80, 128}, debutRangees}},
        {0x2A7C, 132,
         {debutRangees, {'R', 0x2A00, 128}, {'W', 0x2A00, 128}, {'W', 0x2A80, 128}, {'R', 0x2B00, 128},
          {'W', 0x2B00, 128}, debutRangees}},
        {0x1400, 150, {{'W', 0x1400, 64}, {'W', 0x1440, 64}, {'W', 0x1480, 22}}},
        {0x6E00, 128, {{'W', 0x6E00, 64}, {'W', 0x6E40, 64}}},
    };
    std::vector<std::pair<uint8_t, uint8_t>> mots;
    for (const SCasEcriture& c : cas) {
        for (uint32_t a = 0x2A00; a < 0x2C00; ++a)
            Module().SetByte(a, uint8_t(a));
        const auto avant = Module().Memory(c.adresse - 0x100, c.n + 0x200);
        Module().ClearRequests();
        const auto donnees = Donnees(c.n, 0x80);
        ASSERT_EQ(Lien().EcrireBloc(c.adresse, c.n, donnees.data()), PROGLOAD_OK) << std::hex << c.adresse;
        EXPECT_EQ(Requetes(), c.requetes) << std::hex << c.adresse << " " << std::dec << c.n;
        // The data and nothing else changed.
        auto attendu = avant;
        std::copy(donnees.begin(), donnees.end(), attendu.begin() + 0x100);
        EXPECT_EQ(Module().Memory(c.adresse - 0x100, c.n + 0x200), attendu) << std::hex << c.adresse;
        const auto lus = Module().CommandWords();
        mots.insert(mots.end(), lus.begin(), lus.end());
    }
    EXPECT_EQ(mots, (std::vector<std::pair<uint8_t, uint8_t>>{{8, 0}, {9, 0}, {8, 0}, {9, 0}}));
}

// The whole parameter area goes by rows; an area that does not end on a row
// sends its last bytes in a merged row rather than dropping them.
TEST_F(ModulePathBlocTest, wholeParameterAreaIsWrittenToItsLastByte) {
    for (uint32_t taille : {256u, 200u}) {
        Module().ClearRequests();
        Module().SetMemory(0x2A00, std::vector<uint8_t>(256, 0x11));
        LienModule lien(serie, reinterpret_cast<uint8_t*>(&liaison), nullptr);
        lien.SetNombreParametres(taille);
        const auto donnees = Donnees(taille, 1);
        ASSERT_EQ(lien.EcrireBloc(0x2A00, taille, donnees.data()), PROGLOAD_OK);
        auto attendu = donnees;
        attendu.resize(256, 0x11);
        EXPECT_EQ(Module().Memory(0x2A00, 256), attendu) << taille;
        const std::vector<SRequete> rangees =
            taille == 256 ? std::vector<SRequete>{{'W', 0x2A00, 128}, {'W', 0x2A80, 128}}
                          : std::vector<SRequete>{{'W', 0x2A00, 128}, {'R', 0x2A80, 128}, {'W', 0x2A80, 128}};
        EXPECT_EQ(Requetes(), rangees) << taille;
    }
}

TEST_F(ModulePathBlocTest, aFailedRequestRetriesTheWholeBlockThreeTimes) {
    auto lien = Lien();
    lien.Progression() = {192, 0};
    const auto donnees = Donnees(192, 0);
    Module().PushFaultAfter(1, Fault::BadLrc);
    ASSERT_EQ(lien.EcrireBloc(0x1400, 192, donnees.data()), PROGLOAD_OK);
    // The counter starts again with the block: 64 by the first attempt, then 64 and 128 by the second.
    std::vector<std::pair<uint32_t, uint32_t>> vus;
    for (const auto& p : Progressions())
        vus.emplace_back(p.fait, p.essai);
    EXPECT_EQ(vus, (std::vector<std::pair<uint32_t, uint32_t>>{{64, 1}, {64, 2}, {128, 2}}));
    EXPECT_EQ(Module().Memory(0x1400, 192), donnees);

    Module().ClearRequests();
    Module().PushFault(Fault::BadLrc, 3);
    uint8_t lu[4];
    EXPECT_EQ(lien.LireBloc(0x6900, 4, lu), PROGLOAD_ERR_LIAISON);
    EXPECT_EQ(Module().Requests().size(), 3u);

    // A request the module refuses is not sent again: the block reports the
    // refusal at once.
    Module().ClearRequests();
    Module().PushFault(Fault::Exception);
    EXPECT_EQ(lien.LireBloc(0x6900, 4, lu), PROGLOAD_ERR_LIAISON_2);
    EXPECT_EQ(Module().Requests().size(), 1u);
}

// With port state 0 the port is opened and closed around each block; a
// module that does not answer costs the time-out of each attempt, no more.
TEST_F(ModulePathBlocTest, portIsOpenedAndClosedAroundEachBlock) {
    TenirPort(false);
    auto lien = Lien();
    uint8_t lu[2];
    ASSERT_EQ(lien.LireBloc(0x6B00, 2, lu), PROGLOAD_OK);
    EXPECT_LT(liaison.portHandle, 0);
    Module().PushFault(Fault::Silence, 3);
    EXPECT_EQ(lien.LireBloc(0x6B00, 2, lu), PROGLOAD_ERR_LIAISON);
    EXPECT_LT(liaison.portHandle, 0);
    EXPECT_EQ(lien.OuvrirPort(), PROGLOAD_OK);
    EXPECT_EQ(EtatPort(), 1);
    EXPECT_GE(liaison.portHandle, 0);
    EXPECT_EQ(lien.LireBloc(0x6B00, 2, lu), PROGLOAD_OK);
    EXPECT_GE(liaison.portHandle, 0);
    EXPECT_EQ(lien.FermerPort(), PROGLOAD_OK);
    EXPECT_EQ(EtatPort(), 0);

    // A port that cannot be opened.
    std::strcpy(liaison.portName, "nosuch");
    EXPECT_EQ(lien.LireBloc(0x6B00, 2, lu), PROGLOAD_ERR_LIAISON);
    LienModule sansSerie(nullptr, reinterpret_cast<uint8_t*>(&liaison), nullptr);
    EXPECT_EQ(sansSerie.LireBloc(0x6B00, 2, lu), PROGLOAD_ERR_BIBLIOTHEQUE);
}

} // namespace
} // namespace progload::test
