// The analog comparator, the timer and the text element read from files
// before format 15, which stored them in a layout of their own.
#include "FctTestSupport.h"
#include "LdTexteDefTestSupport.h"

#include "core/BaseBuffer.h"
#include "core/LangString.h"
#include "platform/Text.h"

namespace {

constexpr uint8_t kFormatAncien = 14;

// Writes a block record in the old layout, then the block's trailer
// (number, comment, three flags and the type's mode word).
class Ancien {
public:
    Ancien() : m_Out(true, MEDIUM_FICHIER)
    {
        m_Bytes.resize(1 << 16);
        m_Out.SetVersion(0, 0, 0, kFormatAncien);
        m_Out.SetBuffer(m_Bytes.data(), m_Bytes.size());
        m_Out.WriteByte(1);
        m_Out.WriteByte(2);
    }
    Ancien& Mot(uint32_t v)
    {
        m_Out.WriteDWord(v);
        return *this;
    }
    // A label: its length, then its bytes and NUL only when not empty.
    Ancien& Label(const std::string& texte)
    {
        Mot(static_cast<uint32_t>(texte.size()));
        if (!texte.empty()) {
            m_Out.WriteBytes(texte.c_str(), texte.size() + 1);
        }
        return *this;
    }
    // A name: its length, then its bytes and NUL always.
    Ancien& Nom(const std::string& texte)
    {
        Mot(static_cast<uint32_t>(texte.size()));
        m_Out.WriteBytes(texte.c_str(), texte.size() + 1);
        return *this;
    }
    Ancien& Pin(uint32_t type, const std::string& label = {}) { return Mot(type).Label(label); }
    Ancien& Item(const std::string& nom, uint32_t valeur) { return Nom(nom).Mot(valeur); }
    Ancien& Items(std::initializer_list<uint32_t> valeurs)
    {
        Mot(static_cast<uint32_t>(valeurs.size()));
        for (uint32_t v : valeurs) {
            Item("", v);
        }
        return *this;
    }

    // Reads the record into the block; true when every byte was read.
    bool Lire(CFctBase& bloc)
    {
        Mot(7);
        m_Out.WriteString("");
        for (int i = 0; i < 3; ++i) {
            m_Out.WriteBool(true);
        }
        Mot(0);
        CBaseBuffer in(false, MEDIUM_FICHIER);
        in.SetVersion(0, 0, 0, kFormatAncien);
        in.SetBuffer(m_Bytes.data(), m_Out.GetOffset());
        bloc.Serialize(in);
        return in.IsEnd() && bloc.GetNumero() == 7;
    }

private:
    std::vector<uint8_t> m_Bytes;
    CBaseBuffer m_Out;
};

class FctBaseAncienTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        Define(DefBuilder(151, "comparateur analogique").Sortie("O1R").Sortie("O2R").Sortie("O3R")
                   .Aux("O5R_VALEUR_REF").Param("P1_TYPE_COMP").Param("P2_ENTREE_ANAL_X1")
                   .Param("P3_ENTREE_ANAL_X2").Param("P4_POTARD").Param("P5_LOCKIHM"));
        Define(DefBuilder(153, "temporisateur").Entree("I1L").Entree("I2L").Sortie("O1R_SORTIE")
                   .Sortie("O3R_NUMT", TYPE_DONNEE_S16).Sortie("O5R_NUMT1 ", TYPE_DONNEE_S16)
                   .Aux("O2R_VALEUR CONSIGNE_T").Aux("O4R_VALEUR CONSIGNE_T").Aux("O6R_UNITE_CONSIGNE")
                   .Param("P1_RECUP_COUPURE_SECT", 1).Param("P2_MODE", 1).Param("P3_LOCKIHM"));
        Define(DefTexteLd());
    }
    std::unique_ptr<CFctBase> Make(uint16_t type)
    {
        return std::unique_ptr<CFctBase>(CFctGraphe::CreateBlocData(type));
    }
    static uint32_t Param(const CFctBase& bloc, const char* cle) { return bloc.GetParamMot(bloc.FindParam(cle)); }
    static std::string NonRelu(const std::string& nom)
    {
        return platform::FormatText(LoadLangString(IDS_FCT_PARAM_NON_RELU), nom);
    }
};

TEST_F(FctBaseAncienTest, TimerParametersByOldPositionAndOperandsByName)
{
    auto t1 = Make(153);
    Ancien a;
    a.Mot(2).Pin(TYPE_DONNEE_LOGIQUE, "L01").Pin(TYPE_DONNEE_LOGIQUE);
    a.Mot(3).Pin(TYPE_DONNEE_LOGIQUE).Pin(TYPE_DONNEE_S16, "L02").Pin(TYPE_DONNEE_S16);
    a.Mot(4).Item("remanence", 0).Item("mode", 9).Item("unite", 3).Item("", 1);
    a.Mot(2).Item("O2R_VALEUR CONSIGNE_T", 150).Label("L05").Item("O4R_VALEUR CONSIGNE_T", 20).Label("");
    ASSERT_TRUE(a.Lire(*t1));

    EXPECT_EQ(Param(*t1, "P1_RECUP_COUPURE_SECT"), 0u);
    EXPECT_EQ(Param(*t1, "P2_MODE"), 9u);
    EXPECT_EQ(Param(*t1, "P3_LOCKIHM"), 1u);
    // The third old parameter is the unit operand, not a parameter.
    EXPECT_EQ(t1->GetPinAux(2)->nValeurEdit, 3u);
    EXPECT_EQ(t1->GetPinAux(0)->nValeurEdit, 150u);
    EXPECT_EQ(t1->GetPinAux(1)->nValeurEdit, 20u);
    EXPECT_EQ(t1->GetNomPin(0, FCT_GROUPE_ENTREE), "L01");
    EXPECT_EQ(t1->GetNomPin(1, FCT_GROUPE_ENTREE), "");
    EXPECT_EQ(t1->GetNomPin(1, FCT_GROUPE_SORTIE), "L02");
    EXPECT_EQ(t1->GetNomPin(0, FCT_GROUPE_AUX), "L05");
    EXPECT_EQ(t1->GetMessageChargement(), nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST_F(FctBaseAncienTest, ComparatorReportsWhatItCannotPlaceAndReadsOn)
{
    auto a1 = Make(151);
    Ancien a;
    a.Mot(1).Pin(TYPE_DONNEE_LOGIQUE); // the comparator has no inputs
    a.Mot(3).Pin(TYPE_DONNEE_LOGIQUE).Pin(TYPE_DONNEE_LOGIQUE).Pin(TYPE_DONNEE_LOGIQUE);
    a.Mot(7).Item("type", 2).Item("ref", 200).Item("x1", 3).Item("x2", 4).Item("pot", 1).Item("lock", 1)
        .Item("septieme", 5);
    a.Mot(2).Item("O5R_VALEUR_REF", 128).Label("L09").Item("O9R_INCONNU", 1).Label("L10");
    ASSERT_TRUE(a.Lire(*a1));

    EXPECT_EQ(Param(*a1, "P1_TYPE_COMP"), 2u);
    EXPECT_EQ(Param(*a1, "P3_ENTREE_ANAL_X2"), 4u);
    EXPECT_EQ(Param(*a1, "P5_LOCKIHM"), 1u);
    EXPECT_EQ(a1->GetPinAux(0)->nValeurEdit, 128u); // the further item came after the position-1 one
    EXPECT_EQ(a1->GetNomPin(0, FCT_GROUPE_AUX), "L09");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find(NonRelu("septieme")), std::string::npos);
    EXPECT_NE(messages[1].find(NonRelu("O9R_INCONNU")), std::string::npos);
    ASSERT_NE(a1->GetMessageChargement(), nullptr);
    EXPECT_EQ(*a1->GetMessageChargement(), LoadLangString(IDS_FCT_PINS_INCOHERENTES));
}

TEST_F(FctBaseAncienTest, TextDisplayFillsTheScreenFromItsPlaceAndStopsAtItsEnd)
{
    auto x1 = Make(154);
    Ancien a;
    a.Mot(2).Pin(TYPE_DONNEE_LOGIQUE).Pin(TYPE_DONNEE_S16).Mot(0);
    // Column 10 of line 3, ten characters: positions 64 to 71 take the
    // first eight, the last two are dropped.
    a.Items({16, 10, 3, 10, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}).Mot(0);
    ASSERT_TRUE(a.Lire(*x1));
    const int p2 = x1->FindParam("P2");
    EXPECT_EQ(x1->GetParamMot(p2 + 63), 32u);
    for (int p = 64; p < 72; ++p) {
        EXPECT_EQ(x1->GetParamMot(p2 + p), static_cast<uint32_t>('A' + p - 64)) << p;
    }
    EXPECT_EQ(Param(*x1, "P74_DESCR_VAL1"), 0u);
    EXPECT_EQ(Param(*x1, "P1_DESCR_CHAINE"), 16u);
    EXPECT_EQ(x1->GetMessageChargement(), nullptr);

    // A display past the screen writes nothing; an output count is wrong.
    auto x2 = Make(154);
    Ancien b;
    b.Mot(2).Pin(TYPE_DONNEE_LOGIQUE).Pin(TYPE_DONNEE_LOGIQUE).Mot(1);
    b.Items({0x90, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 'Z'}).Mot(0);
    ASSERT_TRUE(b.Lire(*x2));
    for (int p = 0; p < 72; ++p) {
        EXPECT_EQ(x2->GetParamMot(p2 + p), 32u);
    }
    ASSERT_NE(x2->GetMessageChargement(), nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST_F(FctBaseAncienTest, ValueDisplaySetsTheFirstVariable)
{
    struct Cas {
        std::initializer_list<uint32_t> items;
        uint32_t descripteur;
        uint32_t position;
        uint32_t format;
    };
    const Cas table[] = {
        {{0x84, 5}, 0x84, 0, 3},     // k0 4 gives format 3, bit 7 kept
        {{1, 5, 2}, 1, 41, 2},       // position 5 + 18 x 2
        {{8, 0}, 8, 0, 0},
        {{0x20, 6}, 0x20, 0, 6},     // another kind keeps item 1's value
        {{2, 1, 1, 4, 99}, 2, 19, 8} // item 3 writes 8; item 4 is dropped
    };
    for (const Cas& c : table) {
        auto x1 = Make(154);
        Ancien a;
        a.Mot(2).Pin(TYPE_DONNEE_LOGIQUE).Pin(TYPE_DONNEE_S16).Mot(0).Items(c.items).Mot(0);
        ASSERT_TRUE(a.Lire(*x1));
        EXPECT_EQ(Param(*x1, "P74_DESCR_VAL1"), c.descripteur);
        EXPECT_EQ(Param(*x1, "P75"), c.position);
        EXPECT_EQ(Param(*x1, "P76"), c.format);
        EXPECT_EQ(x1->GetParamMot(x1->FindParam("P2")), 32u);
    }
    EXPECT_TRUE(messages.empty());
}

} // namespace
