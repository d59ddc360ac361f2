#pragma once
// A scroll view that can be printed. A print job runs its steps in the order
// a printer needs them: the job is prepared (and may be refused), its pages
// are counted, then for each page the mapping is set and the page drawn, and
// the job ends. The document views and the summary table derive from it.
#include "core/BaseObjet.h"
#include "gdi/Geometry.h"

#include <QAbstractScrollArea>

class CDC;
class QPrinter;

class CIhmPrintView : public QAbstractScrollArea, public CBaseObjet {
public:
    enum : uint32_t { kKind = 0x10000020 };

    explicit CIhmPrintView(QWidget* parent = nullptr);

    // Once the view has its document: it scrolls over 100 x 100 until it
    // knows its own size.
    virtual void OnInitialUpdate();
    // The right and bottom ends of what the view scrolls over, in its units
    // (screen pixels); the scroll bars' ranges follow them, the origin and
    // the window's size.
    void SetScrollSizes(const CSize& total);
    // The left and top ends: (0, 0) unless something stands left of or
    // above the origin and the view scrolls to it.
    void SetScrollOrigin(const CPoint& origine);
    const CSize& GetTotalSize() const { return m_TailleTotale; }

    // Prints the job on the printer (a real printer, a PDF file, the pages
    // of a preview); false when the job was refused or no page printed.
    bool Imprimer(QPrinter& imprimante);

protected:
    // The job, checked before anything is printed; false refuses it.
    virtual bool OnPreparePrinting() { return false; }
    // The page count, measured with the printer's context.
    virtual int OnBeginPrinting(CDC& /*dc*/) { return 0; }
    // The mapping of page (from 1) of pages; false ends the job there.
    virtual bool OnPrepareDC(CDC& /*dc*/, int /*page*/, int /*pages*/) { return false; }
    // Draws the page that the last OnPrepareDC mapped.
    virtual void OnPrint(CDC& /*dc*/) {}
    // After the last page, or a refused or failed job.
    virtual void OnEndPrinting() {}

    void resizeEvent(QResizeEvent* event) override;

private:
    void MettreAJourBarres();

    CSize m_TailleTotale{100, 100};
    CPoint m_Origine{0, 0};
};
