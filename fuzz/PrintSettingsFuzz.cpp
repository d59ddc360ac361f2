// The print settings of the settings file "Infos.env" through a print job:
// the input is the whole file, read as start-up reads it; the print settings
// it gives become the program's, and the open FBD project of the program's
// own (fuzz/projets/fbd.qy2, with its sheet, supervision sheet and summary
// table) is printed with them as File > Print does.
//
// The printer is an A4 page at the printer's resolution whose engines keep
// nothing: the program lays out and draws every page as for a real printer,
// but no document is written (a PDF writer spends most of an execution on
// its own buffers, none of it in the program).
#include "ProgrammeFuzz.h"

#include "Settings.h"
#include "views/BaseView.h"

#include "core/BaseBuffer.h"
#include "core/BaseException.h"
#include "core/BaseKinds.h"

#include <QPageLayout>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>

#include <climits>
#include <map>
#include <vector>

namespace {

CIhmProjetDoc* g_doc = nullptr;

// Takes every drawing and keeps none of it; it offers what a PDF printer
// offers, so that the painter hands it the same drawings.
class DessinPerdu : public QPaintEngine {
public:
    DessinPerdu()
        : QPaintEngine(QPaintEngine::AllFeatures
              & ~(QPaintEngine::PorterDuff | QPaintEngine::PerspectiveTransform
                  | QPaintEngine::ObjectBoundingModeGradients | QPaintEngine::ConicalGradientFill))
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    Type type() const override { return QPaintEngine::User; }
};

// The page of a printer: its layout, resolution and page count, as the
// program asks them; the pages go nowhere.
class PagesPerdues : public QPrintEngine {
public:
    explicit PagesPerdues(const QPaintEngine& dessin) : m_Dessin(dessin) {}
    void setProperty(PrintEnginePropertyKey cle, const QVariant& valeur) override
    {
        if (cle == PPK_Resolution)
            m_nResolution = valeur.toInt() > 0 ? valeur.toInt() : m_nResolution;
        else if (cle == PPK_QPageLayout && valeur.value<QPageLayout>().isValid())
            m_MiseEnPage = valeur.value<QPageLayout>();
        else if (cle == PPK_QPageSize)
            m_MiseEnPage.setPageSize(valeur.value<QPageSize>());
        else if (cle == PPK_Orientation)
            m_MiseEnPage.setOrientation(QPageLayout::Orientation(valeur.toInt()));
        else if (cle == PPK_FullPage)
            m_MiseEnPage.setMode(valeur.toBool() ? QPageLayout::FullPageMode : QPageLayout::StandardMode);
        else
            m_Autres[cle] = valeur;
    }
    QVariant property(PrintEnginePropertyKey cle) const override
    {
        switch (cle) {
        case PPK_Resolution:
            return m_nResolution;
        case PPK_QPageLayout:
            return QVariant::fromValue(m_MiseEnPage);
        case PPK_QPageSize:
            return QVariant::fromValue(m_MiseEnPage.pageSize());
        case PPK_Orientation:
            return int(m_MiseEnPage.orientation());
        case PPK_FullPage:
            return m_MiseEnPage.mode() == QPageLayout::FullPageMode;
        case PPK_PageRect:
            return m_MiseEnPage.paintRectPixels(m_nResolution);
        case PPK_PaperRect:
            return m_MiseEnPage.fullRectPixels(m_nResolution);
        default: {
            const auto trouve = m_Autres.find(cle);
            return trouve != m_Autres.end() ? trouve->second : QVariant();
        }
        }
    }
    bool newPage() override { return true; }
    bool abort() override { return false; }
    int metric(QPaintDevice::PaintDeviceMetric mesure) const override
    {
        const QRect peint = m_MiseEnPage.paintRectPixels(m_nResolution);
        const QRectF mm = m_MiseEnPage.paintRect(QPageLayout::Millimeter);
        switch (mesure) {
        case QPaintDevice::PdmWidth:
            return peint.width();
        case QPaintDevice::PdmHeight:
            return peint.height();
        case QPaintDevice::PdmWidthMM:
            return qRound(mm.width());
        case QPaintDevice::PdmHeightMM:
            return qRound(mm.height());
        case QPaintDevice::PdmNumColors:
            return INT_MAX;
        case QPaintDevice::PdmDepth:
            return 32;
        case QPaintDevice::PdmDevicePixelRatio:
            return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
            return m_nResolution;
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY:
            return 1200;
        default:
            return 0;
        }
    }
    // The printer takes new pages while a painter draws on it.
    QPrinter::PrinterState printerState() const override
    {
        return m_Dessin.isActive() ? QPrinter::Active : QPrinter::Idle;
    }

private:
    const QPaintEngine& m_Dessin;
    int m_nResolution = 1200;
    QPageLayout m_MiseEnPage {QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)};
    std::map<PrintEnginePropertyKey, QVariant> m_Autres;
};

class ImprimanteLegere : public QPrinter {
public:
    ImprimanteLegere() : QPrinter(QPrinter::HighResolution) { setEngines(&m_Pages, &m_Dessin); }

private:
    DessinPerdu m_Dessin;
    PagesPerdues m_Pages {m_Dessin};
};

// Hands the print settings over as the settings file's reader gives them.
void Reprendre(CIhmPrintInfo& depuis, CIhmPrintInfo& vers)
{
    CBaseBufferTaille taille(MEDIUM_FICHIER);
    depuis.Serialize(taille);
    std::vector<uint8_t> octets(taille.GetTaille());
    CBaseBuffer ecriture(true, MEDIUM_FICHIER);
    ecriture.SetBuffer(octets.data(), octets.size());
    depuis.Serialize(ecriture);
    CBaseBuffer lecture(false, MEDIUM_FICHIER);
    lecture.SetBuffer(octets.data(), octets.size());
    vers.Serialize(lecture);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::DemarrerProgramme();
    g_doc = fuzz::OuvrirProjetFuzz(fuzz::SourceFile("fuzz/projets/fbd.qy2"));
    if (!g_doc) {
        std::fprintf(stderr, "fuzz/projets/fbd.qy2 did not open\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly size bytes on the heap, so that a read past them is seen.
    std::vector<uint8_t> octets(data, data + size);
    CAppSettings lu;
    CBaseBuffer in(false, MEDIUM_FICHIER);
    in.SetBuffer(octets.data(), octets.size());
    try {
        lu.SerializeInfos(in);
    } catch (const CBaseException&) {
    }
    try {
        Reprendre(lu.m_PrintInfo, AppSettings().m_PrintInfo);
    } catch (const CBaseException&) {
        __builtin_trap(); // the settings read must write back as they were read
    }
    auto* vue = dynamic_cast<CIhmBaseView*>(g_doc->GetLiveObjet(OBJ_VUE_EDIT));
    if (!vue)
        __builtin_trap();
    ImprimanteLegere imprimante;
    vue->Imprimer(imprimante);
    return 0;
}
