// The printer the user chose, kept by the print settings and, from one run
// to the next, in the profile.
#include "print/PrintInfo.h"

#include "Language.h"

#include <QPageSize>
#include <QPrinter>
#include <QSettings>

namespace {

// The profile's group of the printer chosen.
constexpr const char* kGroupe = "Imprimante";

} // namespace

// Copies the printer's settings into the members and writes them to the profile at once; the
// QPrinter itself is not kept. The margins of its layout are not written.
void CIhmPrintInfo::RetenirImprimante(const QPrinter& imprimante)
{
    m_bImprimanteChoisie = true;
    m_bPdf = imprimante.outputFormat() == QPrinter::PdfFormat;
    m_strImprimante = imprimante.printerName();
    m_strFichierSortie = imprimante.outputFileName();
    m_MiseEnPage = imprimante.pageLayout();
    const auto profil = OpenProfile();
    profil->beginGroup(kGroupe);
    profil->setValue("Pdf", m_bPdf);
    profil->setValue("Nom", m_strImprimante);
    profil->setValue("Fichier", m_strFichierSortie);
    // The paper is stored by its Qt key, the text LireImprimanteProfil compares with the standard
    // sizes.
    profil->setValue("Papier", m_MiseEnPage.pageSize().key());
    profil->setValue("Orientation", static_cast<int>(m_MiseEnPage.orientation()));
    profil->endGroup();
}

void CIhmPrintInfo::LireImprimanteProfil()
{
    const auto profil = OpenProfile();
    profil->beginGroup(kGroupe);
    // RetenirImprimante writes this entry with every choice, so its absence means none was made
    // and the members stay as they are.
    if (!profil->contains("Pdf"))
        return;
    m_bImprimanteChoisie = true;
    m_bPdf = profil->value("Pdf").toBool();
    m_strImprimante = profil->value("Nom").toString();
    m_strFichierSortie = profil->value("Fichier").toString();
    // A4 stays when the stored key matches no standard size.
    QPageSize papier(QPageSize::A4);
    for (int id = 0; id <= QPageSize::LastPageSize; ++id)
        if (QPageSize::key(static_cast<QPageSize::PageSizeId>(id)) == profil->value("Papier").toString())
            papier = QPageSize(static_cast<QPageSize::PageSizeId>(id));
    // A missing or unknown value reads as portrait.
    const auto orientation = profil->value("Orientation").toInt() == QPageLayout::Landscape ? QPageLayout::Landscape
                                                                                               : QPageLayout::Portrait;
    // The margins are zero because this layout only carries the paper and orientation;
    // AppliquerImprimante takes nothing else from it.
    m_MiseEnPage = QPageLayout(papier, orientation, QMarginsF());
}

void CIhmPrintInfo::AppliquerImprimante(QPrinter& imprimante) const
{
    if (!m_bImprimanteChoisie)
        return;
    if (m_bPdf) {
        imprimante.setOutputFormat(QPrinter::PdfFormat);
    } else {
        imprimante.setOutputFormat(QPrinter::NativeFormat);
        // With no name kept, the printer stays the one the caller set.
        if (!m_strImprimante.isEmpty())
            imprimante.setPrinterName(m_strImprimante);
    }
    imprimante.setOutputFileName(m_strFichierSortie);
    // The paper and its orientation; the margins are the settings' own.
    imprimante.setPageSize(m_MiseEnPage.pageSize());
    imprimante.setPageOrientation(m_MiseEnPage.orientation());
}
