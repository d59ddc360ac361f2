#include "print/PrintView.h"

#include "gdi/Dc.h"

#include <QPainter>
#include <QPrinter>

namespace {

// The printer's resolution is held to this many dots per inch.
constexpr int kResolutionMax = 600;

} // namespace

CIhmPrintView::CIhmPrintView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    m_nKind = kKind;
}

bool CIhmPrintView::Imprimer(QPrinter& imprimante)
{
    if (imprimante.resolution() > kResolutionMax)
        imprimante.setResolution(kResolutionMax);
    if (!OnPreparePrinting())
        return false;
    QPainter painter;
    if (!painter.begin(&imprimante)) {
        OnEndPrinting();
        return false;
    }
    bool imprime = false;
    {
        CDC dc(painter, DcOptions {true, false, 0});
        const int pages = OnBeginPrinting(dc);
        for (int page = 1; page <= pages; ++page) {
            if (page > 1 && !imprimante.newPage())
                break;
            const int niveau = dc.SaveDC();
            if (!OnPrepareDC(dc, page, pages)) {
                dc.RestoreDC(niveau);
                break;
            }
            OnPrint(dc);
            dc.RestoreDC(niveau);
            imprime = true;
        }
    }
    painter.end();
    OnEndPrinting();
    return imprime;
}
