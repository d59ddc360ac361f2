// The program configuration sheet: its tabs, the zone rule of the summer
// time, the conversions of the date page and of the communication page, and
// the sheet run by the project document's command.
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTextEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include "blocks/FctGraphe.h"
#include "core/DevQ2.h"
#include "dialogs/IhmConfigProgSheet.h"
#include "documents/IhmDocServices.h"
#include "documents/IhmProjetDoc.h"
#include "platform/Notifier.h"

namespace {

class ConfigProgSheetTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApp(); }
    static int Onglets(const CIhmConfigProgSheet& sheet) { return sheet.GetPageCount(); }
};

TEST_F(ConfigProgSheetTest, threeTabsWithoutTheCommunicationExtensionFourWithIt)
{
    SIhmConfigProgramme config;
    {
        CIhmConfigProgSheet sheet;
        sheet.Remplir(config, 90, 10, true, true, 0);
        EXPECT_EQ(Onglets(sheet), 3);
        EXPECT_FALSE(sheet.GetPageExt());
    }
    config.avecExtension = true;
    {
        // Another model of extension has no page.
        CIhmConfigProgSheet sheet;
        sheet.Remplir(config, 90, 10, true, true, 5);
        EXPECT_EQ(Onglets(sheet), 3);
    }
    CIhmConfigProgSheet sheet;
    sheet.Remplir(config, 90, 10, true, true, 2);
    EXPECT_EQ(Onglets(sheet), 4);
    EXPECT_TRUE(sheet.GetPageExt());
    // The flag is never cleared.
    EXPECT_TRUE(sheet.HasPageExt(0));
}

TEST_F(ConfigProgSheetTest, thePeriodPageShowsTheLockInFbdAndTheZxKeysInLadder)
{
    CIhmConfigProgPage2 page;
    page.Init(90, 20, true);
    EXPECT_EQ(page.m_pUnite->text(), "x 20 ms");
    EXPECT_EQ(page.m_pMultiplicateur->maximum(), 90);
    EXPECT_FALSE(page.m_pVerrou->isHidden());
    EXPECT_TRUE(page.m_pZx->isHidden());
    page.Init(0, 10, false);
    EXPECT_EQ(page.m_pMultiplicateur->maximum(), 1);
    EXPECT_TRUE(page.m_pVerrou->isHidden());
    EXPECT_FALSE(page.m_pZx->isHidden());
    // A stored code outside the list shows the first choice.
    CIhmConfigProgPage2::Selectionner(*page.m_pWatchdog, 9);
    EXPECT_EQ(page.m_pWatchdog->currentIndex(), 0);
    CIhmConfigProgPage2::Selectionner(*page.m_pFiltre, 1);
    EXPECT_EQ(page.m_pFiltre->currentData().toInt(), 1);
}

TEST_F(ConfigProgSheetTest, theZoneFollowsTheFourValuesAndOtherKeepsThem)
{
    // clang-format off
    struct { int dimEte, moisEte, dimHiver, moisHiver, zone; } cas[] = {
        {4, 2, 4, 9, 0},   // Europe
        {4, 2, 3, 9, 1},   // GB
        {0, 3, 4, 9, 2},   // USA
        {1, 2, 4, 9, 3},   // another
    };
    // clang-format on
    for (const auto& c : cas)
        EXPECT_EQ(CIhmReglageFormatDatePage::ZonePour(c.dimEte, c.moisEte, c.dimHiver, c.moisHiver), c.zone);

    CIhmReglageFormatDatePage page;
    // Project order from 1: on, March, 5th Sunday, October, 5th Sunday.
    page.SetParamDate({1, 3, 5, 10, 5}, 1, true);
    EXPECT_EQ(page.m_pZone->currentIndex(), 0);
    page.ChoisirZone(2);
    uint8_t horloge[14] = {};
    EXPECT_EQ(page.GetParamDate(horloge), 1);
    EXPECT_EQ(std::vector<uint8_t>(horloge + 7, horloge + 13), (std::vector<uint8_t>{60, 1, 4, 1, 10, 5}));
    page.m_pDimancheEte->setCurrentIndex(2);
    EXPECT_EQ(page.m_pZone->currentIndex(), 3);
    page.ChoisirZone(3);
    EXPECT_EQ(page.m_pDimancheEte->currentIndex(), 2);
    EXPECT_EQ(page.m_pZone->currentIndex(), 3);

    // Without a clock the rule is hidden; the date format stays; an
    // unknown format is shown as the first.
    page.SetParamDate({0, 3, 5, 10, 5}, 7, false);
    EXPECT_TRUE(page.m_pActif->isHidden());
    EXPECT_TRUE(page.m_pZone->isHidden());
    EXPECT_EQ(page.GetParamDate(horloge), 0);
}

TEST_F(ConfigProgSheetTest, theCommunicationPageCleansItsRecordAndKeepsTheRest)
{
    CIhmConfigExtPage page;
    page.SetConfigExt({0x11, 0x12, 0, 3, 0xDEADBEEF});
    SDevLiaison lue = page.GetConfigExt();
    EXPECT_EQ(lue.parite, 0);
    EXPECT_EQ(lue.adresse, 1);
    EXPECT_EQ(lue.valeur, 0xDEADBEEFu);
    page.SetConfigExt({0x01, 0x15, 248, 2, 0});
    EXPECT_EQ(page.GetConfigExt().adresse, 1);
    EXPECT_EQ(page.GetConfigExt().parite, 2);

    // The baud rate's editor: the list of eight, the current one selected.
    page.m_pParametres->setCurrentRow(1);
    EXPECT_FALSE(page.m_pCombo->isHidden());
    EXPECT_EQ(page.m_pCombo->count(), 8);
    EXPECT_EQ(page.m_pCombo->currentText(), "1200");
    page.m_pCombo->setCurrentIndex(0);
    emit page.m_pCombo->activated(0);
    EXPECT_EQ(page.GetConfigExt().vitesse, 0x01);
    // The address: 1 to 247.
    page.m_pParametres->setCurrentRow(3);
    EXPECT_FALSE(page.m_pAdresse->isHidden());
    EXPECT_TRUE(page.m_pCombo->isHidden());
    page.m_pAdresse->setValue(300);
    EXPECT_EQ(page.GetConfigExt().adresse, 247);
}

TEST_F(ConfigProgSheetTest, theDocumentsCommandRunsTheSheetAndOkIsOneUndoStep)
{
    platform::RecordingNotifier messages;
    platform::ScopedNotifier scoped(messages);
    ResetIhmDocServices();
    InstallConfigProgSheet();
    CIhmProjetDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.SetTitre("Ancien");

    // The user changes the comment and the name, then OK.
    QTimer::singleShot(0, [] {
        auto* sheet = dynamic_cast<CIhmConfigProgSheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        sheet->m_Page1.m_pCommentaire->setPlainText("Nouveau");
        sheet->m_Page1.m_pNom->setText("Pompe");
        sheet->accept();
    });
    doc.OnConfigurationProgramme();
    EXPECT_EQ(doc.GetTitre(), "Nouveau");
    EXPECT_EQ(doc.GetTitreModule().substr(0, 6), "Pompe\n");
    EXPECT_EQ(doc.GetNbUndo(), 1);
    EXPECT_EQ(doc.GetUndoLibelleId(), 39020u);
    EXPECT_TRUE(doc.IsModified());

    // OK without a change takes no step.
    doc.SetModifiedFlag(false);
    QTimer::singleShot(0, [] {
        if (auto* sheet = dynamic_cast<CIhmConfigProgSheet*>(QApplication::activeModalWidget()))
            sheet->accept();
    });
    doc.OnConfigurationProgramme();
    EXPECT_EQ(doc.GetNbUndo(), 1);
    EXPECT_FALSE(doc.IsModified());

    doc.OnEditUndo();
    EXPECT_EQ(doc.GetTitre(), "Ancien");
    ResetIhmDocServices();
}

TEST_F(ConfigProgSheetTest, aStoredMultiplierAboveTheModulesMaximumIsShownAndRefusedNotClamped)
{
    platform::RecordingNotifier messages;
    platform::ScopedNotifier scoped(messages);
    ResetIhmDocServices();
    InstallConfigProgSheet();
    CIhmProjetDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    uint8_t* entete = doc.GetGraphe()->GetEntete()->octets.data();
    entete[210] = 5; // the document has no module: its maximum is 1
    entete[211] = 0;
    doc.SetModifiedFlag(false);

    // The sheet shows 5; OK says the range and stays open; Cancel.
    int montre = 0;
    bool resteOuvert = false;
    QTimer::singleShot(0, [&] {
        auto* sheet = dynamic_cast<CIhmConfigProgSheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        montre = sheet->m_Page2.m_pMultiplicateur->value();
        sheet->accept();
        resteOuvert = sheet->isVisible() && sheet->result() != QDialog::Accepted;
        sheet->reject();
    });
    doc.OnConfigurationProgramme();
    EXPECT_EQ(montre, 5);
    EXPECT_TRUE(resteOuvert);
    ASSERT_FALSE(messages.calls.empty());
    EXPECT_EQ(messages.calls.back().text, "Entrez un nombre entier compris entre 1 et 1.");
    EXPECT_EQ(entete[210], 5);
    EXPECT_EQ(doc.GetNbUndo(), 0);
    EXPECT_FALSE(doc.IsModified());
    ResetIhmDocServices();
}

} // namespace
