#include "print/PrintView.h"

#include "gdi/Dc.h"

#include "core/LangString.h"
#include "platform/Text.h"

#include <QImage>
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

void CIhmPrintView::SetScrollOrigin(const CPoint& origine)
{
    const CPoint ancienne = m_Origine;
    m_Origine = CPoint(std::min(0, origine.x), std::min(0, origine.y));
    if (m_Origine == ancienne)
        return;
    // A view shown from its left (top) end keeps showing from there when
    // that end moves: what stands before the old origin comes into sight.
    const bool aGauche = horizontalScrollBar()->value() <= ancienne.x;
    const bool enHaut = verticalScrollBar()->value() <= ancienne.y;
    MettreAJourBarres();
    if (aGauche)
        horizontalScrollBar()->setValue(m_Origine.x);
    if (enHaut)
        verticalScrollBar()->setValue(m_Origine.y);
}

void CIhmPrintView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    MettreAJourBarres();
}

void CIhmPrintView::MettreAJourBarres()
{
    const QSize page = viewport()->size();
    // The extent runs from the origin to the total size: when it fits in the
    // window the view shows it whole from the origin.
    horizontalScrollBar()->setRange(m_Origine.x, std::max(m_Origine.x, m_TailleTotale.cx - page.width()));
    horizontalScrollBar()->setPageStep(page.width());
    horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 10));
    verticalScrollBar()->setRange(m_Origine.y, std::max(m_Origine.y, m_TailleTotale.cy - page.height()));
    verticalScrollBar()->setPageStep(page.height());
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 10));
}

bool CIhmPrintView::Imprimer(QPrinter& imprimante)
{
    if (imprimante.resolution() > kResolutionMax)
        imprimante.setResolution(kResolutionMax);
    if (!OnPreparePrinting())
        return false;
    // The pages are counted on the printer's measures before the printer is
    // started: a started printer puts out at least one page, and a range
    // starting past the last page gives it none.
    int pages = 0;
    {
        QImage mesure(1, 1, QImage::Format_RGB32);
        QPainter painterMesure(&mesure);
        CDC dc(painterMesure, DcOptions {true, true, 0});
        dc.SetAttribDevice(&imprimante);
        pages = OnBeginPrinting(dc);
    }
    // The pages the user chose in the print dialog, else every page.
    int premiere = 1;
    int derniere = pages;
    if (imprimante.printRange() == QPrinter::PageRange && imprimante.fromPage() > 0) {
        premiere = imprimante.fromPage();
        if (imprimante.toPage() >= premiere)
            derniere = std::min(pages, imprimante.toPage());
    }
    if (premiere > derniere) {
        OnEndPrinting();
        return false;
    }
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
        for (int page = premiere; page <= derniere; ++page) {
            if (page > premiere && !imprimante.newPage())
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
