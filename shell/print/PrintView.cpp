#include "print/PrintView.h"

#include "gdi/Dc.h"

#include "core/LangString.h"
#include "platform/Text.h"

#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>

namespace {

// The printer's resolution is held to this many dots per inch.
constexpr int kResolutionMax = 600;

enum : uint32_t {
    // Nothing printed: no printer is installed or chosen.
    IDS_AUCUNE_IMPRIMANTE = 37590,
    // Nothing printed: the printer named does not answer.
    IDS_IMPRIMANTE_ABSENTE = 37591,
};

} // namespace

CIhmPrintView::CIhmPrintView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    m_nKind = kKind;
    MettreAJourBarres();
}

void CIhmPrintView::OnInitialUpdate()
{
    SetScrollSizes(CSize(100, 100));
}

void CIhmPrintView::SetScrollSizes(const CSize& total)
{
    m_TailleTotale = CSize(std::max(0, total.cx), std::max(0, total.cy));
    MettreAJourBarres();
}

void CIhmPrintView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    MettreAJourBarres();
}

void CIhmPrintView::MettreAJourBarres()
{
    const QSize page = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, m_TailleTotale.cx - page.width()));
    horizontalScrollBar()->setPageStep(page.width());
    horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 10));
    verticalScrollBar()->setRange(0, std::max(0, m_TailleTotale.cy - page.height()));
    verticalScrollBar()->setPageStep(page.height());
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 10));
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
        // The user is told that nothing was printed, and where to choose a
        // printer.
        if (imprimante.printerName().isEmpty() && imprimante.outputFileName().isEmpty())
            MessageBoxLang(IDS_AUCUNE_IMPRIMANTE, platform::MB_ICONWARNING);
        else
            MessageBoxLangFormat(IDS_IMPRIMANTE_ABSENTE,
                platform::Utf8ToCp1252((imprimante.printerName().isEmpty() ? imprimante.outputFileName()
                                                                           : imprimante.printerName())
                                           .toStdString()),
                platform::MB_ICONWARNING);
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
