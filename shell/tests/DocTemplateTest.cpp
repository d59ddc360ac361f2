// Document templates and the document manager: which template claims a
// project file, the frames a document gets, the front panel alone, imports,
// new documents and the open dialog's file types.
#include "DocTemplate.h"
#include "AppTestSupport.h"

#include "core/LangString.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A project file here is one digit: its programming language.
int LangageDuFichier(const std::string& path)
{
    // The character '2' gives 2. A missing or empty file gives 0, the same as a file holding '0',
    // and CDocTest takes 0 as a failure to open.
    std::ifstream in(path);
    char c = 0;
    return in.get(c) ? c - '0' : 0;
}

class CDocTest : public IIhmProjetDoc {
public:
    int GetLangage() const override { return m_nLangage; }
    bool OnOpenDocument(const std::string& path) override
    {
        m_strChemin = path;
        m_nLangage = LangageDuFichier(path);
        return m_nLangage != 0;
    }
    // Only counts the call and shows nothing, so the frames stay as the template left them and
    // their hidden state can be checked.
    void AfficherCadres() override { ++m_nAffichages; }
    // A document made without a file keeps this language, as OnOpenDocument is what replaces it.
    int m_nLangage = kLangageFbd;
    int m_nAffichages = 0;
};

std::unique_ptr<IIhmProjetDoc> NouveauDoc()
{
    return std::make_unique<CDocTest>();
}

// The ladder template as the editors make it: native for ladder files.
class CLdTemplateTest : public CDocTemplate {
public:
    CLdTemplateTest() : CDocTemplate(248, &NouveauDoc) {}
    EConfiance MatchDocType(const std::string& path, IIhmProjetDoc** ouvert) override
    {
        // The base class decides first, and only a native answer is lowered. Every other answer,
        // with the document it may report through the pointer, passes unchanged.
        EConfiance c = CDocTemplate::MatchDocType(path, ouvert);
        if (c == EConfiance::kNative && LangageDuFichier(path) != IIhmProjetDoc::kLangageLd)
            c = EConfiance::kEtrangere;
        return c;
    }
};

class DocTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        dossier = ScratchFolder("templates");
        pMdi = std::make_unique<QMdiArea>();
        pMdi->resize(800, 600);
        manager.SetZoneMdi(pMdi.get());
        auto fbd = std::make_unique<CIhmDocTemplate>(&NouveauDoc);
        // This lets the FBD template read the language of a file, so that it can turn down a
        // ladder project with the same extension.
        fbd->SetLecteurLangage(&LangageDuFichier);
        Cadres(*fbd);
        // The manager takes ownership and hands back a plain pointer to the base class. The cast
        // holds because the object was created as a CIhmDocTemplate just above.
        pFbd = static_cast<CIhmDocTemplate*>(manager.AddDocTemplate(std::move(fbd)));
        pLd = manager.AddDocTemplate(std::make_unique<CLdTemplateTest>());
        auto faceAvant = std::make_unique<CIhmDocTemplateFaceAvant>(&NouveauDoc);
        Cadres(*faceAvant);
        pFaceAvant = manager.AddDocTemplate(std::move(faceAvant));
    }

    // Gives a template a maker for all three kinds of frame. The front panel template gets them
    // too, yet opens only one, as its test shows; the ladder template gets none.
    static void Cadres(CDocTemplate& modele)
    {
        for (ECadre kind : {ECadre::kFaceAvant, ECadre::kSupervision, ECadre::kEdition})
            modele.SetCreateurCadre(kind, [](IIhmProjetDoc&) { return new QLabel("vue"); });
    }

    std::string Fichier(const std::string& nom, char langage)
    {
        const std::string path = (dossier / nom).string();
        // The temporary stream is closed at the end of the statement, so the digit is on disk
        // before the path is returned. The language must be a char: an int would be written as its
        // number.
        std::ofstream(path) << langage;
        return path;
    }

    std::filesystem::path dossier;
    std::unique_ptr<QMdiArea> pMdi;
    // Declared after the MDI area, so the manager and its templates are destroyed while the area
    // still exists. The three pointers below are borrowed from it.
    CIhmDocManager manager;
    CIhmDocTemplate* pFbd = nullptr;
    CDocTemplate* pLd = nullptr;
    CDocTemplate* pFaceAvant = nullptr;
};

TEST_F(DocTemplateTest, eachProjectFileGoesToTheTemplateOfItsLanguage)
{
    const std::string fbd = Fichier("prog.qy2", '2');
    // The extension in capitals must match as well.
    const std::string ld = Fichier("LADDER.QY2", '1');
    EXPECT_EQ(pFbd->MatchDocType(fbd), EConfiance::kNative);
    EXPECT_EQ(pLd->MatchDocType(fbd), EConfiance::kEtrangere);
    EXPECT_EQ(pFbd->MatchDocType(ld), EConfiance::kEtrangere);
    EXPECT_EQ(pLd->MatchDocType(ld), EConfiance::kNative);
    // This file is never created; its extension alone is enough to turn it down.
    EXPECT_EQ(pFbd->MatchDocType((dossier / "autre.txt").string()), EConfiance::kEtrangere);

    IIhmProjetDoc* docFbd = manager.OpenDocumentFile(fbd);
    ASSERT_NE(docFbd, nullptr);
    EXPECT_EQ(pFbd->GetDocuments(), std::vector<IIhmProjetDoc*>{docFbd});
    IIhmProjetDoc* docLd = manager.OpenDocumentFile(ld);
    ASSERT_NE(docLd, nullptr);
    EXPECT_EQ(pLd->GetDocuments(), std::vector<IIhmProjetDoc*>{docLd});
    // The same file again: the document already open.
    EXPECT_EQ(manager.OpenDocumentFile(fbd), docFbd);
    EXPECT_EQ(pFbd->GetDocuments().size(), 1u);
}

TEST_F(DocTemplateTest, anFbdDocumentOpensItsThreeFramesHiddenAndTheDocumentShowsThem)
{
    auto* doc = static_cast<CDocTest*>(pFbd->OpenDocumentFile(Fichier("a.qy2", '2')));
    ASSERT_NE(doc, nullptr);
    const auto cadres = pFbd->GetCadres(*doc);
    ASSERT_EQ(cadres.size(), 3u);
    EXPECT_EQ(cadres[0].first, ECadre::kFaceAvant);
    EXPECT_EQ(cadres[1].first, ECadre::kSupervision);
    EXPECT_EQ(cadres[2].first, ECadre::kEdition);
    for (const auto& [kind, fenetre] : cadres)
        EXPECT_FALSE(fenetre->isVisible());
    // Of the three frames, this checks that the front panel has no maximise button.
    EXPECT_FALSE(cadres[0].second->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The template calls AfficherCadres once; showing the frames is left to the document.
    EXPECT_EQ(doc->m_nAffichages, 1);
    EXPECT_FALSE(doc->IsImport());
    EXPECT_EQ(pMdi->subWindowList().size(), 3);

    // A file that cannot be read leaves neither a document nor a frame.
    EXPECT_EQ(pFbd->OpenDocumentFile(Fichier("vide.qy2", '0')), nullptr);
    EXPECT_EQ(pFbd->GetDocuments().size(), 1u);
    EXPECT_EQ(pMdi->subWindowList().size(), 3);

    // Removing the document also takes its frames out of the MDI area, and the pointer isn't used
    // afterwards.
    pFbd->RemoveDocument(doc);
    EXPECT_TRUE(pFbd->GetDocuments().empty());
    EXPECT_TRUE(pMdi->subWindowList().isEmpty());
}

TEST_F(DocTemplateTest, anImportShowsOnlyTheEditingFrameAndMarksTheDocument)
{
    IIhmProjetDoc* doc = pFbd->ImportDocument(Fichier("ancien.qrn", '2'));
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsImport());
    // The mark stays on the document, while the template's own flag is down again after the
    // import; otherwise the next opened file would be marked too.
    EXPECT_FALSE(pFbd->IsImport());
    // A child widget counts as visible only if its parents are, so without this the editing frame
    // would also report false.
    pMdi->show();
    for (const auto& [kind, fenetre] : pFbd->GetCadres(*doc))
        EXPECT_EQ(fenetre->isVisible(), kind == ECadre::kEdition);
    // Documents made afterwards are no imports.
    EXPECT_FALSE(pFbd->OpenDocumentFile(Fichier("b.qy2", '2'))->IsImport());
}

TEST_F(DocTemplateTest, aFrontPanelAloneIsOneVisibleWindowWithItsTitle)
{
    pMdi->show();
    // No file is named. Reading an empty path would give language 0 and fail, so getting a
    // document shows that nothing was read.
    IIhmProjetDoc* doc = pFaceAvant->OpenDocumentFile({});
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsFaceAvant());
    const auto cadres = pFaceAvant->GetCadres(*doc);
    ASSERT_EQ(cadres.size(), 1u);
    EXPECT_TRUE(cadres[0].second->isVisible());
    EXPECT_EQ(cadres[0].second->windowTitle(), QString::fromUtf8("Contrôle distant de la face avant"));
    // The document holds its title in Windows-1252 and the window in Unicode, so it is converted
    // before being compared with the same words.
    EXPECT_EQ(platform::Cp1252ToUtf8(doc->GetTitle()), "Contrôle distant de la face avant");
}

TEST_F(DocTemplateTest, aNewDocumentComesFromTheFbdTemplateAndNoneWithoutTemplates)
{
    IIhmProjetDoc* doc = manager.OnFileNew();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(pFbd->GetDocuments(), std::vector<IIhmProjetDoc*>{doc});

    // The fixture has no notifier of its own, so one is put in place here to catch the message of
    // the manager without templates.
    platform::RecordingNotifier notifier;
    platform::ScopedNotifier guard(notifier);
    CIhmDocManager vide;
    EXPECT_EQ(vide.OnFileNew(), nullptr);
    ASSERT_EQ(notifier.calls.size(), 1u);
    EXPECT_EQ(notifier.calls[0].text, LoadLangString(CIhmDocManager::AFX_IDP_FAILED_TO_CREATE_DOC));
}

TEST_F(DocTemplateTest, theOpenDialogListsTheProjectTypeOnceThenPreviousFilesThenAll)
{
    std::string ext;
    // With no template given, the types of all templates are gathered. The three templates share
    // one project type, which is listed once, and its extension comes back through the last
    // argument.
    auto filtres = manager.ListeFiltres(nullptr, true, &ext);
    ASSERT_EQ(filtres.size(), 3u);
    EXPECT_EQ(filtres[0].nom, "Document Quarnware 2 (.qy2)");
    EXPECT_EQ(filtres[0].motif, "*.qy2");
    EXPECT_EQ(filtres[1].nom, "Document Quarn1(.qrn)");
    EXPECT_EQ(filtres[1].motif, "*.qrn");
    EXPECT_EQ(filtres[2].motif, "*.*");
    EXPECT_EQ(ext, ".qy2");

    // A name given (save as): no previous-generation entry; one template.
    filtres = manager.ListeFiltres(pLd, false);
    ASSERT_EQ(filtres.size(), 2u);
    EXPECT_EQ(filtres[0].motif, "*.qy2");
    EXPECT_EQ(filtres[1].motif, "*.*");
}

} // namespace
