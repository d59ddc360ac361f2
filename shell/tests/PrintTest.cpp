// Printing in the running program: File > Print of an FBD sheet to a PDF
// file through the print dialog, with the header and footer cells filled
// for each page, the pages as they look (white around the sheet, pictures
// without black squares, the summary in the program's language whatever the
// machine's), the printer kept for the next jobs, and the jobs that are
// refused with their messages.
#include "ProgrammeTestSupport.h"

#include "DataExchange.h"
#include "Settings.h"
#include "frames/EditFrame.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"
#include "print/PrintInfo.h"
#include "print/TableauView.h"
#include "gdi/Dc.h"
#include "views/BaseView.h"

#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdEditView.h"

#include "dialogs/IhmDlgParam.h"
#include "dialogs/IhmDlgPrintConfig.h"
#include "parampages/IhmParamCommun.h"

#include "blocks/FctGraphe.h"
#include "core/LangString.h"
#include "documents/IhmProjetDoc.h"
#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxLdFond.h"
#include "ladder/FctLdDispatcher.h"
#include "platform/Text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

enum : uint32_t { kZoom150 = 32947, kPrint = 57607, kPrintSetup = 57606, kPreview = 57609, kSaveAs = 57604, kClose = 57602 };

// The text of a PDF file as pdftotext reads it, pages separated by form
// feeds.
std::string TextePdf(const std::filesystem::path& pdf)
{
    const std::filesystem::path txt = pdf.string() + ".txt";
    const std::string commande = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
    if (std::system(commande.c_str()) != 0)
        return {};
    std::ifstream in(txt);
    std::stringstream texte;
    texte << in.rdbuf();
    return texte.str();
}

// Page 1 of a PDF as a picture at that resolution.
QImage PagePdf(const std::filesystem::path& pdf, int dpi)
{
    const std::string sortie = pdf.string() + ".page1";
    const std::string commande = platform::Format("pdftoppm -r %d -f 1 -l 1 -singlefile -png '%s' '%s'", dpi,
        pdf.string().c_str(), sortie.c_str());
    if (std::system(commande.c_str()) != 0)
        return {};
    return QImage(QString::fromStdString(sortie + ".png"));
}

// Every page of a PDF as a picture at that resolution, in page order.
std::vector<QImage> PagesImages(const std::filesystem::path& pdf, int dpi)
{
    const std::filesystem::path dossier = pdf.string() + ".pages";
    std::filesystem::create_directories(dossier);
    const std::string commande = platform::Format("pdftoppm -r %d -png '%s' '%s'", dpi, pdf.string().c_str(),
        (dossier / "p").string().c_str());
    if (std::system(commande.c_str()) != 0)
        return {};
    // pdftoppm numbers the pages with as many digits as the last one needs.
    std::vector<std::filesystem::path> fichiers;
    for (const auto& entree : std::filesystem::directory_iterator(dossier))
        fichiers.push_back(entree.path());
    std::sort(fichiers.begin(), fichiers.end());
    std::vector<QImage> pages;
    for (const auto& fichier : fichiers)
        pages.emplace_back(QString::fromStdString(fichier.string()));
    return pages;
}

// The pictures a PDF file holds, as pdfimages extracts them.
std::vector<QImage> ImagesPdf(const std::filesystem::path& pdf)
{
    const std::filesystem::path dossier = pdf.string() + ".images";
    std::filesystem::create_directories(dossier);
    const std::string commande =
        platform::Format("pdfimages -png '%s' '%s'", pdf.string().c_str(), (dossier / "i").string().c_str());
    std::vector<QImage> images;
    if (std::system(commande.c_str()) != 0)
        return images;
    for (const auto& entree : std::filesystem::directory_iterator(dossier))
        images.emplace_back(QString::fromStdString(entree.path().string()));
    return images;
}

// Whether a picture of the PDF shows that one: its size, and its colours
// wherever it is not white (the white of a picture is printed transparent),
// up to what the PDF's lossy compression of pictures changes.
bool ContientImage(const std::vector<QImage>& images, const QImage& cherchee)
{
    return std::any_of(images.begin(), images.end(), [&](const QImage& image) {
        if (image.size() != cherchee.size())
            return false;
        int points = 0;
        int ecarts = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb attendu = cherchee.pixel(x, y);
                if (qRed(attendu) + qGreen(attendu) + qBlue(attendu) >= 3 * 250)
                    continue;
                const QRgb vu = image.pixel(x, y);
                ++points;
                if (std::max({std::abs(qRed(vu) - qRed(attendu)), std::abs(qGreen(vu) - qGreen(attendu)),
                              std::abs(qBlue(vu) - qBlue(attendu))}) > 80)
                    ++ecarts;
            }
        return points > 0 && ecarts * 20 <= points;
    });
}

// The pixels of a page close to a colour.
int PixelsDeCouleur(const QImage& page, QRgb couleur)
{
    int n = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            if (std::abs(qRed(p) - qRed(couleur)) < 12 && std::abs(qGreen(p) - qGreen(couleur)) < 12 &&
                std::abs(qBlue(p) - qBlue(couleur)) < 12)
                ++n;
        }
    return n;
}

// Whether a square of that side is black all over somewhere on the page:
// lines and letters are thinner.
bool CarreNoir(const QImage& page, int cote)
{
    // Per column, the black pixels running down to this row.
    std::vector<int> hauteurs(size_t(page.width()), 0);
    for (int y = 0; y < page.height(); ++y) {
        int suite = 0;
        for (int x = 0; x < page.width(); ++x) {
            int& h = hauteurs[size_t(x)];
            h = qGray(page.pixel(x, y)) < 60 ? h + 1 : 0;
            suite = h >= cote ? suite + 1 : 0;
            if (suite >= cote)
                return true;
        }
    }
    return false;
}

// Whether a pixel of a picture is black (a line or a letter).
bool Noir(const QImage& image, int x, int y)
{
    return image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 60;
}

// The rectangle around the black pixels of a picture.
QRect Encre(const QImage& image)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Noir(image, x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

// The black pixels of picture a within ra that have no black pixel near the
// same place of picture b within rb, b being ab times as large; then the
// count of a's black pixels there.
std::pair<int, int> EncreSeule(const QImage& a, const QRect& ra, const QImage& b, const QRect& rb, double ab)
{
    int encres = 0;
    int seules = 0;
    const int rayon = 1 + int(ab);
    for (int y = ra.top(); y <= ra.bottom(); ++y)
        for (int x = ra.left(); x <= ra.right(); ++x) {
            if (!Noir(a, x, y))
                continue;
            ++encres;
            const int bx = rb.left() + int((x - ra.left()) * ab);
            const int by = rb.top() + int((y - ra.top()) * ab);
            bool trouvee = false;
            for (int dy = -rayon; dy <= rayon && !trouvee; ++dy)
                for (int dx = -rayon; dx <= rayon && !trouvee; ++dx)
                    trouvee = Noir(b, bx + dx, by + dy);
            seules += !trouvee;
        }
    return {seules, encres};
}

class PrintTest : public ProgrammeTest {
protected:
    // The view of the active document window's editing frame.
    void PrendreVue()
    {
        QMdiSubWindow* fenetre = Frame()->GetZoneMdi()->activeSubWindow();
        ASSERT_NE(fenetre, nullptr);
        auto* cadre = qobject_cast<CIhmEditFrame*>(fenetre->widget());
        ASSERT_NE(cadre, nullptr);
        vue = qobject_cast<CIhmBaseView*>(cadre->GetVue());
        ASSERT_NE(vue, nullptr);
    }
    void Ouvrir()
    {
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(), nullptr);
        ASSERT_NO_FATAL_FAILURE(PrendreVue());
        doc = vue->GetDocument();
        // Two blocks on the sheet.
        for (int i = 0; i < 2; ++i) {
            CFctBase* bloc = doc->GetGraphe()->NewBloc(uint16_t(1), doc);
            ASSERT_NE(bloc, nullptr);
            CGfxFonction* box = GfxCreateGraphiques(bloc, &vue->GetGestVue());
            box->SetZoom(vue->GetNumerateur(), vue->GetDenominateur());
            box->MoveTo(CPoint(120 + 200 * i, 120));
        }
    }

    // The print dialog's answer: a PDF file, as a user choosing to print to
    // a file does.
    void ImprimerVers(const std::filesystem::path& pdf)
    {
        AnswerNextDialog<QPrintDialog>([pdf](QPrintDialog& dialogue) {
            dialogue.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialogue.printer()->setOutputFileName(QString::fromStdString(pdf.string()));
            dialogue.done(QDialog::Accepted);
        });
    }

    // A block of the type on the sheet, its picture chosen as a user does:
    // a double click on the box opens its sheet, the picture of that choice
    // is clicked in the list, then OK.
    CGfxFonction* BlocChoisi(uint16_t type, int choix, const CPoint& position)
    {
        CFctBase* bloc = doc->GetGraphe()->NewBloc(type, doc);
        EXPECT_NE(bloc, nullptr);
        if (bloc == nullptr)
            return nullptr;
        CGfxFonction* box = GfxCreateGraphiques(bloc, &vue->GetGestVue());
        box->SetZoom(vue->GetNumerateur(), vue->GetDenominateur());
        box->MoveTo(position);
        AnswerNextDialog<CIhmDlgParam>([choix](CIhmDlgParam& dialogue) {
            // A block with a page of its own opens on it: the pictures are
            // on the common page, whose tab is clicked.
            auto* liste = dynamic_cast<QListWidget*>(FindControl(dialogue, CIhmParamCommun::IDC_IMAGES));
            ASSERT_NE(liste, nullptr);
            auto* onglets = dialogue.findChild<QTabWidget*>();
            for (QWidget* w = liste; onglets && w; w = w->parentWidget())
                if (const int index = onglets->indexOf(w); index >= 0) {
                    QTest::mouseClick(onglets->tabBar(), Qt::LeftButton, {}, onglets->tabBar()->tabRect(index).center());
                    break;
                }
            ASSERT_GT(liste->count(), choix);
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->item(choix)).center());
            dialogue.GetButton(1)->click();
        });
        DoubleCliquer(box);
        EXPECT_EQ(PendingDialogAnswers(), 0u);
        EXPECT_EQ(box->GetParamByte(), choix);
        return box;
    }
    // A double click on the box, as a user opens its sheet.
    void DoubleCliquer(CGfxFonction* box)
    {
        const CPoint centre = box->GetRect().CenterPoint();
        const CPoint defile = vue->GetScrollPos();
        const QPoint surBoite(centre.x - defile.x, centre.y - defile.y);
        QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, surBoite);
        ProcessEvents();
        if (QApplication::mouseButtons() & Qt::LeftButton)
            QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, surBoite);
    }

    // The sheet on one page and its summary table printed into a PDF file,
    // as a user prints them; the file.
    std::filesystem::path ImprimerAvecTableau()
    {
        CIhmPrintInfo& info = AppSettings().m_PrintInfo;
        info.m_nZoneEdition = 1;
        info.m_bImprimeTableau = true;
        const std::filesystem::path pdf = Folder() / "tableau.pdf";
        ImprimerVers(pdf);
        EXPECT_TRUE(Run(kPrint));
        return pdf;
    }

    // The whole FBD sheet printed in free mode, without the summary table.
    static CIhmPrintInfo& ModeLibre()
    {
        CIhmPrintInfo& info = AppSettings().m_PrintInfo;
        info.m_nFeuillesEdition = 0;
        info.m_nZoneEdition = 1;
        info.m_bImprimeTableau = false;
        return info;
    }

    CIhmBaseView* vue = nullptr;
    CIhmProjetDoc* doc = nullptr;
};

TEST_F(PrintTest, filePrintWritesEveryPageWithItsHeaderAndFooter)
{
    Ouvrir();
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    info.m_nFeuillesEdition = 4;
    info.m_nZoneEdition = 1;
    info.m_Textes[0] = "{Document}";
    info.m_Textes[5] = "Page {num\xe9ro de page}/{nombre de page} ({num\xe9ro de page})";
    const std::filesystem::path pdf = Folder() / "sheet.pdf";
    ImprimerVers(pdf);
    ASSERT_TRUE(Run(kPrint));
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    const std::string texte = TextePdf(pdf);
    ASSERT_FALSE(texte.empty());
    // Four sheets: one page each, the document's name on every one.
    std::string nom = doc->GetPathName().empty() ? doc->GetTitle() : doc->GetPathName();
    nom = platform::Cp1252ToUtf8(nom.substr(nom.find_last_of("\\/") + 1));
    ASSERT_FALSE(nom.empty());
    std::vector<std::string> pages;
    std::stringstream flux(texte);
    for (std::string page; std::getline(flux, page, '\f');)
        if (page.find_first_not_of(" \n") != std::string::npos)
            pages.push_back(page);
    // Four sheets, then the summary table on page 5; the document's name
    // and the page number on every page.
    ASSERT_EQ(pages.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(pages[size_t(i)].find(nom), std::string::npos) << i;
        const std::string pied = platform::Format("Page %d/5 (%d)", i + 1, i + 1);
        EXPECT_NE(pages[size_t(i)].find(pied), std::string::npos) << pages[size_t(i)];
    }
    EXPECT_EQ(pages[3].find("Propri\xc3\xa9t\xc3\xa9s"), std::string::npos);
    EXPECT_NE(pages[4].find("module : "), std::string::npos) << pages[4];
    EXPECT_NE(pages[4].find("Propri\xc3\xa9t\xc3\xa9s"), std::string::npos) << pages[4];
    // Under its heading the module draws its own text: the cycle line, the
    // FBD front-panel line and the date line.
    for (uint32_t id : {36032u, 36107u, 36052u})
        EXPECT_NE(pages[4].find(platform::Cp1252ToUtf8(LoadLangString(id))), std::string::npos) << id << pages[4];
    EXPECT_TRUE(messages.calls.empty());
}

// The pages of a PDF as pdftotext reads them, blank ones left out.
std::vector<std::string> PagesPdf(const std::filesystem::path& pdf)
{
    std::vector<std::string> pages;
    std::stringstream flux(TextePdf(pdf));
    for (std::string page; std::getline(flux, page, '\f');)
        if (page.find_first_not_of(" \n") != std::string::npos)
            pages.push_back(page);
    return pages;
}

// A new FBD program, an input, NOT and an output on its sheet, printed as
// a user does on a machine speaking another language than the program.
class PrintLangueTest : public PrintTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Before the application exists, so that it reads this locale.
    PrintLangueTest()
    {
        qputenv("LANG", GetParam());
        qputenv("LC_ALL", GetParam());
        qunsetenv("LANGUAGE");
        qunsetenv("LC_MESSAGES");
    }
};

TEST_P(PrintLangueTest, theSheetPrintsOnWhiteWithItsPicturesAndTheSummaryInTheProgramsLanguage)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(), nullptr);
    auto* cadre = qobject_cast<CIhmEditFrame*>(Frame()->GetZoneMdi()->activeSubWindow()->widget());
    ASSERT_NE(cadre, nullptr);
    vue = qobject_cast<CIhmBaseView*>(cadre->GetVue());
    ASSERT_NE(vue, nullptr);
    doc = vue->GetDocument();
    vue->resize(900, 600);
    ProcessEvents();
    // Discrete input, NOT, discrete output.
    const uint16_t types[] = {35, 23, 38};
    for (int i = 0; i < 3; ++i) {
        CFctBase* bloc = doc->GetGraphe()->NewBloc(types[i], doc);
        ASSERT_NE(bloc, nullptr);
        CGfxFonction* box = GfxCreateGraphiques(bloc, &vue->GetGestVue());
        box->SetZoom(vue->GetNumerateur(), vue->GetDenominateur());
        box->MoveTo(CPoint(100 + 180 * i, 100));
    }
    const std::filesystem::path pdf = Folder() / "langue.pdf";
    ImprimerVers(pdf);
    ASSERT_TRUE(Run(kPrint));
    const std::vector<std::string> pages = PagesPdf(pdf);
    ASSERT_EQ(pages.size(), 2u);
    // The summary names the blocks in French, as the window does.
    for (const char* nom : {"Entr\xe9" "e TOR", "NON", "Sortie TOR"})
        EXPECT_NE(pages[1].find(platform::Cp1252ToUtf8(nom)), std::string::npos) << nom << pages[1];
    for (const char* anglais : {"Discrete", "input", "output", "NOT"})
        EXPECT_EQ(pages[1].find(anglais), std::string::npos) << anglais << pages[1];
    // The sheet: white where the screen shows the view's colour around it,
    // the block pictures drawn, none on a black square.
    const QImage page = PagePdf(pdf, 100);
    ASSERT_FALSE(page.isNull());
    ASSERT_NE(vue->m_couleurFond, RGB(255, 255, 255));
    // (The pictures' strokes share that blue: a few of their pixels may
    // match; the background around the sheet would cover a large part.)
    EXPECT_LT(PixelsDeCouleur(page, QColor(GetRValue(vue->m_couleurFond), GetGValue(vue->m_couleurFond),
                                        GetBValue(vue->m_couleurFond)).rgb()), page.width() * page.height() / 1000);
    EXPECT_GT(PixelsDeCouleur(page, qRgb(255, 255, 255)), page.width() * page.height() * 9 / 10);
    // Every page, the summary's block pictures and the module's boxes
    // ("Verrouillage de la face avant") on it too: white around them.
    const std::vector<QImage> images = PagesImages(pdf, 100);
    ASSERT_EQ(images.size(), 2u);
    for (size_t i = 0; i < images.size(); ++i) {
        ASSERT_FALSE(images[i].isNull()) << i;
        EXPECT_FALSE(CarreNoir(images[i], 8)) << "page " << i + 1;
    }
    EXPECT_TRUE(messages.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Locales, PrintLangueTest, ::testing::Values("C", "en_US.UTF-8"),
    [](const ::testing::TestParamInfo<const char*>& info) { return info.index == 0 ? std::string("C") : "en_US"; });

TEST_F(PrintTest, aLadderProgramPrintsTwentyRowsAPageWithTheColumnTitlesThenTheElementsInUse)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject({}, /*ladder=*/true), nullptr);
    auto* cadre = qobject_cast<CIhmLdEditFrame*>(Frame()->GetZoneMdi()->activeSubWindow()->widget());
    ASSERT_NE(cadre, nullptr);
    CIhmLdEditView* ld = cadre->GetVueLd();
    ld->resize(700, 500);
    ProcessEvents();
    ld->RendreImage();
    ASSERT_GT(ld->GetFond().GetNbLignes(), 25);
    // An input and a coil on the first row, an input on row 25: two pages
    // of rows. The second input stays out of the bars' use.
    const auto deposer = [&](char lettre, int index, int c, int r) {
        const CRect rect = ld->GetObjet(c, r)->GetRect();
        ASSERT_TRUE(ld->DeposerElement(rect.CenterPoint(), CFctBase::MakeNumeroBlocLd(uint8_t(lettre), uint8_t(index))));
    };
    ASSERT_NO_FATAL_FAILURE(deposer('I', 0, 0, 0));
    ASSERT_NO_FATAL_FAILURE(deposer('Q', 0, LD_COLONNE_BOBINE, 0));
    ASSERT_NO_FATAL_FAILURE(deposer('I', 2, 0, 24));
    // The drops fill the frame's bars, after which the frame lays the sheet
    // out at the width it gives it, over the size forced above.
    ProcessEvents();
    const int largeur = ld->width();
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    info.m_nZoneEdition = 1;
    info.m_bImprimeTableau = true;
    info.m_bTableauTout = false;
    info.m_nChoixES = 1;
    info.m_nChoixTextes = info.m_nChoixAutres = 2;
    info.m_Textes[4] = "{num\xe9ro de page}/{nombre de page}";
    const std::filesystem::path pdf = Folder() / "ladder.pdf";
    ImprimerVers(pdf);
    ASSERT_TRUE(Run(kPrint));
    EXPECT_EQ(info.m_nLignesLd, 25);
    const std::vector<std::string> pages = PagesPdf(pdf);
    ASSERT_EQ(pages.size(), 3u);
    const std::string titre = platform::Cp1252ToUtf8(ld->GetFond().GetTitreColonne(LD_COLONNE_BOBINE));
    ASSERT_FALSE(titre.empty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(pages[size_t(i)].find(titre), std::string::npos) << pages[size_t(i)];
        EXPECT_NE(pages[size_t(i)].find(platform::Format("%d/3", i + 1)), std::string::npos);
    }
    // The table lists the three elements in use, and no other.
    for (const char* nom : {"I1", "Q1", "I3"})
        EXPECT_NE(pages[2].find(nom), std::string::npos) << nom << pages[2];
    EXPECT_EQ(pages[2].find("I2"), std::string::npos) << pages[2];
    EXPECT_EQ(pages[2].find("M1"), std::string::npos) << pages[2];
    // The sheet is back at its window's width.
    EXPECT_EQ(ld->width(), largeur);
    // Every choice at "not listed": the module and the properties alone;
    // listing everything lists every element but the rung grid.
    info.m_nChoixES = info.m_nChoixTextes = info.m_nChoixAutres = 2;
    EXPECT_EQ(CIhmTableauView(*ld->GetDocument(), info).GetNbBlocs(), 0u);
    EXPECT_EQ(CIhmTableauView(*ld->GetDocument(), info).GetNbDevices(), 2u);
    info.m_bTableauTout = true;
    EXPECT_EQ(CIhmTableauView(*ld->GetDocument(), info).GetNbBlocs(),
        ld->GetDocument()->GetGraphe()->GetBlocs().GetCount() - 1);
}

TEST_F(PrintTest, summaryTableEntriesTallerThanAPageStandAloneAndShortOnesShareOne)
{
    Ouvrir();
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    CIhmTableauView tableau(*doc, info);
    // Two blocks, the module and the properties; no extension.
    ASSERT_EQ(tableau.GetNbBlocs(), 2u);
    ASSERT_EQ(tableau.GetNbDevices(), 2u);
    QImage ecran(10, 10, QImage::Format_RGB32);
    QPainter painter(&ecran);
    CDC dc(painter);
    tableau.SetHauteurPage(5);
    EXPECT_EQ(tableau.PaginateTable(dc), 4);
    tableau.SetHauteurPage(100000);
    EXPECT_EQ(tableau.PaginateTable(dc), 1);
    // Drawing a page past the last draws nothing and does not fail.
    tableau.OnDraw(dc, 2);
}

// A picture chosen on the sheet of an input or output names the block from
// then on: its sheet opens again titled for that choice, and the summary
// table prints that picture with that choice's name, neither the first
// picture nor the type's name. Each type with pictures to choose from.
TEST_F(PrintTest, aPictureChosenOnTheSheetTitlesTheSheetAndThePrintedSummaryRow)
{
    Ouvrir();
    struct SCas {
        uint16_t type;
        int choix;
        CPoint position;
        const char* nom;
        const char* titre;
    };
    const std::vector<SCas> cas = {
        {35, 3, CPoint(120, 300), "Détecteur inductif", "Entrée tout ou rien - détecteur inductif"},
        {33, 3, CPoint(320, 300), "Thermomètre", "Entrée analogique - thermomètre"},
        {38, 2, CPoint(520, 300), "Ventilateur", "Sortie tout ou rien - ventilateur"},
    };
    std::vector<CGfxFonction*> boites;
    for (const SCas& c : cas) {
        SCOPED_TRACE(c.type);
        CGfxFonction* box = BlocChoisi(c.type, c.choix, c.position);
        ASSERT_NE(box, nullptr);
        QString titre;
        AnswerNextDialog<CIhmDlgParam>([&titre](CIhmDlgParam& dialogue) {
            titre = dialogue.windowTitle();
            dialogue.reject();
        });
        DoubleCliquer(box);
        ASSERT_EQ(PendingDialogAnswers(), 0u);
        EXPECT_EQ(titre.toStdString(), c.titre);
        boites.push_back(box);
    }

    const std::filesystem::path pdf = ImprimerAvecTableau();
    const std::vector<std::string> pages = PagesPdf(pdf);
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<QImage> images = ImagesPdf(pdf);
    for (size_t i = 0; i < cas.size(); ++i) {
        SCOPED_TRACE(cas[i].type);
        CFctBase* bloc = boites[i]->GetBloc();
        const std::string premier = platform::Cp1252ToUtf8(bloc->GetLibelleLigne(0));
        ASSERT_FALSE(premier.empty());
        EXPECT_NE(pages[1].find(cas[i].nom), std::string::npos) << pages[1];
        EXPECT_EQ(pages[1].find(premier), std::string::npos) << premier << pages[1];
        const GfxImage attendue = GfxGetBitmap(bloc->GetBitmapEntree(cas[i].choix));
        const GfxImage autre = GfxGetBitmap(bloc->GetBitmapEntree(0));
        ASSERT_TRUE(attendue && autre);
        EXPECT_TRUE(ContientImage(images, *attendue));
        EXPECT_FALSE(ContientImage(images, *autre));
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(PrintTest, theSupervisionWindowPrintsAsItsOwnSectionAndAnEmptySelectionLeavesTheOthers)
{
    Ouvrir();
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    info.m_bImprimeEdition = false;
    info.m_bImprimeSupervision = true;
    info.m_bImprimeTableau = false;
    info.m_nFeuillesSupervision = 2;
    info.m_nZoneSupervision = 1;
    info.m_Textes[2] = "{num\xe9ro de page}/{nombre de page}";
    const std::filesystem::path pdf = Folder() / "supervision.pdf";
    ImprimerVers(pdf);
    ASSERT_TRUE(Run(kPrint));
    std::vector<std::string> pages = PagesPdf(pdf);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[1].find("2/2"), std::string::npos) << pages[1];
    EXPECT_EQ(info.m_Pages[2] * info.m_Pages[3], 2u);
    // Its selection printed while nothing is selected there: told, and the
    // summary table still prints.
    info.m_nZoneSupervision = 2;
    info.m_bImprimeTableau = true;
    const std::filesystem::path pdf2 = Folder() / "table.pdf";
    ImprimerVers(pdf2);
    ASSERT_TRUE(Run(kPrint));
    ASSERT_EQ(messages.Textes().size(), 1u);
    EXPECT_EQ(messages.Textes()[0], LoadLangString(37548));
    pages = PagesPdf(pdf2);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("module : "), std::string::npos) << pages[0];
}

// The print dialog offers the pages from 1 to the job's last page when
// every count is known before printing (as far as any job goes when the
// summary table has yet to count its own), and only the pages chosen there
// print; a range past the last page prints nothing.
TEST_F(PrintTest, onlyThePagesChosenInThePrintDialogPrint)
{
    Ouvrir();
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    info.m_bImprimeEdition = true;
    info.m_bImprimeSupervision = false;
    info.m_bImprimeTableau = false;
    info.m_nFeuillesEdition = 4;
    info.m_nZoneEdition = 1;
    info.m_Textes[2] = "{num\xe9ro de page}/{nombre de page}";
    struct Cas {
        bool tableau;
        int de;
        int a;
        int maxOffert;
        std::vector<std::string> pages; // what each page printed holds
    };
    const Cas cas[] = {
        {false, 2, 3, 4, {"2/4", "3/4"}},
        {false, 1, 4, 4, {"1/4", "2/4", "3/4", "4/4"}},
        {true, 5, 5, 0xFFFF, {"module : "}},
        {true, 3, 9, 0xFFFF, {"3/5", "4/5", "module : "}},
        {true, 7, 8, 0xFFFF, {}},
        {true, 6, 6, 0xFFFF, {}},
    };
    int n = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.de << ".." << c.a << (c.tableau ? " with the table" : ""));
        info.m_bImprimeTableau = c.tableau;
        const std::filesystem::path pdf = Folder() / ("pages" + std::to_string(++n) + ".pdf");
        int min = -1;
        int max = -1;
        bool plage = false;
        AnswerNextDialog<QPrintDialog>([&](QPrintDialog& d) {
            min = d.minPage();
            max = d.maxPage();
            plage = d.testOption(QAbstractPrintDialog::PrintPageRange);
            // "Pages from .. to .." chosen, as the dialog hands it to the
            // printer when accepted.
            d.printer()->setOutputFormat(QPrinter::PdfFormat);
            d.printer()->setOutputFileName(QString::fromStdString(pdf.string()));
            d.printer()->setPrintRange(QPrinter::PageRange);
            d.printer()->setFromTo(c.de, c.a);
            d.done(QDialog::Accepted);
        });
        ASSERT_TRUE(Run(kPrint));
        EXPECT_EQ(PendingDialogAnswers(), 0u);
        EXPECT_TRUE(plage);
        EXPECT_EQ(min, 1);
        EXPECT_EQ(max, c.maxOffert);
        // A range past the last page gives the printer nothing: no file,
        // where a started job wrote one blank page.
        EXPECT_EQ(std::filesystem::exists(pdf), !c.pages.empty());
        const std::vector<std::string> pages = std::filesystem::exists(pdf) ? PagesPdf(pdf) : std::vector<std::string>{};
        ASSERT_EQ(pages.size(), c.pages.size()) << ::testing::PrintToString(pages);
        // Blank pages counted too.
        if (std::filesystem::exists(pdf)) {
            EXPECT_EQ(std::ranges::count(TextePdf(pdf), '\f'), std::ssize(c.pages));
        }
        for (size_t i = 0; i < pages.size(); ++i)
            EXPECT_NE(pages[i].find(c.pages[i]), std::string::npos) << c.pages[i] << " in " << pages[i];
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// Free mode prints the whole sheet at the window's zoom above 1/1 (more
// pages across and down at 150 %), and as at 1/1 below it, where the
// screen's letters would not keep to the zoom.
TEST_F(PrintTest, freeModePrintsAtTheWindowsZoomAboveOneToOne)
{
    Ouvrir();
    CIhmPrintInfo& info = ModeLibre();
    info.m_bImprimeSupervision = false;
    struct Grille {
        uint32_t travers;
        uint32_t bas;
        size_t pages;
    };
    const auto imprimer = [&](uint32_t zoom) {
        EXPECT_TRUE(Run(zoom));
        const std::filesystem::path pdf = Folder() / ("libre" + std::to_string(zoom) + ".pdf");
        ImprimerVers(pdf);
        EXPECT_TRUE(Run(kPrint));
        // Every page, also one whose tile of the sheet is empty.
        const std::string texte = TextePdf(pdf);
        return Grille{info.m_Pages[0], info.m_Pages[1], size_t(std::count(texte.begin(), texte.end(), '\f'))};
    };
    const Grille cent = imprimer(32949);
    const Grille cinquante = imprimer(32952);
    const Grille cent50 = imprimer(kZoom150);
    EXPECT_EQ(vue->GetNumerateur(), 3);
    EXPECT_EQ(cent.pages, size_t(cent.travers * cent.bas));
    EXPECT_EQ(cent50.pages, size_t(cent50.travers * cent50.bas));
    EXPECT_EQ(cinquante.travers, cent.travers);
    EXPECT_EQ(cinquante.bas, cent.bas);
    EXPECT_GT(cent50.travers, cent.travers);
    EXPECT_GE(cent50.bas, cent.bas);
    EXPECT_GT(cent50.pages, cent.pages);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(PrintTest, freeModeCutsTheSheetIntoPagesAndPrintsThroughTheSameJob)
{
    Ouvrir();
    CIhmPrintInfo& info = ModeLibre();
    info.m_Textes[1] = "{num\xe9ro de page}/{nombre de page}";
    ASSERT_TRUE(vue->SetZoneDessin(CRect(0, 0, 3000, 2000)));
    // The whole sheet at scale 1 on A4 portrait takes more than one page.
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    const std::filesystem::path pdf = Folder() / "free.pdf";
    imprimante.setOutputFileName(QString::fromStdString(pdf.string()));
    ASSERT_TRUE(vue->Imprimer(imprimante));
    const std::string texte = TextePdf(pdf);
    const int pages = int(info.m_Pages[0] * info.m_Pages[1]);
    EXPECT_GT(pages, 1);
    EXPECT_NE(texte.find(platform::Format("%d/%d", pages, pages)), std::string::npos) << texte;
}

// The sample project (blocks, links, a comment, notes) printed whole on one
// sheet from its window at 100 % scrolled to the top left, at 150 % scrolled
// to each other corner and at 50 %: every page holds the same picture, the
// notes' texts within their frames as at 1/1.
TEST_F(PrintTest, theWholeSheetPrintsTheSameWhateverTheViewsZoomAndScrollPosition)
{
    const auto projet = Folder() / "fbd.qy2";
    std::filesystem::copy_file(std::filesystem::path(QUARN_SOURCE_DIR) / "fuzz" / "projets" / "fbd.qy2", projet);
    ASSERT_TRUE(Start({QString::fromStdString(projet.string())}));
    ASSERT_NO_FATAL_FAILURE(PrendreVue());
    vue->resize(700, 500);
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    info.m_nFeuillesEdition = 1;
    info.m_nZoneEdition = 1;
    info.m_bImprimeTableau = false;
    struct Cas {
        uint32_t zoom;
        bool droite;
        bool bas;
    };
    const Cas cas[] = {{32949, false, false}, {kZoom150, true, true}, {kZoom150, true, false},
        {kZoom150, false, true}, {32952, true, true}, {32949, true, true}};
    std::vector<std::string> textes;
    QImage reference;
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.zoom << (c.droite ? " right" : " left") << (c.bas ? " bottom" : " top"));
        ASSERT_TRUE(Run(c.zoom));
        QScrollBar* h = vue->horizontalScrollBar();
        QScrollBar* v = vue->verticalScrollBar();
        h->setValue(c.droite ? h->maximum() : 0);
        v->setValue(c.bas ? v->maximum() : 0);
        ProcessEvents();
        const uint8_t num = vue->GetNumerateur();
        const CPoint defile = vue->GetScrollPos();
        if (c.zoom == kZoom150) {
            ASSERT_EQ(defile.x > 0, c.droite);
            ASSERT_EQ(defile.y > 0, c.bas);
        }
        const std::filesystem::path pdf = Folder() / "tout.pdf";
        ImprimerVers(pdf);
        ASSERT_TRUE(Run(kPrint));
        // The window keeps its zoom and place.
        EXPECT_EQ(vue->GetNumerateur(), num);
        EXPECT_EQ(vue->GetScrollPos(), defile);
        const std::vector<std::string> pages = PagesPdf(pdf);
        ASSERT_EQ(pages.size(), 1u);
        for (const char* texte : {"B00", "B01", "B02", "B03", "Texte de la feuille", "I1", "IC", "Q8"})
            EXPECT_NE(pages[0].find(texte), std::string::npos) << texte << " in " << pages[0];
        // The same lines and letters at the same places, up to a pixel of
        // rounding.
        const QImage page = PagePdf(pdf, 50);
        if (reference.isNull()) {
            reference = page;
            continue;
        }
        ASSERT_EQ(page.size(), reference.size());
        const auto [seulesA, encreA] = EncreSeule(reference, reference.rect(), page, page.rect(), 1);
        const auto [seulesB, encreB] = EncreSeule(page, page.rect(), reference, reference.rect(), 1);
        EXPECT_GT(encreA, 0);
        EXPECT_LT(seulesA * 50, encreA) << seulesA << " of " << encreA;
        EXPECT_LT(seulesB * 50, encreB) << seulesB << " of " << encreB;
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// The visible portion, the default print area: the page holds what the
// window shows at 150 % scrolled, the blocks it cuts cut at the same place,
// and nothing of what lies out of its sight.
TEST_F(PrintTest, theVisiblePortionPrintsWhatTheWindowShows)
{
    Ouvrir();
    vue->resize(700, 500);
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    EXPECT_EQ(info.m_nZoneEdition, 0u);
    info.m_nFeuillesEdition = 1;
    info.m_bImprimeTableau = false;
    // A third block far down, out of sight.
    CFctBase* bloc = doc->GetGraphe()->NewBloc(uint16_t(1), doc);
    ASSERT_NE(bloc, nullptr);
    CGfxFonction* loin = GfxCreateGraphiques(bloc, &vue->GetGestVue());
    loin->SetZoom(vue->GetNumerateur(), vue->GetDenominateur());
    loin->MoveTo(CPoint(300, 700));
    ASSERT_TRUE(Run(kZoom150));
    ASSERT_EQ(vue->GetNumerateur(), 3);
    vue->horizontalScrollBar()->setValue(200);
    vue->verticalScrollBar()->setValue(120);
    ProcessEvents();
    ASSERT_EQ(vue->GetScrollPos(), CPoint(200, 120));
    const QImage fenetre = vue->RendreImage().copy();
    const std::filesystem::path pdf = Folder() / "visible.pdf";
    ImprimerVers(pdf);
    ASSERT_TRUE(Run(kPrint));
    // The drawing of the window (its black lines and letters) on the page,
    // scaled to the page's width: as far as the window reaches on every side
    // (the terminals' column cut at its right edge, B00 cut at its left) and
    // no further, and the same ink at the same places.
    const QImage page = PagePdf(pdf, 100);
    ASSERT_FALSE(page.isNull());
    const QRect dansFenetre = Encre(fenetre);
    const QRect surPage = Encre(page);
    ASSERT_GT(dansFenetre.width(), fenetre.width() * 9 / 10);
    ASSERT_FALSE(surPage.isEmpty());
    const double echelle = double(surPage.width()) / dansFenetre.width();
    EXPECT_NEAR(surPage.height(), dansFenetre.height() * echelle, 3);
    const auto [surPageSeule, encrePage] = EncreSeule(page, surPage, fenetre, dansFenetre, 1 / echelle);
    const auto [dansFenetreSeule, encreFenetre] = EncreSeule(fenetre, dansFenetre, page, surPage, echelle);
    EXPECT_LT(surPageSeule * 20, encrePage) << surPageSeule << " of " << encrePage;
    EXPECT_LT(dansFenetreSeule * 20, encreFenetre) << dansFenetreSeule << " of " << encreFenetre;
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// Margins that the settings file may hold but no page can: they leave the
// body a millionth or a millionth of a millionth of an inch. The job keeps
// a body on the page and a page count a printer can take.
TEST_F(PrintTest, marginsLeavingNoBodyAreHeldToThePageAndThePageCountStaysBounded)
{
    Ouvrir();
    CIhmPrintInfo& info = ModeLibre();
    ASSERT_TRUE(vue->SetZoneDessin(CRect(0, 0, 1000, 700)));
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    const double dpi = imprimante.resolution();
    const QRect page = imprimante.pageLayout().paintRectPixels(imprimante.resolution());
    for (double reste : {1e-12, 1e-6}) {
        SCOPED_TRACE(reste);
        const double l = (page.width() / dpi - reste) / 2;
        const double h = (page.height() / dpi - reste) / 2;
        info.m_Marges = {l, h, l, h};
        const std::filesystem::path pdf = Folder() / "marges.pdf";
        imprimante.setOutputFileName(QString::fromStdString(pdf.string()));
        ASSERT_TRUE(vue->Imprimer(imprimante));
        const int pages = int(info.m_Pages[0] * info.m_Pages[1]);
        EXPECT_GE(pages, 1);
        EXPECT_LE(pages, 100);
        EXPECT_TRUE(std::filesystem::file_size(pdf) > 0);
        EXPECT_LE(int(PagesPdf(pdf).size()), pages);
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(PrintTest, printPreviewHidesTheMainBarWhileItShowsThePages)
{
    Ouvrir();
    QToolBar* barre = Frame()->GetBarre(CIhmMainFrame::ID_BARRE_PRINCIPALE);
    ASSERT_NE(barre, nullptr);
    ASSERT_TRUE(barre->isVisible());
    bool visiblePendant = true;
    AnswerNextDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog& apercu) {
        visiblePendant = barre->isVisible();
        apercu.reject();
    });
    ASSERT_TRUE(Run(kPreview));
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    EXPECT_FALSE(visiblePendant);
    EXPECT_TRUE(barre->isVisible());
}

TEST_F(PrintTest, refusedJobsSayWhy)
{
    Ouvrir();
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    const std::filesystem::path pdf = Folder() / "none.pdf";
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(QString::fromStdString(pdf.string()));
    // No window chosen: the message names the print configuration.
    info.m_bImprimeEdition = info.m_bImprimeSupervision = info.m_bImprimeTableau = false;
    EXPECT_FALSE(vue->Imprimer(imprimante));
    ASSERT_EQ(messages.Textes().size(), 1u);
    EXPECT_EQ(messages.Textes()[0], FormatLang(37155, LoadLangString(36061)));
    // The selection printed while nothing is selected.
    info.m_bImprimeEdition = true;
    info.m_nZoneEdition = 2;
    vue->DeselectAll(true);
    EXPECT_FALSE(vue->Imprimer(imprimante));
    ASSERT_EQ(messages.Textes().size(), 2u);
    EXPECT_EQ(messages.Textes()[1], LoadLangString(37547));
    EXPECT_FALSE(std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 0 &&
        !TextePdf(pdf).empty() && TextePdf(pdf).find_first_not_of(" \n\f") != std::string::npos);
}

// File > Print tells what cannot print before its dialog opens: with no
// window chosen the dialog does not open at all; an empty selection is told
// once, before the dialog, and the window keeps its zoom while it shows.
TEST_F(PrintTest, filePrintTellsWhatCannotPrintBeforeItsDialog)
{
    Ouvrir();
    ASSERT_NO_FATAL_FAILURE(PrendreVue());
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    const std::filesystem::path pdf = Folder() / "table.pdf";
    int dialogues = 0;
    size_t ditsAvant = 0;
    std::pair<uint8_t, uint8_t> zoomPendant;
    AnswerNextDialog<QPrintDialog>([&](QPrintDialog& d) {
        ++dialogues;
        ditsAvant = messages.Textes().size();
        zoomPendant = {vue->GetNumerateur(), vue->GetDenominateur()};
        d.printer()->setOutputFormat(QPrinter::PdfFormat);
        d.printer()->setOutputFileName(QString::fromStdString(pdf.string()));
        d.done(QDialog::Accepted);
    });
    info.m_bImprimeEdition = info.m_bImprimeSupervision = info.m_bImprimeTableau = false;
    ASSERT_TRUE(Run(kPrint));
    EXPECT_EQ(dialogues, 0);
    EXPECT_EQ(PendingDialogAnswers(), 1u);
    ASSERT_EQ(messages.Textes().size(), 1u);
    EXPECT_EQ(messages.Textes()[0], FormatLang(37155, LoadLangString(36061)));

    info.m_bImprimeEdition = info.m_bImprimeTableau = true;
    info.m_nZoneEdition = 2;
    ASSERT_TRUE(Run(32952));
    vue->DeselectAll(true);
    const std::pair<uint8_t, uint8_t> zoom = {vue->GetNumerateur(), vue->GetDenominateur()};
    ASSERT_NE(zoom, std::make_pair(uint8_t(1), uint8_t(1)));
    ASSERT_TRUE(Run(kPrint));
    EXPECT_EQ(dialogues, 1);
    EXPECT_EQ(ditsAvant, 2u);
    EXPECT_EQ(zoomPendant, zoom);
    ASSERT_EQ(messages.Textes().size(), 2u) << ::testing::PrintToString(messages.Textes());
    EXPECT_EQ(messages.Textes()[1], LoadLangString(37547));
    // The table still prints.
    EXPECT_EQ(PagesPdf(pdf).size(), 1u);
}

TEST_F(PrintTest, printSetupEditsTheSettingsTheNextJobUses)
{
    Ouvrir();
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    info.m_bImprimeSupervision = true;
    AnswerNextDialog<CIhmDlgPrintConfig>([](CIhmDlgPrintConfig& d) {
        // An FBD program: no table choices; the sheets list follows its box.
        EXPECT_FALSE(d.m_pChoix[0]->buttons().front()->isVisible());
        EXPECT_TRUE(d.m_pFeuillesEdition->isEnabled());
        d.m_pSupervision->setChecked(false);
        EXPECT_FALSE(d.m_pFeuillesSupervision->isEnabled());
        EXPECT_FALSE(d.m_pFondSupervision->isEnabled());
        EXPECT_FALSE(d.m_pZoneSupervision->buttons().front()->isEnabled());
        d.m_pFeuillesEdition->setCurrentIndex(1);
        d.m_pZoneEdition->button(0)->setChecked(true);
        d.accept();
    });
    ASSERT_TRUE(Run(kPrintSetup));
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    EXPECT_FALSE(info.m_bImprimeSupervision);
    EXPECT_EQ(info.m_nFeuillesEdition, 2u);
    EXPECT_EQ(info.m_nZoneEdition, 1u);
    // The next job prints two sheets.
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(QString::fromStdString((Folder() / "two.pdf").string()));
    ASSERT_TRUE(vue->Imprimer(imprimante));
    EXPECT_EQ(info.m_Pages[0] * info.m_Pages[1], 2u);
}

TEST_F(PrintTest, thePrinterChosenServesTheNextJobsAndTheCommandLinePrint)
{
    Ouvrir();
    const std::filesystem::path projet = Folder() / "pompe.qy2";
    AnswerNextFileDialog(projet);
    ASSERT_TRUE(Run(kSaveAs));
    // The print dialog's printer: a PDF file.
    const std::filesystem::path pdf = Folder() / "choisie.pdf";
    ImprimerVers(pdf);
    ASSERT_TRUE(Run(kPrint));
    ASSERT_EQ(PagesPdf(pdf).size(), 2u);
    std::filesystem::remove(pdf);
    // The page set-up and the next print dialog open on it.
    AnswerNextDialog<CIhmDlgPrintConfig>([this, pdf](CIhmDlgPrintConfig& d) {
        AnswerNextDialog<QPageSetupDialog>([pdf](QPageSetupDialog& miseEnPage) {
            EXPECT_EQ(miseEnPage.printer()->outputFileName().toStdString(), pdf.string());
            miseEnPage.accept();
        });
        d.m_pMiseEnPage->click();
        d.accept();
    });
    ASSERT_TRUE(Run(kPrintSetup));
    AnswerNextDialog<QPrintDialog>([pdf](QPrintDialog& dialogue) {
        EXPECT_EQ(dialogue.printer()->outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(dialogue.printer()->outputFileName().toStdString(), pdf.string());
        dialogue.reject();
    });
    ASSERT_TRUE(Run(kPrint));
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // The command line's print: the project opens, prints there without a
    // dialog, and closes.
    ASSERT_TRUE(Run(kClose));
    ASSERT_TRUE(ImprimerProjet(Frame(), projet.string()));
    EXPECT_EQ(PagesPdf(pdf).size(), 2u);
    EXPECT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
    EXPECT_TRUE(messages.calls.empty());
}

// A printable view scrolls over 100 x 100 until it knows its size; the
// summary table over 400 x 400 until the job gives it the page body; the
// sheet over itself and its margin, at every zoom.
TEST_F(PrintTest, printableViewsOpenWithTheirScrollSizeAndRange)
{
    Ouvrir();
    CIhmPrintView vide;
    vide.resize(80, 60);
    vide.show();
    ProcessEvents();
    vide.OnInitialUpdate();
    const QSize page = vide.viewport()->size();
    ASSERT_LT(page.width(), 100);
    EXPECT_EQ(vide.GetTotalSize(), CSize(100, 100));
    EXPECT_EQ(vide.horizontalScrollBar()->maximum(), 100 - page.width());
    EXPECT_EQ(vide.verticalScrollBar()->maximum(), 100 - page.height());
    EXPECT_EQ(vide.horizontalScrollBar()->pageStep(), page.width());

    CIhmTableauView tableau(*doc, AppSettings().m_PrintInfo);
    EXPECT_EQ(tableau.GetTotalSize(), CSize(400, 400));

    for (uint32_t zoom : {32949u, 32947u, 32952u}) {
        ASSERT_TRUE(Run(zoom));
        const CSize taille = vue->GetTailleDefilement();
        EXPECT_EQ(vue->GetTotalSize(), taille) << zoom;
        EXPECT_EQ(vue->horizontalScrollBar()->maximum(), std::max(0, taille.cx - vue->viewport()->width())) << zoom;
        EXPECT_EQ(vue->verticalScrollBar()->maximum(), std::max(0, taille.cy - vue->viewport()->height())) << zoom;
    }
}

TEST_F(PrintTest, headerDialogInsertsFieldsAndKeepsTextAndLogoApart)
{
    ASSERT_TRUE(Start());
    CIhmDlgPrintEnTete d;
    d.m_Textes = {"a", "", "{image:logo.bmp}", "", "", "b"};
    d.show();
    d.m_pCellules[0]->setPlainText("p");
    d.m_pCellules[0]->moveCursor(QTextCursor::End);
    d.ChoisirCellule(0);
    d.m_pChamps[0]->click();
    EXPECT_EQ(d.m_pCellules[0]->toPlainText().toStdString(), "p{num\u00e9ro de page}");
    // Text to logo asks; No keeps the text.
    AnswerMessage(platform::IDNO);
    d.OnLogo();
    EXPECT_EQ(d.m_pCellules[0]->toPlainText().toStdString(), "p{num\u00e9ro de page}");
    EXPECT_TRUE(d.m_pTexte->isChecked());
    AnswerMessage(platform::IDYES);
    d.OnLogo();
    EXPECT_TRUE(d.m_pCellules[0]->toPlainText().isEmpty());
    EXPECT_FALSE(d.m_pChamps[0]->isEnabled());
    d.PlacerImage("c:\\img\\l.bmp");
    EXPECT_EQ(d.m_pCellules[0]->toPlainText().toStdString(), "{image:c:\\img\\l.bmp}");
    EXPECT_TRUE(d.m_pCellules[0]->isReadOnly());
    // A logo goes back to text without a question.
    d.OnTexte();
    EXPECT_TRUE(d.m_pCellules[0]->toPlainText().isEmpty());
    EXPECT_FALSE(d.m_pCellules[0]->isReadOnly());
    EXPECT_EQ(messages.calls.size(), 2u);
    d.m_pCellules[1]->setPlainText("{Document}");
    d.accept();
    EXPECT_EQ(d.m_Textes[1], "{Document}");
    EXPECT_EQ(d.m_Textes[0], "");
}

// Print set-up, then its headers button: the field buttons and the
// remove-logo button show their pictures (page number, page count, date,
// time, document name, logo struck out), each with its tip.
TEST_F(PrintTest, theHeaderDialogFromPrintSetupShowsItsFieldButtonsAsPictures)
{
    Ouvrir();
    bool vu = false;
    AnswerNextDialog<CIhmDlgPrintConfig>([this, &vu](CIhmDlgPrintConfig& d) {
        AnswerNextDialog<CIhmDlgPrintEnTete>([&vu](CIhmDlgPrintEnTete& entete) {
            vu = true;
            const std::pair<QPushButton*, uint32_t> boutons[] = {{entete.m_pChamps[0], 295},
                {entete.m_pChamps[1], 296}, {entete.m_pChamps[2], 298}, {entete.m_pChamps[3], 297},
                {entete.m_pChamps[4], 299}, {entete.m_pRetirerImage, 300}};
            std::vector<QImage> vues;
            for (const auto& [bouton, id] : boutons) {
                const GfxImage image = LoadBitmapResource(id);
                ASSERT_TRUE(image && !image->isNull()) << id;
                EXPECT_TRUE(bouton->text().isEmpty()) << id;
                EXPECT_FALSE(bouton->toolTip().isEmpty()) << id;
                const QImage montree = bouton->icon().pixmap(image->size()).toImage().convertToFormat(QImage::Format_ARGB32);
                EXPECT_EQ(montree, image->convertToFormat(QImage::Format_ARGB32)) << id;
                EXPECT_TRUE(bouton->isVisible() && bouton->width() >= image->width()) << id;
                vues.push_back(montree);
            }
            // Six different pictures.
            for (size_t i = 0; i < vues.size(); ++i)
                for (size_t j = i + 1; j < vues.size(); ++j)
                    EXPECT_NE(vues[i], vues[j]) << i << " " << j;
            EXPECT_EQ(entete.m_pRetirerImage->toolTip(), QString::fromUtf8("Retirer image"));
            entete.reject();
        });
        d.m_pEnTetes->click();
        d.reject();
    });
    ASSERT_TRUE(Run(kPrintSetup));
    EXPECT_TRUE(vu);
    EXPECT_EQ(PendingDialogAnswers(), 0u);
}

TEST(PrintFieldsTest, fieldsAreReplacedEverywhereAndLogoCellsKeptAsTheyAre)
{
    CIhmPrintInfo info;
    info.m_Textes = {"{num\xe9ro de page}-{num\xe9ro de page}", "{nombre de page}", "{Document}",
        "{image:logo.png}", "{image:logo.png", "{date} {heure}"};
    info.ReplaceHeaderFooterFields(3, 7, "d", "h", "C:\\projets\\pompe.qy2");
    EXPECT_EQ(info.m_TextesRemplaces[0], "3-3");
    EXPECT_EQ(info.m_TextesRemplaces[1], "7");
    EXPECT_EQ(info.m_TextesRemplaces[2], "pompe.qy2");
    EXPECT_EQ(info.m_TextesRemplaces[3], "{image:logo.png}");
    EXPECT_EQ(info.m_TextesRemplaces[5], "d h");
    EXPECT_EQ(CIhmPrintInfo::GetImageTagName(info.m_Textes[3]), "logo.png");
    EXPECT_EQ(CIhmPrintInfo::GetImageTagName(info.m_Textes[4]), "");
    EXPECT_EQ(CIhmPrintInfo::GetImageTagName("plain"), "");
}

} // namespace

// The words of a PDF's pages as pdftotext places them, in points, with each
// page's width.
struct SMotPdf {
    std::string texte;
    double gauche = 0;
    double droite = 0;
    double largeurPage = 0;
};
std::vector<SMotPdf> MotsPdf(const std::filesystem::path& pdf)
{
    const std::filesystem::path html = pdf.string() + ".html";
    const std::string commande = "pdftotext -bbox '" + pdf.string() + "' '" + html.string() + "'";
    std::vector<SMotPdf> mots;
    if (std::system(commande.c_str()) != 0)
        return mots;
    std::ifstream in(html);
    double largeur = 0;
    const auto nombre = [](const std::string& ligne, const std::string& nom) {
        const size_t at = ligne.find(nom + "=\"");
        return at == std::string::npos ? 0.0 : std::stod(ligne.substr(at + nom.size() + 2));
    };
    for (std::string ligne; std::getline(in, ligne);) {
        if (ligne.find("<page ") != std::string::npos)
            largeur = nombre(ligne, "width");
        const size_t debut = ligne.find("\">");
        const size_t fin = ligne.find("</word>");
        if (ligne.find("<word ") != std::string::npos && debut != std::string::npos && fin != std::string::npos)
            mots.push_back({ligne.substr(debut + 2, fin - debut - 2), nombre(ligne, "xMin"), nombre(ligne, "xMax"), largeur});
    }
    return mots;
}

// A display's screen picture of 18 cells a line is wider than a page: the
// summary prints it whole, shrunk to the page's width, for the FBD display
// block and the ladder text element alike; the last cells of a line are on
// the page, within its right margin. A comment wider than the page wraps.
class PrintEcranTest : public PrintTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PrintEcranTest, theSummaryPrintsADisplaysWholeScreenWithinThePage)
{
    const bool ladder = GetParam();
    const std::string texte = "WXYZ";
    CFctBase* ecran = nullptr;
    if (ladder) {
        ASSERT_TRUE(Start());
        doc = NewProject({}, /*ladder=*/true);
        ASSERT_NE(doc, nullptr);
        CBaseGestObjet& blocs = doc->GetGraphe()->GetBlocs();
        for (POSITION pos = blocs.GetHeadPosition(); pos != nullptr && !ecran;)
            if (auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos)); bloc && bloc->GetType() == 154)
                ecran = bloc;
        ASSERT_NE(ecran, nullptr);
        // The 72 characters of the screen, line by line: the text in the
        // last four cells of the second line.
        for (int k = 0; k < 72; ++k)
            ecran->SetParamMot(1 + k, uint32_t(k >= 32 && k < 36 ? texte[size_t(k - 32)] : ' '));
    } else {
        Ouvrir();
        ecran = doc->GetGraphe()->NewBloc(uint16_t(7), doc);
        ASSERT_NE(ecran, nullptr);
        CGfxFonction* box = GfxCreateGraphiques(ecran, &vue->GetGestVue());
        box->SetZoom(vue->GetNumerateur(), vue->GetDenominateur());
        box->MoveTo(CPoint(200, 300));
        // A text at column 15 of the second line (from 1): its last cells
        // are the line's 17th and 18th.
        ecran->SetParamMot(0, 16);
        ecran->SetParamMot(1, 14);
        ecran->SetParamMot(2, 1);
        ecran->SetParamMot(3, uint32_t(texte.size()));
        for (size_t i = 0; i < texte.size(); ++i)
            ecran->SetParamMot(int(4 + i), uint32_t(texte[i]));
        ecran->UpdateNbMots();
        // A comment line longer than the page is wide wraps in its cell.
        std::string commentaire;
        for (int i = 0; i < 12; ++i)
            commentaire += "commentaire" + std::to_string(i) + " ";
        ecran->SetCommentaire(commentaire + "bout");
    }
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    info.m_bImprimeEdition = false;
    info.m_bImprimeTableau = true;
    info.m_bTableauTout = true;
    const std::filesystem::path pdf = Folder() / "ecran.pdf";
    ImprimerVers(pdf);
    ASSERT_TRUE(Run(kPrint));
    const std::vector<SMotPdf> mots = MotsPdf(pdf);
    ASSERT_FALSE(mots.empty());
    // Every character of the text printed once, in order, and every word of
    // the table within the page's margins.
    const double marge = info.m_Marges[2] * 72;
    double avant = 0;
    for (char c : texte) {
        const auto mot = std::find_if(mots.begin(), mots.end(), [c](const SMotPdf& m) { return m.texte == std::string(1, c); });
        ASSERT_NE(mot, mots.end()) << c;
        EXPECT_GT(mot->gauche, avant) << c;
        avant = mot->gauche;
    }
    if (!ladder) {
        EXPECT_NE(std::find_if(mots.begin(), mots.end(), [](const SMotPdf& m) { return m.texte == "bout"; }), mots.end());
    }
    for (const SMotPdf& mot : mots) {
        EXPECT_GE(mot.gauche, info.m_Marges[0] * 72 - 1) << mot.texte;
        EXPECT_LE(mot.droite, mot.largeurPage - marge + 1) << mot.texte;
    }
    EXPECT_TRUE(messages.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Langages, PrintEcranTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& langage) { return langage.param ? "Ladder" : "Fbd"; });
