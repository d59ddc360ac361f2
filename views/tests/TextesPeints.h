/*
 * Records text drawing in memory instead of producing pixels. QPainter asks the device for its
 * engine and its metrics, then sends state changes and drawing calls to that engine. The engine
 * remembers the latest transform and appends one entry per text item to a vector owned by the
 * device, in drawing order. Nothing clears that vector, so painting twice on one device
 * accumulates both passes.
 */
#pragma once
// A paint device that keeps the texts a widget draws on it, each with its
// font and where it starts and ends: what a list's owner drawing writes,
// read back from the drawing itself.
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>
#include <QTextItem>
#include <QWidget>

#include <vector>

struct STextePeint {
    QString texte;
    QString police;
    double gauche = 0;
    double droite = 0;
    // Vertical position of the baseline, not of the top of the text, in device coordinates.
    double y = 0;
};

class CTextesPeints : public QPaintDevice {
public:
    explicit CTextesPeints(QSize taille = {2000, 100}) : m_Taille(taille), m_Moteur(m_Textes) {}
    const std::vector<STextePeint>& Textes() const { return m_Textes; }
    // Whether a text was drawn whole, in one piece.
    bool Contient(const QString& texte) const
    {
        // Exact, case-sensitive equality: an elided text or one drawn in several items does not
        // match the full string.
        for (const STextePeint& t : m_Textes)
            if (t.texte == texte)
                return true;
        return false;
    }
    // The widget painted on the device, its texts kept.
    static std::vector<STextePeint> De(QWidget& widget)
    {
        CTextesPeints peints(widget.size());
        widget.render(&peints);
        return peints.m_Textes;
    }
    QPaintEngine* paintEngine() const override { return &m_Moteur; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        // A ratio of 1 keeps logical and device pixels equal, so recorded positions compare
        // directly with widget coordinates.
        switch (m) {
        case PdmWidth: return m_Taille.width();
        case PdmHeight: return m_Taille.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    class CMoteur : public QPaintEngine {
    public:
        explicit CMoteur(std::vector<STextePeint>& textes) : m_Textes(textes) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState& etat) override
        {
            if (etat.state() & DirtyTransform)
                m_Transformation = etat.transform();
        }
        // Shapes leave no trace; the base class's line, rectangle and ellipse calls end up in
        // these empty overrides too.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& texte) override
        {
            // With a translation of (100, 20), a text at (5, 12) and 40 wide gives gauche 105,
            // droite 145 and y 32.
            const QPointF debut = m_Transformation.map(p);
            const double largeur = QFontMetricsF(texte.font()).horizontalAdvance(texte.text());
            m_Textes.push_back({texte.text(), texte.font().family(), debut.x(), debut.x() + largeur, debut.y()});
        }

    private:
        std::vector<STextePeint>& m_Textes;
        QTransform m_Transformation;
    };
    QSize m_Taille;
    std::vector<STextePeint> m_Textes;
    // Mutable because paintEngine() is const yet returns a non-const pointer. Declared after
    // m_Textes, whose reference it holds, so it is destroyed first.
    mutable CMoteur m_Moteur;
};
