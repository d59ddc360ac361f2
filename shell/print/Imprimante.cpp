// The printer the user chose, kept by the print settings for the run.
#include "print/PrintInfo.h"

#include <QPrinter>

void CIhmPrintInfo::RetenirImprimante(const QPrinter& imprimante)
{
    m_bImprimanteChoisie = true;
    m_bPdf = imprimante.outputFormat() == QPrinter::PdfFormat;
    m_strImprimante = imprimante.printerName();
    m_strFichierSortie = imprimante.outputFileName();
    m_MiseEnPage = imprimante.pageLayout();
}

void CIhmPrintInfo::AppliquerImprimante(QPrinter& imprimante) const
{
    if (!m_bImprimanteChoisie)
        return;
    if (m_bPdf) {
        imprimante.setOutputFormat(QPrinter::PdfFormat);
    } else {
        imprimante.setOutputFormat(QPrinter::NativeFormat);
        if (!m_strImprimante.isEmpty())
            imprimante.setPrinterName(m_strImprimante);
    }
    imprimante.setOutputFileName(m_strFichierSortie);
    // The paper and its orientation; the margins are the settings' own.
    imprimante.setPageSize(m_MiseEnPage.pageSize());
    imprimante.setPageOrientation(m_MiseEnPage.orientation());
}
