// The FBD display block's page in the running program: a value shown by
// the block offers its decimals as one choice, and the page's text field,
// read-only while a value is shown, takes no typing; a typed text shows on
// the screen grid as on the module's screen.
#include "FeuilleFbdEssai.h"

#include "controls/IhmCtrlFlexGrid.h"
#include "dialogs/IhmDlgParam.h"
#include "parampages/IhmParamFbdDisplay.h"
#include "parampages/IhmParamPropSheet.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>

namespace {

constexpr uint16_t kConstante = 49;
constexpr uint16_t kAffichage = 7;

class PageDisplayFbdTest : public FeuilleFbdEssai {
protected:
    // The block's sheet opened as the program opens it, its display page
    // shown and handed to fill; whether it opened.
    bool Editer(CGfxFonction* bloc, const std::function<void(CIhmDlgParam&, CIhmParamFbdDisplay&)>& fill)
    {
        bool vu = false;
        AnswerNextDialog([&](QDialog& dialogue) {
            auto* dlg = dynamic_cast<CIhmDlgParam*>(&dialogue);
            CIhmParamFbdDisplay* page = PageMontree<CIhmParamFbdDisplay>(dialogue);
            if (!page || !dlg) {
                dialogue.reject();
                return;
            }
            vu = true;
            fill(*dlg, *page);
        });
        bloc->GetBloc()->EditParam(0);
        ProcessEvents();
        return vu;
    }
};

TEST_F(PageDisplayFbdTest, TheDecimalsAreOneChoiceAndTheReadOnlyTextTakesNoTyping)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    CGfxFonction* constante = Bloc(kConstante, CPoint(100, 100));
    CGfxFonction* affichage = Bloc(kAffichage, CPoint(320, 100));
    ASSERT_TRUE(constante && affichage);
    // The constant drawn to the block's value input, its second.
    CGfxConnexion* valeur = nullptr;
    for (CGfxConnexion* pin : PinsDe(affichage))
        if (pin->IsEntree() && pin->GetNumero() == 1)
            valeur = pin;
    ASSERT_NE(valeur, nullptr);
    CGfxConnexion* sortie = nullptr;
    for (CGfxConnexion* pin : PinsDe(constante))
        if (!pin->IsEntree())
            sortie = pin;
    ASSERT_NE(sortie, nullptr);
    Tirer(sortie, valeur);
    ProcessEvents();
    ASSERT_TRUE(affichage->GetBloc()->IsEntreeConnectee(1));

    const auto verifier = [&](CIhmParamFbdDisplay* page) {
        const int decimales[] = {CIhmParamFbdDisplay::IDC_DECIMALES_0, 34084, 34085, 34086,
                                 CIhmParamFbdDisplay::IDC_DECIMALES_4};
        const auto coches = [&] {
            std::string s;
            for (int id : decimales)
                s += static_cast<QRadioButton*>(page->GetDlgItem(id))->isChecked() ? '1' : '0';
            return s;
        };
        auto* valeurGenre = static_cast<QRadioButton*>(page->GetDlgItem(CIhmParamFbdDisplay::IDC_VALEUR));
        ASSERT_TRUE(valeurGenre->isChecked()) << "a value is shown";
        EXPECT_EQ(coches(), "10000");
        // "1/100", then "1/10": each click leaves one decimal choice, and
        // the value stays what is shown.
        for (int i : {2, 1}) {
            auto* bouton = static_cast<QRadioButton*>(page->GetDlgItem(decimales[i]));
            ASSERT_TRUE(bouton->isVisible());
            QTest::mouseClick(bouton, Qt::LeftButton, {}, QPoint(6, bouton->height() / 2));
            QCoreApplication::processEvents();
            std::string attendu = "00000";
            attendu[size_t(i)] = '1';
            EXPECT_EQ(coches(), attendu);
            EXPECT_TRUE(valeurGenre->isChecked());
        }

        // The text field is read-only while a value is shown: typing
        // changes neither it nor the screen grid.
        auto* texte = static_cast<QLineEdit*>(page->GetDlgItem(CIhmParamFbdDisplay::IDC_TEXTE));
        auto* grille = static_cast<CIhmCtrlFlexGrid*>(page->GetDlgItem(CIhmParamFbdDisplay::IDC_ECRAN));
        ASSERT_TRUE(texte->isReadOnly());
        const QString avant = texte->text();
        std::string ligne;
        for (long c = 0; c < 18; ++c)
            ligne += grille->GetTextMatrix(0, c);
        texte->setFocus();
        QTest::keyClicks(texte, "ABC");
        QTest::keyClick(texte, Qt::Key_Backspace);
        QCoreApplication::processEvents();
        EXPECT_EQ(texte->text(), avant);
        std::string apres;
        for (long c = 0; c < 18; ++c)
            apres += grille->GetTextMatrix(0, c);
        EXPECT_EQ(apres, ligne);
    };
    ASSERT_TRUE(Editer(affichage, [&](CIhmDlgParam& dlg, CIhmParamFbdDisplay& page) {
        verifier(&page);
        dlg.GetButton(1)->click();
    }));
    FCTMET_DES_PARAM record{};
    affichage->GetBloc()->GetParams(record);
    EXPECT_EQ(record.params[5].nValeur, 1u) << "one decimal stored";
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// A text is typed in the screen's own codes: the text field and the screen
// grid both show them in the display font, so that "$" shows as "$" in
// both, as the module's screen shows it.
TEST_F(PageDisplayFbdTest, TheScreenGridShowsATypedTextInTheDisplayFontOfItsField)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    CGfxFonction* affichage = Bloc(kAffichage, CPoint(320, 100));
    ASSERT_NE(affichage, nullptr);
    EXPECT_TRUE(Editer(affichage, [&](CIhmDlgParam& dlg, CIhmParamFbdDisplay& page) {
        auto* texte = static_cast<QLineEdit*>(page.GetDlgItem(CIhmParamFbdDisplay::IDC_TEXTE));
        auto* grille = static_cast<CIhmCtrlFlexGrid*>(page.GetDlgItem(CIhmParamFbdDisplay::IDC_ECRAN));
        ASSERT_FALSE(texte->isReadOnly());
        texte->setFocus();
        QTest::keyClick(texte, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(texte, "A$");
        QCoreApplication::processEvents();
        EXPECT_EQ(grille->GetTextMatrix(0, 0), "A");
        EXPECT_EQ(grille->GetTextMatrix(0, 1), "\xA2") << "the screen's code of $";
        const LOGFONT* police = grille->GetCellFont(0, 1);
        ASSERT_NE(police, nullptr);
        EXPECT_EQ(police->FaceName(), texte->font().family().toStdString());
        EXPECT_EQ(police->FaceName(), "Q2normalFont");
        dlg.GetButton(2)->click();
    }));
}

} // namespace
