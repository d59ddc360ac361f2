// A module and its extensions stored with the project and read back, in the
// newest format and in the older ones, and refused when they do not read.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/BaseBuffer.h"
#include "core/BaseException.h"
#include "core/DevExtension.h"
#include "core/DevQ2.h"

namespace {

// Serializes twice: the first pass, on the size buffer, only gives the length, and the second
// writes into a vector of exactly that length. IsEnd then confirms that both passes agree on the
// size.
std::vector<uint8_t> Store(CDevQ2& module)
{
    CBaseBufferTaille taille(MEDIUM_FICHIER);
    module.Serialize(taille);
    std::vector<uint8_t> bytes(taille.GetTaille());
    CBaseBuffer ar(true, MEDIUM_FICHIER);
    ar.SetBuffer(bytes.data(), bytes.size());
    module.Serialize(ar);
    EXPECT_TRUE(ar.IsEnd());
    return bytes;
}

// Exceptions from Serialize pass straight to the caller, which the refusal tests rely on. Without
// a format argument the bytes are read as the newest one.
void Load(CDevQ2& module, std::vector<uint8_t>& bytes, uint32_t format = DEV_FORMAT_PROJET)
{
    CBaseBuffer ar(false, MEDIUM_FICHIER);
    ar.SetBuffer(bytes.data(), bytes.size());
    module.Serialize(ar, format);
}

CDevExtension* MakeExtension(const char* nom, uint8_t code, uint32_t type)
{
    auto* extension = new CDevExtension();
    std::strncpy(extension->GetDesc().nom, nom, 255);
    extension->GetDesc().code = code;
    // The catalogue counts types from one lower than SetType does: type 2 is stored as 1, type 3
    // as 2.
    extension->GetDesc().typeCatalogue = type - 1;
    extension->GetDesc().cycleNonDispoLieXt = 3;
    extension->SetType(type);
    extension->SetLiaisonDefaut();
    return extension;
}

// The modes carry different memory sizes so that the chosen one can be recognised: the descriptor
// starts at 4096, mode 1 has 2048 and mode 2 has 1024. After SetModeFonc(2) the tests expect
// programmeByte to be 1024.
std::unique_ptr<CDevQ2> MakeModule()
{
    auto module = std::make_unique<CDevQ2>();
    module->m_bAppliqueMode = false;
    SDescModule& d = module->GetDesc();
    std::strcpy(d.nom, "TQ2S");
    std::strcpy(d.designation, "DESIGNATION");
    d.code = 12;
    d.programmeByte = 4096;
    d.nbSlotsMetier = 6;
    module->SaveDescCatalogue();
    module->AddModeFonc(1)->AddRemarqMem(5, 2048, 0);
    module->AddModeFonc(2)->AddRemarqMem(5, 1024, 0);
    module->SetModeFonc(2);
    module->m_nNombre1 = 7;
    module->AddObjet(MakeExtension("COM", 2, 2));
    module->AddObjet(MakeExtension("IO", 4, 3));
    return module;
}

TEST(DevSerializeTest, roundTripWithTwoExtensionsAndAChosenMode)
{
    auto module = MakeModule();
    module->GetExtension(2)->GetLiaison().adresse = 42;
    // The sum below is 27,650 bytes for the module part and 12,121 for each extension, so 51,892
    // in total.
    std::vector<uint8_t> bytes = Store(*module);
    // type, two words, size, block, mode, count, then two extensions of
    // type, device type, size, block, size and settings
    EXPECT_EQ(4u + 2 + 2 + 4 + 27632 + 4 + 2 + 2 * (4 + 1 + 2 + 12104 + 2 + 8), bytes.size());

    CDevQ2 lu;
    Load(lu, bytes);
    EXPECT_EQ(0, std::memcmp(&module->GetDesc(), &lu.GetDesc(), sizeof(SDescModule)));
    EXPECT_EQ(1024u, lu.GetDesc().programmeByte);
    EXPECT_EQ(2, lu.GetModeFonc());
    EXPECT_EQ(7, lu.m_nNombre1);
    // MakeModule sets m_nNombre1 but not m_nNombre2, so 255 is the value a module has when nobody
    // assigns it.
    EXPECT_EQ(255, lu.m_nNombre2);
    EXPECT_EQ(6u, lu.m_nSlotsMetier);
    ASSERT_EQ(2u, lu.GetCount());
    CDevExtension* com = lu.GetExtension(2);
    CDevExtension* io = lu.GetExtension(3);
    ASSERT_TRUE(com && io);
    // Reading creates new extensions, and they must point back to the module that was read, not to
    // the one that was stored.
    EXPECT_EQ(&lu, com->GetModule());
    EXPECT_EQ("COM", com->GetNom());
    EXPECT_EQ(42, com->GetLiaison().adresse);
    EXPECT_EQ(250u, com->GetLiaison().valeur);
    EXPECT_EQ(0, std::memcmp(&module->GetExtension(3)->GetDesc(), &io->GetDesc(), sizeof(SDescExtension)));

    // Stored again, the same bytes.
    EXPECT_EQ(bytes, Store(lu));
}

TEST(DevSerializeTest, formatsElevenToFourteenTakeOnlyTheIdentity)
{
    auto module = MakeModule();
    module->GetExtension(2)->GetLiaison().adresse = 42;
    std::vector<uint8_t> bytes = Store(*module);
    // Turn the stored block into the shorter one of those formats: size
    // 27,628 and four bytes fewer; extensions without their settings.
    std::vector<uint8_t> ancien(bytes.begin(), bytes.begin() + 8);
    // The size field sits at offset 8, after the type (4) and two words (2 + 2); the block starts
    // at 12. Copying 27,628 bytes from there drops the block's last four.
    uint32_t taille = 27628;
    ancien.insert(ancien.end(), reinterpret_cast<uint8_t*>(&taille), reinterpret_cast<uint8_t*>(&taille) + 4);
    ancien.insert(ancien.end(), bytes.begin() + 12, bytes.begin() + 12 + 27628);
    size_t apres = 12 + 27632;
    ancien.insert(ancien.end(), bytes.begin() + apres, bytes.begin() + apres + 6); // mode, count
    size_t ext = apres + 6;
    for (int i = 0; i < 2; ++i) {
        ancien.insert(ancien.end(), bytes.begin() + ext, bytes.begin() + ext + 4 + 1 + 2 + 12104);
        // Steps over a whole extension of 12,121 bytes although only 12,111 were copied; the ten
        // left out are the settings' size and the settings.
        ext += 4 + 1 + 2 + 12104 + 2 + 8;
    }

    CDevQ2 lu;
    lu.m_bAppliqueMode = false;
    // A marker that differs from the 1024 in the stored block: it survives only if the loader
    // leaves this field alone.
    lu.GetDesc().programmeByte = 77;
    Load(lu, ancien, 14);
    EXPECT_STREQ("TQ2S", lu.GetDesc().nom);
    EXPECT_STREQ("DESIGNATION", lu.GetDesc().designation);
    EXPECT_EQ(12, lu.GetDesc().code);
    EXPECT_EQ(77u, lu.GetDesc().programmeByte); // the rest stays as it was
    EXPECT_EQ(2, lu.GetModeFonc());
    ASSERT_TRUE(lu.GetExtension(2));
    // The stored 42 was cut out with the settings, so the address is 0 again.
    EXPECT_EQ(0, lu.GetExtension(2)->GetLiaison().adresse);
}

TEST(DevSerializeTest, wrongSizesAreRefusedAndChangeNothing)
{
    auto module = MakeModule();
    std::vector<uint8_t> bytes = Store(*module);
    // Offsets follow the stored layout. The first extension starts at 27,650; its block size lies
    // 5 bytes further, after type and device type, and its settings size follows the 12,104-byte
    // block.
    struct {
        const char* nom;
        size_t offset;
        uint32_t format;
    } cases[] = {
        {"module block size", 8, 15},
        {"old module block size", 8, 13},
        {"module kind", 0, 15},
        {"extension block size", 12 + 27632 + 6 + 5, 15},
        {"extension settings size", 12 + 27632 + 6 + 7 + 12104, 15},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> broken = bytes;
        // Flips the lowest bit of the field's first byte, so a block size of 27,632 reads as
        // 27,633.
        broken[c.offset] ^= 0x01;
        CDevQ2 lu;
        lu.m_bAppliqueMode = false;
        // The extension errors come after the module block in the stream, so the name survives
        // only if the loader changes nothing until the whole stream has been accepted.
        std::strcpy(lu.GetDesc().nom, "AVANT");
        EXPECT_THROW(Load(lu, broken, c.format), CBaseException) << c.nom;
        EXPECT_STREQ("AVANT", lu.GetDesc().nom) << c.nom;
        EXPECT_EQ(0u, lu.GetCount()) << c.nom;
    }

    // More extensions than a module can hold.
    std::vector<uint8_t> trop = bytes;
    // The count follows the 4-byte mode, at offset 27,648.
    trop[12 + 27632 + 4] = 3;
    CDevQ2 lu;
    EXPECT_THROW(Load(lu, trop), CBaseException);
}

TEST(DevSerializeTest, everyTruncationThrows)
{
    auto module = MakeModule();
    std::vector<uint8_t> bytes = Store(*module);
    // Lengths 0 to 63 are tried one by one, which cuts inside each field ahead of the module block
    // and includes an empty buffer. From 64 on the step is 997, as trying some 50,000 lengths
    // singly would be slow.
    for (size_t n = 0; n < bytes.size(); n += (n < 64 || bytes.size() - n < 64) ? 1 : 997) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + n);
        CDevQ2 lu;
        lu.m_bAppliqueMode = false;
        EXPECT_THROW(Load(lu, part), CBaseException) << n;
        EXPECT_EQ(0u, lu.GetCount()) << n;
    }
}

} // namespace
