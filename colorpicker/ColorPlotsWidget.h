#pragma once
// The plot panel below the preview: the reflectance curve of the current colour when it was
// measured, and an a*b* diagram at its L* with the CIE colour, the printer's colour and the
// edited colour as marked points and the printer's gamut outline at that lightness. Drawn
// with QPainter; the outline comes from GamutBoundaryCache and is worked out again only when
// the lightness or the printer changes.

#include "GamutBoundaryCache.h"
#include "MeasuredSpectrum.h"

#include <QColor>
#include <QPolygonF>
#include <QWidget>

#include <array>
#include <memory>

class QPainter;

class ColorPlotsWidget : public QWidget
{
    Q_OBJECT
public:
    // The points of the a*b* diagram, in the order of the preview's patches.
    enum Marker { NoMarker = -1, CieMarker = 0, DeviceMarker = 1, EditedMarker = 2 };

    // What is plotted of a colour: the Lab and screen colour of each point, the spectrum when
    // the colour was measured (empty otherwise).
    struct Entry
    {
        std::array<std::array<double, 3>, 3> lab{}; // by Marker
        std::array<QColor, 3> color;
        MeasuredSpectrum spectrum;

        bool operator==(const Entry& other) const;
        bool operator!=(const Entry& other) const { return !(*this == other); }
    };

    explicit ColorPlotsWidget(QWidget* parent = nullptr);

    // The colour to plot; clearEntry leaves both plots empty.
    void setEntry(const Entry& entry);
    void clearEntry();
    bool hasEntry() const { return m_hasEntry; }
    const Entry& entry() const { return m_entry; }

    // The printer whose gamut is outlined; its boundary is sampled in the background the first
    // time it is needed. A printer without a path (or not CMYK or RGB) has no outline.
    void setPrinter(const GamutBoundaryCache::Printer& printer);
    const GamutBoundaryCache::Printer& printer() const { return m_printer; }
    // True while the printer's boundary is being sampled.
    bool isSampling() const;
    // The gamut outline at the entry's L* (empty without an entry, while sampling, or beyond
    // the printer's lightness range).
    QPolygonF gamutOutline() const;

    // The point whose patch of the preview the pointer came over last; drawn outlined.
    void setHighlight(Marker marker);
    Marker highlight() const { return m_highlight; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onBoundaryReady();
    void paintSpectrum(QPainter& painter, const QRectF& area) const;
    void paintDiagram(QPainter& painter, const QRectF& area) const;
    void paintCaption(QPainter& painter, const QRectF& strip, const QString& text) const;
    // The smaller font of the tick labels and the legend.
    QFont smallFont() const;

    Entry m_entry;
    bool m_hasEntry = false;
    Marker m_highlight = NoMarker;
    GamutBoundaryCache::Printer m_printer;
    std::shared_ptr<const GamutBoundary> m_boundary;
    bool m_waiting = false;
    // The outline last worked out, for which boundary and lightness.
    mutable QPolygonF m_outline;
    mutable const GamutBoundary* m_outlineBoundary = nullptr;
    mutable double m_outlineLightness = 0;
};
