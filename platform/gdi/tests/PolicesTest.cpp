// The faces the program draws in: every face asked for resolves to one the
// program installs, whatever other fonts the machine has.
#include "GuiApp.h"

#include "gdi/Objects.h"
#include "gdi/Polices.h"

#include <QFontInfo>

#include <gtest/gtest.h>

TEST(PolicesTest, EveryFaceAskedForIsDrawnInAnInstalledFace)
{
    EnsureGuiApp();
    const struct {
        const char* demandee;
        const char* installee;
    } cas[] = {
        {"Arial", "DejaVu Sans"},
        {"MS Sans Serif", "DejaVu Sans"},
        {"Tahoma", "DejaVu Sans"},
        {"EARTH", "DejaVu Sans"},
        {"", "DejaVu Sans"},
        {"Courier New", "DejaVu Sans Mono"},
        {"courier", "DejaVu Sans Mono"},
        {"Monospace", "DejaVu Sans Mono"},
        {"MS Serif", "DejaVu Serif"},
        {"Times New Roman", "DejaVu Serif"},
        {"DejaVu Sans Mono", "DejaVu Sans Mono"},
        {"Q2normalFont", "Q2normalFont"},
        {"Glyf1", "Glyf1"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(FaceInstallee(QString::fromLatin1(c.demandee)).toStdString(), c.installee) << c.demandee;
        // The font the drawing layer makes from a logical font of that face.
        if (QString(c.installee).startsWith("DejaVu")) {
            CFont police;
            police.CreatePointFont(100, c.demandee);
            EXPECT_EQ(QFontInfo(police.ToQFont()).family().toStdString(), c.installee) << c.demandee;
            EXPECT_EQ(QFontInfo(Police(c.demandee)).family().toStdString(), c.installee) << c.demandee;
        }
    }
}
