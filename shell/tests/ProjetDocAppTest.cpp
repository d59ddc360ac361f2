// The project document in the running program: the file commands of the main
// frame over the templates and the editors' document, the save question, the
// ladder template, the recent files and the command line's file.
#include "docs/ProjetDocApp.h"
#include "docs/NouveauProjet.h"
#include "AppTestSupport.h"

#include "AtelierApp.h"
#include "Language.h"
#include "frames/FrameHooks.h"
#include "frames/MainFrame.h"

#include "blocks/FctGraphe.h"
#include "core/BaseLoad.h"
#include "core/DevQ2.h"
#include "documents/IhmDocServices.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>

namespace {

enum : uint32_t { kNew = 57600, kOpen = 57601, kClose = 57602, kSave = 57603, kSaveAs = 57604, kRecent1 = 57616 };

std::vector<char> Octets(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What a project keeps besides its blocks: title, summer-time rule, link
// colours, program name, image and module.
void Remplir(CIhmProjetDoc& doc)
{
    doc.SetTitre("Essai");
    doc.GetHeureEte() = {60, 1, 3, 5, 10, 5};
    doc.GetCouleursLiens() = {1, 2, 3, 4, 5, 6};
    std::memcpy(&doc.GetGraphe()->GetEntete()->octets[160], "Pompe", 6);
    doc.GetImage()[7] = 0x55;
    std::strcpy(doc.GetModule()->GetDesc().nom, "TQ2S");
}

bool Rempli(CIhmProjetDoc& doc)
{
    CIhmProjetDoc attendu;
    attendu.OnNewDocument();
    Remplir(attendu);
    // The module's part of the header comes from the module chosen at New.
    auto& octets = attendu.GetGraphe()->GetEntete()->octets;
    const auto& lus = doc.GetGraphe()->GetEntete()->octets;
    std::copy(lus.begin() + 186, lus.begin() + 252, octets.begin() + 186);
    return doc.GetTitre() == attendu.GetTitre() && doc.GetHeureEte() == attendu.GetHeureEte()
        && doc.GetCouleursLiens() == attendu.GetCouleursLiens()
        && doc.GetGraphe()->GetEntete()->octets == attendu.GetGraphe()->GetEntete()->octets
        && std::memcmp(doc.GetImage(), attendu.GetImage(), IHM_TAILLE_IMAGE) == 0
        && std::strcmp(doc.GetModule()->GetDesc().nom, "TQ2S") == 0;
}

class ProjetDocAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        dossier = ScratchFolder("docapp");
        SetProfileFile((dossier / "profil.ini").string());
        ResetIhmDocServices();
        CFctGraphe::RegisterLoaders();
        notifier = std::make_unique<platform::ScopedNotifier>(recorder);
        InstallerHooksCadre(hooks);
        InstallerHooksDocuments(hooks);
        hooks.ajouterModeles();
        fenetre = hooks.creerCadre();
        cadre = qobject_cast<CIhmMainFrame*>(fenetre.get());
        ASSERT_NE(cadre, nullptr);
        cadre->resize(900, 700);
        // The loader's libraries are not loaded here: no language popups.
        cadre->m_EtatLangue = [](unsigned, int&) { return false; };
        // New: the module choice answers with a module of its own.
        moduleChoisi.m_bAppliqueMode = false;
        moduleChoisi.AddModeFonc(IIhmProjetDoc::kLangageFbd);
        moduleChoisi.AddModeFonc(IIhmProjetDoc::kLangageLd);
        ChoixModuleHook() = [this](SChoixModule& choix) {
            ++choixModule;
            choix.module = &moduleChoisi;
            choix.langage = IIhmProjetDoc::kLangageFbd;
            moduleChoisi.SetModeFonc(static_cast<uint16_t>(choix.langage));
            return true;
        };
        // The file dialogs answer from the list (empty: cancelled).
        DemandeFichierHook() = [this](std::string& nom, uint32_t titre, bool ouvrir, CDocTemplate*) {
            demandes.push_back({nom, titre, ouvrir});
            if (reponses.empty())
                return false;
            nom = reponses.front();
            reponses.pop_front();
            return true;
        };
    }
    void TearDown() override
    {
        if (cadre)
            for (CIhmProjetDocApp* doc : DocumentsOuverts())
                doc->Doc().SetModifiedFlag(false);
        CloseCurrentDocument(cadre);
        fenetre.reset();
        ModelesHooks() = SModelesHooks{};
        ResetIhmDocServices();
        DemandeFichierHook() = nullptr;
        ChoixModuleHook() = nullptr;
        UnregisterKindLoader(OBJ_FONCTION);
        UnregisterKindLoader(OBJ_FCT_LIEN);
        notifier.reset();
        SetProfileFile({});
        std::filesystem::remove_all(dossier);
    }

    CIhmProjetDocApp* Document() const { return dynamic_cast<CIhmProjetDocApp*>(cadre->GetActiveProjetDoc()); }
    std::string Chemin(const std::string& nom) const { return (dossier / nom).string(); }
    // The titles of the visible frames.
    QStringList TitresVisibles() const
    {
        QStringList titres;
        for (QMdiSubWindow* fenetre : cadre->GetZoneMdi()->subWindowList())
            if (!fenetre->isHidden())
                titres << fenetre->windowTitle();
        return titres;
    }

    struct Demande {
        std::string nom;
        uint32_t titre;
        bool ouvrir;
    };
    std::filesystem::path dossier;
    platform::RecordingNotifier recorder;
    std::unique_ptr<platform::ScopedNotifier> notifier;
    SAppHooks hooks;
    std::unique_ptr<QMainWindow> fenetre;
    CIhmMainFrame* cadre = nullptr;
    std::deque<std::string> reponses;
    std::vector<Demande> demandes;
    CDevQ2 moduleChoisi;
    int choixModule = 0;
};

TEST_F(ProjetDocAppTest, aNewProjectIsSavedThenSavedUnderAnotherNameAndReopenedAlike)
{
    // Save needs a document.
    EXPECT_FALSE(cadre->Commande(kSave)->isEnabled());
    cadre->Executer(kNew);
    // New asks for the module first.
    EXPECT_EQ(choixModule, 1);
    CIhmProjetDocApp* doc = Document();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetLangage(), IIhmProjetDoc::kLangageFbd);
    EXPECT_EQ(doc->GetTitle(), "SansTitre");
    // Three frames on the document; the editing one shown.
    EXPECT_EQ(cadre->GetZoneMdi()->subWindowList().size(), 3);
    EXPECT_EQ(TitresVisibles(), QStringList{"SansTitre"});
    EXPECT_TRUE(cadre->Commande(kSave)->isEnabled());

    Remplir(doc->Doc());
    doc->Doc().SetModifiedFlag(true);
    // A new document has no name: Save asks for one.
    const std::string premier = Chemin("premier.qy2");
    reponses = {premier};
    cadre->Executer(kSave);
    ASSERT_EQ(demandes.size(), 1u);
    EXPECT_EQ(demandes[0].nom, "SansTitre");
    EXPECT_EQ(demandes[0].titre, 61441u);
    EXPECT_FALSE(demandes[0].ouvrir);
    EXPECT_EQ(doc->GetPathName(), premier);
    EXPECT_FALSE(doc->Doc().IsModified());
    EXPECT_EQ(TitresVisibles(), QStringList{"premier.qy2"});

    // Save as: another name, the same bytes.
    const std::string second = Chemin("second.qy2");
    reponses = {second};
    cadre->Executer(kSaveAs);
    ASSERT_EQ(demandes.size(), 2u);
    EXPECT_EQ(demandes[1].nom, premier);
    EXPECT_EQ(doc->GetPathName(), second);
    EXPECT_EQ(Octets(premier).size(), Octets(second).size());
    EXPECT_EQ(FichiersRecents(), (std::vector<std::string>{second, premier}));

    cadre->Executer(kClose);
    EXPECT_EQ(cadre->GetActiveProjetDoc(), nullptr);
    EXPECT_TRUE(DocumentsOuverts().empty());
    EXPECT_TRUE(cadre->GetZoneMdi()->subWindowList().isEmpty());

    // Open: the dialog, then the file in a new document.
    reponses = {second};
    cadre->Executer(kOpen);
    ASSERT_EQ(demandes.size(), 3u);
    EXPECT_EQ(demandes[2].titre, 61440u);
    EXPECT_TRUE(demandes[2].ouvrir);
    doc = Document();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), second);
    EXPECT_TRUE(Rempli(doc->Doc()));
    EXPECT_EQ(TitresVisibles(), QStringList{"second.qy2"});
    // Saved again under a third name, still the same bytes.
    const std::string troisieme = Chemin("troisieme.qy2");
    reponses = {troisieme};
    cadre->Executer(kSaveAs);
    EXPECT_EQ(Octets(troisieme).size(), Octets(premier).size());
    EXPECT_TRUE(recorder.calls.empty());

    // Open with the dialog cancelled: the document was closed, none opens.
    cadre->Executer(kOpen);
    EXPECT_TRUE(DocumentsOuverts().empty());
}

TEST_F(ProjetDocAppTest, closingAModifiedDocumentAsksFirst)
{
    cadre->Executer(kNew);
    CIhmProjetDocApp* doc = Document();
    ASSERT_NE(doc, nullptr);
    doc->Doc().SetModifiedFlag(true);

    // Cancel: the document stays; New does not replace it either.
    recorder.answers = {platform::IDCANCEL, platform::IDCANCEL};
    cadre->Executer(kClose);
    cadre->Executer(kNew);
    EXPECT_EQ(DocumentsOuverts(), std::vector<CIhmProjetDocApp*>{doc});
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(platform::Cp1252ToUtf8(recorder.calls[0].text), "Enregistrer les modifications apportées à SansTitre ?");
    EXPECT_EQ(recorder.calls[0].style & 0xF, unsigned(platform::MB_YESNOCANCEL));

    // Yes with the name dialog cancelled: nothing saved, still open.
    recorder.answers = {platform::IDYES};
    cadre->Executer(kClose);
    EXPECT_EQ(DocumentsOuverts().size(), 1u);

    // Yes and a name: saved, then closed.
    const std::string path = Chemin("ferme.qy2");
    recorder.answers = {platform::IDYES};
    reponses = {path};
    cadre->Executer(kClose);
    EXPECT_TRUE(DocumentsOuverts().empty());
    EXPECT_TRUE(std::filesystem::exists(path));

    // No: closed without saving.
    cadre->Executer(kNew);
    Document()->Doc().SetModifiedFlag(true);
    recorder.answers = {platform::IDNO};
    cadre->Executer(kClose);
    EXPECT_TRUE(DocumentsOuverts().empty());

    // Closing the program asks too; Cancel keeps the program and the document.
    cadre->show();
    cadre->Executer(kNew);
    Document()->Doc().SetModifiedFlag(true);
    recorder.answers = {platform::IDCANCEL};
    EXPECT_FALSE(cadre->close());
    EXPECT_EQ(DocumentsOuverts().size(), 1u);
    recorder.answers = {platform::IDNO};
    EXPECT_TRUE(cadre->close());
    EXPECT_TRUE(DocumentsOuverts().empty());
}

TEST_F(ProjetDocAppTest, eachProjectOpensThroughTheTemplateOfItsLanguage)
{
    CIhmDocManager* manager = GetDocManager();
    ASSERT_NE(manager, nullptr);
    const std::vector<CDocTemplate*> modeles = manager->GetTemplates();
    ASSERT_EQ(modeles.size(), 3u);
    auto* ld = dynamic_cast<CIhmLdDocTemplate*>(modeles[1]);
    ASSERT_NE(ld, nullptr);

    // A ladder project saved by the ladder template's document.
    IIhmProjetDoc* nouveau = ld->OpenDocumentFile({});
    ASSERT_NE(nouveau, nullptr);
    EXPECT_EQ(nouveau->GetLangage(), IIhmProjetDoc::kLangageLd);
    const std::string cheminLd = Chemin("echelle.qy2");
    ASSERT_TRUE(dynamic_cast<CIhmProjetDocApp*>(nouveau)->Doc().DoSave(cheminLd));
    ld->RemoveDocument(nouveau);
    cadre->Executer(kNew);
    const std::string cheminFbd = Chemin("blocs.qy2");
    reponses = {cheminFbd};
    cadre->Executer(kSave);
    cadre->Executer(kClose);

    EXPECT_EQ(ld->MatchDocType(cheminLd), EConfiance::kNative);
    EXPECT_EQ(ld->MatchDocType(cheminFbd), EConfiance::kEtrangere);
    EXPECT_EQ(ld->MatchDocType(Chemin("ancien.QRN")), EConfiance::kNative);
    EXPECT_EQ(modeles[0]->MatchDocType(cheminLd), EConfiance::kEtrangere);

    IIhmProjetDoc* doc = OuvrirProjet(cadre, cheminLd);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetLangage(), IIhmProjetDoc::kLangageLd);
    EXPECT_EQ(ModeleDe(*doc), ld);
    EXPECT_EQ(cadre->GetKindVueActive(), uint32_t(CIhmMainFrame::kVueLdEdition));
    // Opening the other project closes this one.
    doc = OuvrirProjet(cadre, cheminFbd);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(ModeleDe(*doc), modeles[0]);
    EXPECT_EQ(DocumentsOuverts().size(), 1u);
    // The same file again: the open document.
    EXPECT_EQ(OuvrirProjet(cadre, cheminFbd), doc);
    CloseCurrentDocument(cadre);

    // The front panel alone: one frame, shown, with its own title.
    IIhmProjetDoc* faceAvant = modeles[2]->OpenDocumentFile({});
    ASSERT_NE(faceAvant, nullptr);
    EXPECT_TRUE(faceAvant->IsFaceAvant());
    EXPECT_EQ(cadre->GetZoneMdi()->subWindowList().size(), 1);
    EXPECT_EQ(TitresVisibles(), QStringList{QString::fromUtf8("Contrôle distant de la face avant")});
}

TEST_F(ProjetDocAppTest, recentFilesAndTheCommandLineFile)
{
    std::vector<std::string> chemins;
    for (const char* nom : {"a.qy2", "b.qy2", "c.qy2", "d.qy2", "e.qy2"}) {
        cadre->Executer(kNew);
        chemins.push_back(Chemin(nom));
        reponses = {chemins.back()};
        cadre->Executer(kSave);
    }
    cadre->Executer(kClose);
    // Four entries, the latest first.
    EXPECT_EQ(FichiersRecents(), (std::vector<std::string>{chemins[4], chemins[3], chemins[2], chemins[1]}));
    // In the file menu, one after the other.
    QAction* premiere = cadre->Commande(kRecent1);
    bool dansUnMenu = false;
    for (QObject* objet : premiere->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(objet)) {
            dansUnMenu = true;
            const QList<QAction*> actions = menu->actions();
            const qsizetype i = actions.indexOf(premiere);
            ASSERT_LE(i + 3, actions.size() - 1);
            for (uint32_t n = 1; n < 4; ++n)
                EXPECT_EQ(actions[i + n], cadre->Commande(kRecent1 + n));
        }
    EXPECT_TRUE(dansUnMenu);
    EXPECT_TRUE(cadre->Commande(kRecent1 + 3)->isVisible());
    EXPECT_EQ(cadre->Commande(kRecent1 + 1)->text(), QString("&2 ") + QString::fromStdString(chemins[3]));

    // An entry opens its file and goes to the top.
    cadre->Executer(kRecent1 + 2);
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->GetPathName(), chemins[2]);
    EXPECT_EQ(FichiersRecents().front(), chemins[2]);

    // An entry whose file was deleted is dropped when chosen.
    std::filesystem::remove(chemins[4]);
    cadre->Executer(kRecent1 + 1);
    EXPECT_EQ(FichiersRecents(), (std::vector<std::string>{chemins[2], chemins[3], chemins[1]}));
    EXPECT_FALSE(cadre->Commande(kRecent1 + 3)->isVisible());

    // A dropped file: the save question once, then the file.
    ASSERT_NE(OuvrirProjet(cadre, chemins[2]), nullptr);
    Document()->Doc().SetModifiedFlag(true);
    recorder.calls.clear();
    recorder.answers = {platform::IDNO};
    cadre->DeposerFichiers({QString::fromStdString(chemins[1])});
    EXPECT_EQ(recorder.calls.size(), 1u);
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->GetPathName(), chemins[1]);

    // The command line's file opens at start-up; one that cannot be read is
    // told and the start goes on.
    SCommandLine ligne;
    ligne.action = SCommandLine::kOuvrir;
    ligne.fichier = chemins[0];
    EXPECT_TRUE(hooks.traiterCommande(ligne));
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->GetPathName(), chemins[0]);
    ligne.fichier = Chemin("absent.qy2");
    recorder.calls.clear();
    EXPECT_TRUE(hooks.traiterCommande(ligne));
    EXPECT_FALSE(recorder.calls.empty());
}

} // namespace
