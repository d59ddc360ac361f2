// The sheet's page: its background picture, read with the grid's record,
// sized to the page at every zoom and written back unchanged; and the
// terminals of an extension shown grouped, closer together in one frame.
#include "FeuilleFbdEssai.h"

#include "editviews/IhmEditView.h"

#include "core/BaseBuffer.h"
#include "core/BaseTypes.h"
#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevQ2.h"
#include "gdi/Dc.h"
#include "graphics/GfxBitmap.h"
#include "graphics/GfxSelection.h"
#include "graphics/IhmZone.h"
#include "views/IhmGrille.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstring>

namespace {

QImage Dessiner(const CIhmGrille& grille, const CRect& peint)
{
    QImage image(peint.right + 10, peint.bottom + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CDC dc(painter);
    grille.DrawGrille(dc, peint);
    return image;
}

} // namespace

TEST(FeuilleGrille, TheBackgroundPictureIsReadWithTheGridCoversThePageAndIsWrittenBackAsRead)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const std::string chemin = dossier.filePath("fond.bmp").toStdString();
    QImage motif(49, 35, QImage::Format_RGB32);
    motif.fill(QColor(0, 0, 255));
    ASSERT_TRUE(motif.save(QString::fromStdString(chemin), "BMP"));

    // The record as a project file holds it: dots shown, steps of 24, the
    // page at 1/1, the picture's name.
    CIhmGrille modele;
    QByteArray record(400, '\0');
    CBaseBuffer ecriture(true, MEDIUM_FICHIER);
    ecriture.SetBuffer(record.data(), static_cast<size_t>(record.size()));
    ecriture.WriteDWord(modele.GetKind());
    ecriture.WriteDWord(modele.GetId());
    ecriture.WriteByte(1);
    ecriture.WriteWord(24);
    ecriture.WriteWord(24);
    ecriture.WriteRect(SBaseRect{80, 20, 570, 370});
    ecriture.WriteRect(SBaseRect{80, 20, 570, 370});
    ecriture.WriteByte(0);
    ecriture.WriteString(chemin);
    ecriture.WriteDWord(0xFFFFFF);
    ecriture.WriteByte(1);
    ecriture.WriteByte(1);
    const size_t taille = ecriture.GetOffset();

    CIhmGrille grille;
    grille.SetZone(std::make_unique<CIhmZone>());
    CBaseBuffer lecture(false, MEDIUM_FICHIER);
    lecture.SetBuffer(record.data(), taille);
    grille.Serialize(lecture);
    ASSERT_NE(grille.GetFond(), nullptr);
    EXPECT_EQ(grille.GetFond()->GetRect(), CRect(80, 20, 570, 370));

    // Drawn under the page, stretched over it; left out when not shown.
    const CRect page = grille.GetRect();
    QImage image = Dessiner(grille, page);
    EXPECT_EQ(image.pixel(300, 200) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(40, 200) & 0xFFFFFF, 0xFFFFFFu);
    grille.SetAffichageFond(false);
    image = Dessiner(grille, page);
    EXPECT_EQ(image.pixel(300, 200) & 0xFFFFFF, 0xFFFFFFu);
    grille.SetAffichageFond(true);

    // It follows the zoom and the page's size.
    grille.SetZoom(3, 2);
    EXPECT_EQ(grille.GetFond()->GetRect(), grille.GetRect());
    grille.SetZoom(1, 1);
    grille.SetArea(CRect(80, 20, 650, 400));
    EXPECT_EQ(grille.GetFond()->GetRect(), CRect(80, 20, 650, 400));
    grille.SetArea(CRect(80, 20, 570, 370));

    // Written again: the same bytes.
    QByteArray relu(400, '\0');
    CBaseBuffer reecriture(true, MEDIUM_FICHIER);
    reecriture.SetBuffer(relu.data(), static_cast<size_t>(relu.size()));
    grille.Serialize(reecriture);
    ASSERT_EQ(reecriture.GetOffset(), taille);
    EXPECT_EQ(std::memcmp(relu.constData() + 8, record.constData() + 8, taille - 8), 0);
}

class FeuilleExtensionTest : public FeuilleFbdEssai {};

TEST_F(FeuilleExtensionTest, AGroupedExtensionsTerminalsStandCloserInOneFrameAndGoWithIt)
{
    Ouvrir("Q2M20RAD");
    auto* catalogue = dynamic_cast<CDevQ2*>(DevCatalogue().FindObjetByNom("Q2M20RAD", OBJ_DEV_Q2));
    auto* extension = dynamic_cast<CDevExtension*>(DevCatalogue().FindObjetByNom("Q2XE8R08", OBJ_DEV_EXTENSION));
    ASSERT_TRUE(catalogue && extension);
    ASSERT_TRUE(doc->SetModuleExtension(*catalogue, {extension}));
    CDevExtension* ajoutee = doc->GetModule()->GetExtension(3);
    ASSERT_NE(ajoutee, nullptr);
    ajoutee->GetDesc().dispositionEntrees = 1;
    vue->BuildPlots();
    vue->BuildPlots();

    std::vector<CGfxPlotES*> entrees;
    for (CGfxPlotES* plot : vue->GetPlots())
        if (plot->GetDirection() != 0)
            entrees.push_back(plot);
    const size_t propres = 12;
    ASSERT_GT(entrees.size(), propres + 1);
    // The module's own inputs two terminal heights apart, the extension's
    // one height and a grid step.
    EXPECT_EQ(entrees[1]->GetRect().top - entrees[0]->GetRect().top, 72);
    EXPECT_EQ(entrees[propres + 1]->GetRect().top - entrees[propres]->GetRect().top, 48);
    EXPECT_GT(entrees[propres]->GetRect().top, entrees[propres - 1]->GetRect().bottom);
    // One permanent frame around them, however often they are laid out; a
    // click on a terminal still reaches the terminal.
    const std::vector<CGfxSelection*> cadres = vue->CadresPlots();
    ASSERT_EQ(cadres.size(), 1u);
    CRect r;
    CBaseGestObjet membres(false);
    cadres[0]->GetRectObjets(r, &membres, 1);
    EXPECT_EQ(membres.GetCount(), static_cast<int>(entrees.size() - propres));
    membres.RemoveAll();
    EXPECT_EQ(vue->GetGestVue().GetObjetAt(entrees[propres]->GetRect().CenterPoint()), entrees[propres]);

    // Without the extension its terminals and their frame go.
    ASSERT_TRUE(doc->SetModuleExtension(*catalogue, {}));
    vue->BuildPlots();
    EXPECT_EQ(vue->GetPlots().size(), 20u);
    EXPECT_TRUE(vue->CadresPlots().empty());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}
