// The labels of an extension's terminals on the FBD sheet, seen as a user
// sees them on a 1024 x 768 and on a 1400 x 1000 screen (ctest runs this
// suite on both, program/tests/ecran-*.json).
#include "FeuilleFbdEssai.h"

#include "controls/IhmCtrlList.h"
#include "core/BaseKinds.h"
#include "dialogs/IhmChoixModule.h"
#include "graphics/GfxNote.h"

#include <QImage>
#include <QPushButton>
#include <QScrollBar>

#include <map>
#include <string>
#include <utility>

namespace {

enum : uint32_t { kNew = 57600, kUndo = 57643 };

// The extension's label and name, as its terminals show them.
constexpr const char* kExtension = "EXTENSION 16 E/S TRANSISTORS Q2XE8T08";

class EtiquettesPlotsTest : public FeuilleFbdEssai {
protected:
    // File > New through the module choice as a user clicks it: the 20-point
    // module, the 16-point transistor extension, FBD, Finish.
    void NouveauAvecExtension()
    {
        AnswerNextDialog<CIhmChoixModule>([](CIhmChoixModule& assistant) {
            ASSERT_TRUE(SelectionnerModule(assistant, "Q2M20RAD"));
            QTest::mouseClick(assistant.GetButton(CIhmChoixModule::ID_WIZNEXT), Qt::LeftButton);
            CIhmCtrlList* compatibles = assistant.GetListeCompatibles();
            QTreeWidgetItem* ligne = nullptr;
            for (int i = 0; i < compatibles->topLevelItemCount(); ++i)
                if (compatibles->topLevelItem(i)->text(1) == "Q2XE8T08")
                    ligne = compatibles->topLevelItem(i);
            ASSERT_NE(ligne, nullptr);
            QTest::mouseClick(compatibles->viewport(), Qt::LeftButton, {}, compatibles->visualItemRect(ligne).center());
            QTest::mouseClick(assistant.GetButton(CIhmChoixModule::IDC_AJOUTER), Qt::LeftButton);
            QTest::mouseClick(assistant.GetButton(CIhmChoixModule::ID_WIZNEXT), Qt::LeftButton);
            QTest::mouseClick(assistant.GetButton(CIhmChoixModule::IDC_FBD), Qt::LeftButton);
            QTest::mouseClick(assistant.GetButton(CIhmChoixModule::ID_WIZFINISH), Qt::LeftButton);
        });
        ASSERT_TRUE(Run(kNew));
        ProcessEvents();
        Rattacher();
    }
    // The label note of each of the extension's terminals.
    std::map<CGfxPlotES*, CGfxNote*> NotesExtension() const
    {
        std::map<CGfxPlotES*, CGfxNote*> notes;
        for (CGfxPlotES* plot : vue->GetPlots())
            if (plot->GetFamille() != 0) {
                CBaseGestObjet abonnes(false);
                CollectAbonnes(plot, &abonnes, 1, OBJ_GFX_NOTE);
                auto* note = dynamic_cast<CGfxNote*>(abonnes.GetHead());
                abonnes.RemoveAll();
                EXPECT_NE(note, nullptr) << "terminal " << plot->GetNumero() << " without its label";
                if (note)
                    notes[plot] = note;
            }
        return notes;
    }
    // The texts the extension's terminal labels show, by side and number.
    std::map<std::pair<int, int>, std::string> TextesExtension() const
    {
        std::map<std::pair<int, int>, std::string> textes;
        for (const auto& [plot, note] : NotesExtension())
            textes[{plot->GetDirection(), plot->GetNumero()}] = note->GetTexteNote();
        return textes;
    }
    // A click on a scroll bar's groove near one end, as a user pages the
    // sheet that way; false when the bar is at that end already.
    bool Pager(QScrollBar* barre, bool versLaFin)
    {
        if (!barre->isVisible() || barre->value() == (versLaFin ? barre->maximum() : barre->minimum()))
            return false;
        const bool horizontale = barre->orientation() == Qt::Horizontal;
        const int longueur = horizontale ? barre->width() : barre->height();
        // Past the arrow buttons, within the groove.
        const int le = versLaFin ? longueur - 24 : 24;
        const QPoint point = horizontale ? QPoint(le, barre->height() / 2) : QPoint(barre->width() / 2, le);
        const int avant = barre->value();
        QTest::mouseClick(barre, Qt::LeftButton, {}, point);
        ProcessEvents();
        EXPECT_NE(barre->value(), avant) << "a click on the groove did not page the sheet";
        return barre->value() != avant;
    }
};

// An extension's terminals are labelled with its name and type, a text far
// longer than the room left of the page (inputs) and right of its margin
// (outputs): the sheet opens on its left end with every input's label whole,
// and scrolls as far as the outputs' labels reach. Each label is checked in
// the pixels the view paints: its first and its last characters inked.
TEST_F(EtiquettesPlotsTest, anExtensionsTerminalLabelsAreSeenWholeOnTheSheet)
{
    ASSERT_TRUE(Start());
    NouveauAvecExtension();
    ASSERT_NE(vue, nullptr);

    const std::map<CGfxPlotES*, CGfxNote*> notes = NotesExtension();
    ASSERT_EQ(notes.size(), 16u) << "eight inputs and eight outputs on the extension";
    // The labels are longer than the room left of the page: drawn from
    // the sheet's origin they would be cut.
    CGfxPlotES* premiere = vue->GetPlots().front();
    ASSERT_LT(notes.begin()->second->GetRect().Width(), 1000);
    ASSERT_GT(notes.begin()->second->GetRect().Width(), premiere->GetRect().left);

    // Whether the label shows whole in the image the view painted: within
    // the window, its first and last characters drawn (near black), inside
    // its border.
    const auto entiere = [&](const QImage& image, const CRect& r) {
        const CPoint s = vue->GetScrollPos();
        const QRect dansImage(r.left - s.x, r.top - s.y, r.Width(), r.Height());
        if (!image.rect().contains(dansImage))
            return false;
        const auto encre = [&](int x0, int x1) {
            for (int x = x0; x < x1; ++x)
                for (int y = dansImage.top() + 2; y < dansImage.bottom() - 1; ++y) {
                    const QRgb p = image.pixel(x, y);
                    if (qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80)
                        return true;
                }
            return false;
        };
        return encre(dansImage.left() + 2, dansImage.left() + 12) && encre(dansImage.right() - 11, dansImage.right() - 1);
    };

    QScrollBar* horizontale = vue->horizontalScrollBar();
    QScrollBar* verticale = vue->verticalScrollBar();
    // The sheet opens on its left end.
    EXPECT_EQ(horizontale->value(), horizontale->minimum());
    std::map<CGfxPlotES*, bool> vues;
    // Down the sheet page by page, at the place it opened on and then at
    // its right end.
    for (int passe = 0; passe < 2; ++passe) {
        if (passe == 1)
            for (int i = 0; i < 20 && Pager(horizontale, true); ++i) {
            }
        for (int i = 0; i < 20 && Pager(verticale, false); ++i) {
        }
        for (int page = 0; page < 20; ++page) {
            const QImage image = vue->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (const auto& [plot, note] : notes)
                if (entiere(image, note->GetRect()))
                    vues[plot] = true;
            if (!Pager(verticale, true))
                break;
        }
        // Every input's label is seen where the sheet opened.
        if (passe == 0) {
            for (const auto& [plot, note] : notes) {
                EXPECT_TRUE(plot->GetDirection() == 0 || vues[plot])
                    << "input " << plot->GetNumero() << " label at " << note->GetRect().left << ", scrolled to "
                    << horizontale->value() << " of " << horizontale->minimum() << ".." << horizontale->maximum();
            }
        }
    }
    for (const auto& [plot, note] : notes)
        EXPECT_TRUE(vues[plot]) << (plot->GetDirection() != 0 ? "input " : "output ") << plot->GetNumero()
                                << " label " << note->GetRect().left << ".." << note->GetRect().right
                                << ", the sheet scrolling over " << horizontale->minimum() << ".."
                                << horizontale->maximum() + vue->viewport()->width();
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// A project keeps its extension's description but not its texts: opened
// again through File > Open, or taken back from an undo snapshot after a
// block is dropped and Ctrl+Z pressed, its terminals still carry the
// extension's label before its name, on both sides.
TEST_F(EtiquettesPlotsTest, anExtensionsTerminalLabelsStayWholeAfterAnOpenAndAnUndo)
{
    ASSERT_TRUE(Start());
    NouveauAvecExtension();
    ASSERT_NE(vue, nullptr);
    const auto faits = TextesExtension();
    ASSERT_EQ(faits.size(), 16u);
    for (const auto& [borne, texte] : faits)
        EXPECT_TRUE(texte.ends_with(std::string("\n") + kExtension))
            << (borne.first ? "input " : "output ") << borne.second << ": \"" << texte << "\"";

    ASSERT_TRUE(SaveCloseReopen(Folder() / "Q2User" / "extension.qy2"));
    Rattacher();
    EXPECT_EQ(TextesExtension(), faits) << "after File > Open";

    // A block dropped on the sheet from the function palette, the palette
    // put away with Escape, then Ctrl+Z.
    const CRect feuille = vue->GetPlots().front()->GetRect();
    ASSERT_NE(Deposer(23, CPoint(feuille.right + 200, feuille.top + 100)), nullptr);
    ASSERT_EQ(Objets<CGfxFonction>(OBJ_GFX_FONCTION).size(), 1u);
    if (QWidget* palette = QApplication::activePopupWidget())
        QTest::keyClick(palette, Qt::Key_Escape);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    vue->setFocus();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Commande(kUndo)->isEnabled(); }));
    QTest::keyClick(vue, Qt::Key_Z, Qt::ControlModifier);
    ProcessEvents();
    Rattacher();
    ASSERT_TRUE(Objets<CGfxFonction>(OBJ_GFX_FONCTION).empty()) << "the drop was not undone";
    EXPECT_EQ(TextesExtension(), faits) << "after an undo";
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

} // namespace
