/*
 * Lets document tests build expected bytes, exchange whole files with the disk and start from a
 * known project. SetUp puts the services, loaders, notifier and block definition 80 in place
 * before a test body runs, and MakeProjet relies on that definition for its blocks. TearDown takes
 * these down again and leaves the base fixture for last, since SetUp started with it.
 */
#pragma once
// The project document's tests: the block model's fake logic model, a
// recorded notifier, a scratch folder, and a document holding an FBD graph
// and a module with an extension.
#include "FctTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/BaseLoad.h"
#include "core/DevExtension.h"
#include "core/DevQ2.h"
#include "documents/IhmDocServices.h"
#include "documents/IhmProjetDoc.h"
#include "documents/IhmTransfertServices.h"
#include "platform/Notifier.h"
#include "platform/Travail.h"

// Bytes appended in the file's order (little-endian).
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& u8(uint8_t v)
    {
        b.push_back(v);
        return *this;
    }
    // The wider writers go through the narrower ones, low half first: u32(0x01020304) appends 04
    // 03 02 01.
    Bytes& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    Bytes& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    Bytes& str(const std::string& s)
    {
        b.insert(b.end(), s.begin(), s.end());
        // The terminator is always written, so an empty string still takes one byte.
        return u8(0);
    }
    Bytes& zeros(size_t n)
    {
        b.insert(b.end(), n, 0);
        return *this;
    }
    Bytes& raw(const std::vector<uint8_t>& v)
    {
        b.insert(b.end(), v.begin(), v.end());
        return *this;
    }
};

inline std::vector<uint8_t> ReadFile(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class DocTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        ResetIhmDocServices();
        // The program's wait turns the window's loop; here the work is
        // simply waited for.
        IhmTransfertServices().attendreEchange = [](const std::shared_ptr<platform::Travail>& travail) {
            travail->Attendre(60000);
        };
        CFctGraphe::RegisterLoaders();
        notifier = std::make_unique<platform::ScopedNotifier>(recorder);
        std::string modele = (std::filesystem::temp_directory_path() / "doctestXXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs modele's own writable buffer,
        // and dossier is taken from it only afterwards.
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        dossier = modele;
        Define(DefBuilder(80, "ADDSUB").Entree("I1L").Sortie("O1R").Param("P1", 5));
    }
    void TearDown() override
    {
        notifier.reset();
        std::filesystem::remove_all(dossier);
        UnregisterKindLoader(OBJ_FONCTION);
        UnregisterKindLoader(OBJ_FCT_LIEN);
        ResetIhmDocServices();
        ResetIhmTransfertServices();
        FctTest::TearDown();
    }

    // Only joins the names; nothing is created on disk.
    std::string Chemin(const std::string& nom) const { return dossier + "/" + nom; }

    // The text ids shown, in order.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& call : recorder.calls) {
            texts.push_back(call.text);
        }
        return texts;
    }

    // A new FBD document: two blocks, a title, a summer-time rule, link
    // colours, image bytes and a module with one extension.
    std::unique_ptr<CIhmProjetDoc> MakeProjet()
    {
        auto doc = std::make_unique<CIhmProjetDoc>();
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
        EXPECT_TRUE(doc->OnNewDocument());
        CFctGraphe* graphe = doc->GetGraphe();
        graphe->NewBloc(80, doc.get());
        CFctBase* b = graphe->NewBloc(80, doc.get());
        // Only the second block gets 99, against the 5 in the definition, and a comment, so that a
        // test can tell it from the first.
        b->SetParamMot(0, 99);
        b->SetCommentaire("deux");
        numeroDeux = b->GetNumero();
        // Six bytes: the five letters and their terminator.
        std::memcpy(&graphe->GetEntete()->octets[160], "Pompe", 6);
        doc->SetTitre("Essai");
        doc->GetHeureEte() = {60, 1, 3, 5, 10, 5};
        doc->GetCouleursLiens() = {1, 2, 3, 4, 5, 6};
        // Marking both the first and last bytes shows up a copy that is shifted or cut short.
        doc->GetImage()[0] = 0x55;
        doc->GetImage()[IHM_TAILLE_IMAGE - 1] = 0xAA;

        CDevQ2& module = *doc->GetModule();
        module.m_bAppliqueMode = false;
        std::strcpy(module.GetDesc().nom, "TQ2S");
        module.GetDesc().code = 12;
        module.SaveDescCatalogue();
        module.AddModeFonc(2);
        module.SetModeFonc(2);
        auto* extension = new CDevExtension();
        std::strcpy(extension->GetDesc().nom, "COM");
        extension->GetDesc().code = 2;
        extension->GetDesc().typeCatalogue = 1;
        extension->SetType(2);
        extension->SetLiaisonDefaut();
        module.AddObjet(extension);
        // Done last, so that the flag is down on return whatever the steps above did to it.
        doc->SetImagePerimee(false);
        return doc;
    }

    // The block of the graph bearing a comment, or null.
    static CFctBase* Commentaire(CFctGraphe* graphe, const std::string& texte)
    {
        // GetNext moves pos on, which is why the loop has no step of its own; objects that are not
        // CFctBase are passed over, and the first match wins.
        for (POSITION pos = graphe->GetBlocs().GetHeadPosition(); pos != nullptr;) {
            auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
            if (bloc && bloc->GetCommentaire() == texte) {
                return bloc;
            }
        }
        return nullptr;
    }

    // Number of the block commented "deux", 0 until MakeProjet runs and overwritten by each
    // further call.
    uint16_t numeroDeux = 0;
    // Declared before notifier, which is built on it, so that it is destroyed after it.
    platform::RecordingNotifier recorder;
    std::unique_ptr<platform::ScopedNotifier> notifier;
    std::string dossier;
};
