/*
 * Paints one colour entry as a reflectance curve and as an a*b* diagram with three marked points
 * and, when available, the printer's gamut outline at the entry's L*. setEntry, clearEntry,
 * setPrinter and setHighlight store state and repaint only when something changed. paintEvent
 * splits the widget by its aspect and hands one area each to paintSpectrum and paintDiagram. The
 * boundary is asked of GamutBoundaryCache when a printer is set, and asked again from
 * onBoundaryReady while none was returned. gamutOutline keeps the last outline together with the
 * boundary pointer and lightness it was made for, so repaints reuse it.
 */
#include "ColorPlotsWidget.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The page's greys: white plot areas in a light grey frame, captions on light grey strips as
// the preview's read-out.
const QColor kCaptionStrip(211, 211, 211);
const QColor kFrame(160, 160, 160);
const QColor kGrid(232, 232, 232);
const QColor kAxis(176, 176, 176);
const QColor kQuietText(128, 128, 128);
const QColor kGamutFill(225, 225, 225);
const QColor kGamutLine(120, 120, 120);

// Pixels between the curve's area and the diagram's area, in both layouts.
constexpr int kGap = 8;
// Diameter of the circle marker; the square is one pixel smaller and the diamond reaches one pixel
// beyond half of it on each side.
constexpr double kMarkerSize = 9;

// A point with any non-finite component is neither counted in the diagram's range nor drawn.
bool finiteLab(const std::array<double, 3>& lab)
{
    return std::isfinite(lab[0]) && std::isfinite(lab[1]) && std::isfinite(lab[2]);
}

// The half width of the a*b* diagram: the smallest of a few round figures that holds every
// point and the outline with a little room.
double diagramRange(const ColorPlotsWidget::Entry& entry, const QPolygonF& outline)
{
    // Largest |a*| or |b*| over the finite points and the outline; with 6% room it picks the
    // range, e.g. extent 70 gives 74.2 and so 75, extent 95 gives 100.7 and so 125, anything above
    // about 141.5 gives 200.
    double extent = 0;
    for (const auto& lab : entry.lab)
        if (finiteLab(lab))
            extent = std::max({extent, std::abs(lab[1]), std::abs(lab[2])});
    for (const QPointF& p : outline)
        extent = std::max({extent, std::abs(p.x()), std::abs(p.y())});
    for (double range : {50.0, 75.0, 100.0, 125.0, 150.0})
        if (extent * 1.06 <= range)
            return range;
    return 200.0; // farther points are drawn at the edge
}

// Shape by index: circle for CIE, square for Device, diamond for any other (Edited); an invalid
// fill is drawn white, as the legend does without an entry, and the highlighted one gets a 2-pixel
// outline.
void drawMarker(QPainter& painter, int marker, const QPointF& at, const QColor& fill, bool highlighted)
{
    const double h = kMarkerSize / 2;
    QPainterPath shape;
    switch (marker) {
    case ColorPlotsWidget::CieMarker:
        shape.addEllipse(at, h, h);
        break;
    case ColorPlotsWidget::DeviceMarker:
        shape.addRect(QRectF(at.x() - h + 0.5, at.y() - h + 0.5, kMarkerSize - 1, kMarkerSize - 1));
        break;
    default: // a diamond
        shape.moveTo(at.x(), at.y() - h - 1);
        shape.lineTo(at.x() + h + 1, at.y());
        shape.lineTo(at.x(), at.y() + h + 1);
        shape.lineTo(at.x() - h - 1, at.y());
        shape.closeSubpath();
        break;
    }
    painter.setPen(QPen(Qt::black, highlighted ? 2.0 : 1.0));
    painter.setBrush(fill.isValid() ? fill : QColor(Qt::white));
    painter.drawPath(shape);
}

} // namespace

// Of the spectrum only the reflectance and condition are compared; a NaN in any lab value makes
// entries unequal, so such an entry repaints on every setEntry.
bool ColorPlotsWidget::Entry::operator==(const Entry& other) const
{
    return lab == other.lab && color == other.color && spectrum.reflectance == other.spectrum.reflectance
        && spectrum.condition == other.spectrum.condition;
}

ColorPlotsWidget::ColorPlotsWidget(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Every ready signal of the shared cache arrives here; onBoundaryReady ignores it unless this
    // widget is still waiting.
    connect(&GamutBoundaryCache::instance(), &GamutBoundaryCache::ready, this, &ColorPlotsWidget::onBoundaryReady);
}

void ColorPlotsWidget::setEntry(const Entry& entry)
{
    // An equal entry neither copies nor repaints.
    if (m_hasEntry && entry == m_entry)
        return;
    m_entry = entry;
    m_hasEntry = true;
    update();
}

void ColorPlotsWidget::clearEntry()
{
    if (!m_hasEntry)
        return;
    m_hasEntry = false;
    // Reset so entry() gives defaults after clearing, not the last colour.
    m_entry = Entry();
    update();
}

void ColorPlotsWidget::setPrinter(const GamutBoundaryCache::Printer& printer)
{
    // Unchanged printer keeps the current boundary and waiting state.
    if (printer == m_printer)
        return;
    m_printer = printer;
    m_boundary.reset();
    m_waiting = false;
    // Only a CMYK or RGB printer with a path asks the cache; any other keeps no boundary and never
    // waits, so the diagram shows no outline and no message.
    const bool sampled = printer.colorSpace == QLatin1String("CMYK") || printer.colorSpace == QLatin1String("RGB");
    if (!printer.printerPath.isEmpty() && sampled) {
        // A null result means the boundary is not yet available; m_waiting then stays true until
        // onBoundaryReady gets one.
        m_boundary = GamutBoundaryCache::instance().boundary(printer);
        m_waiting = !m_boundary;
    }
    update();
}

bool ColorPlotsWidget::isSampling() const
{
    return m_waiting;
}

void ColorPlotsWidget::onBoundaryReady()
{
    if (!m_waiting)
        return;
    // Asked again for the current printer, since the signal may have been for another; the repaint
    // happens only once a boundary arrives.
    m_boundary = GamutBoundaryCache::instance().boundary(m_printer);
    m_waiting = !m_boundary;
    if (!m_waiting)
        update();
}

QPolygonF ColorPlotsWidget::gamutOutline() const
{
    if (!m_hasEntry || !m_boundary)
        return {};
    // The outline is cut at the CIE point's lightness, the same L* the diagram's caption shows.
    const double lightness = m_entry.lab[CieMarker][0];
    // NaN never equals itself: such a lightness is worked out (to nothing) each time.
    if (m_outlineBoundary != m_boundary.get() || m_outlineLightness != lightness) {
        m_outline = m_boundary->outlineAt(lightness);
        m_outlineBoundary = m_boundary.get();
        m_outlineLightness = lightness;
    }
    return m_outline;
}

void ColorPlotsWidget::setHighlight(Marker marker)
{
    if (marker == m_highlight)
        return;
    m_highlight = marker;
    if (m_hasEntry)
        update();
}

QSize ColorPlotsWidget::sizeHint() const
{
    return QSize(360, 170);
}

QSize ColorPlotsWidget::minimumSizeHint() const
{
    return QSize(240, 90);
}

QFont ColorPlotsWidget::smallFont() const
{
    // 80% of a point size but not under 6 pt, e.g. 10 pt gives 8 pt and 7 pt gives 6; a
    // pixel-sized font gets 4/5 in integer pixels, at least 8, e.g. 13 px gives 10.
    QFont f = font();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(std::max(6.0, f.pointSizeF() * 0.8));
    else
        f.setPixelSize(std::max(8, f.pixelSize() * 4 / 5));
    return f;
}

void ColorPlotsWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all = QRectF(rect());
    // E.g. 300×300 is tall (300 > 225): the curve gets floor(292×0.4) = 116 rows and the diagram
    // the remaining 176; at 360×170 side by side the curve gets floor(352×0.42) = 147 columns.
    if (all.height() > 0.75 * all.width()) {
        // Tall room: the curve across the top, the diagram under it, each as wide as the room.
        const double top = std::floor((all.height() - kGap) * 0.4);
        paintSpectrum(painter, QRectF(all.left(), all.top(), all.width(), top));
        paintDiagram(painter, QRectF(all.left(), all.top() + top + kGap, all.width(), all.height() - top - kGap));
        return;
    }
    // Side by side: the diagram wants to be square and carries its legend beside it, so it takes
    // the larger part.
    const double left = std::floor((all.width() - kGap) * 0.42);
    paintSpectrum(painter, QRectF(all.left(), all.top(), left, all.height()));
    paintDiagram(painter, QRectF(all.left() + left + kGap, all.top(), all.width() - left - kGap, all.height()));
}

void ColorPlotsWidget::paintCaption(QPainter& painter, const QRectF& strip, const QString& text) const
{
    painter.fillRect(strip, kCaptionStrip);
    painter.setPen(Qt::black);
    painter.setFont(font());
    // Elided to the strip width less the 4-pixel padding on each side.
    painter.drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignCenter,
                     QFontMetrics(font()).elidedText(text, Qt::ElideRight, int(strip.width()) - 8));
}

void ColorPlotsWidget::paintSpectrum(QPainter& painter, const QRectF& area) const
{
    const MeasuredSpectrum& spectrum = m_entry.spectrum;
    // A spectrum counts as measured only with exactly kSampleCount samples; any other length shows
    // "Not measured" when there is an entry.
    const bool measured = m_hasEntry && spectrum.reflectance.size() == MeasuredSpectrum::kSampleCount;
    const QFontMetrics captionMetrics(font());
    const QRectF strip(area.left(), area.top(), area.width(), captionMetrics.height() + 4);
    QString caption = tr("Reflectance");
    if (measured && !spectrum.condition.isEmpty())
        caption = tr("Reflectance (%1)").arg(spectrum.condition);
    paintCaption(painter, strip, caption);

    // The scale reaches to 1, or beyond where a fluorescent sample reflects more.
    double top = 1.0;
    // Scale top rounded up to the next 0.2 and capped at 2, e.g. 1.13 gives ceil(5.65)/5 = 1.2;
    // values above the top are clamped by y and drawn along the plot's top edge.
    if (measured)
        for (double r : spectrum.reflectance)
            if (std::isfinite(r))
                top = std::max(top, std::min(2.0, std::ceil(r * 5) / 5));

    const QFont small = smallFont();
    const QFontMetrics metrics(small);
    const QLocale locale;
    const QString topText = locale.toString(top, 'g', 2);
    // The left margin fits the wider of the top label and "0.5" plus 4 pixels.
    const double left = std::max(metrics.horizontalAdvance(topText), metrics.horizontalAdvance(locale.toString(0.5))) + 4;
    const QRectF plot(area.left() + left, strip.bottom() + 6, area.width() - left - 1,
                      area.bottom() - strip.bottom() - 6 - metrics.height() - 2);
    // Too little room leaves only the caption drawn.
    if (plot.width() < 20 || plot.height() < 20)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(plot);

    const double first = MeasuredSpectrum::kStartWavelength;
    const double span = MeasuredSpectrum::kEndWavelength - first;
    auto x = [&](double nm) { return plot.left() + (nm - first) / span * plot.width(); };
    auto y = [&](double r) { return plot.bottom() - std::clamp(r, 0.0, top) / top * plot.height(); };

    painter.setFont(small);
    for (int nm = 400; nm <= 700; nm += 100) {
        painter.setPen(kGrid);
        painter.drawLine(QPointF(x(nm), plot.top()), QPointF(x(nm), plot.bottom()));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x(nm) - 20, plot.bottom() + 1, 40, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                         locale.toString(nm));
    }
    // Horizontal lines at 0, 0.5 and the scale top, each labelled in the left margin.
    for (double r : {0.0, 0.5, top}) {
        painter.setPen(kGrid);
        painter.drawLine(QPointF(plot.left(), y(r)), QPointF(plot.right(), y(r)));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y(r) - metrics.height() / 2.0, left - 3, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, locale.toString(r, 'g', 2));
    }

    if (m_hasEntry && !measured) {
        painter.setPen(kQuietText);
        painter.drawText(plot, Qt::AlignCenter, tr("Not measured"));
    }
    if (measured) {
        // The area under the curve in the colour's screen colour; a value that is not a number
        // breaks the curve.
        QPainterPath curve, under;
        // Each run of finite samples becomes its own closed subpath of the area, from the baseline
        // up along the curve and back down; a non-finite sample closes the open run, so two runs
        // separated by a NaN give two filled areas.
        bool open = false;
        double openedAt = 0;
        auto closeArea = [&](double lastX) {
            under.lineTo(lastX, plot.bottom());
            under.lineTo(openedAt, plot.bottom());
            under.closeSubpath();
        };
        double lastX = 0;
        for (int i = 0; i < MeasuredSpectrum::kSampleCount; ++i) {
            const double r = spectrum.reflectance[i];
            const QPointF p(x(first + i * MeasuredSpectrum::kInterval), std::isfinite(r) ? y(r) : 0);
            if (!std::isfinite(r)) {
                if (open)
                    closeArea(lastX);
                open = false;
                continue;
            }
            if (!open) {
                curve.moveTo(p);
                under.moveTo(p.x(), plot.bottom());
                under.lineTo(p);
                openedAt = p.x();
                open = true;
            } else {
                curve.lineTo(p);
                under.lineTo(p);
            }
            lastX = p.x();
        }
        if (open)
            closeArea(lastX);
        painter.setPen(Qt::NoPen);
        // The area takes the CIE point's screen colour, light grey when that colour is invalid.
        painter.setBrush(m_entry.color[CieMarker].isValid() ? m_entry.color[CieMarker] : QColor(Qt::lightGray));
        painter.drawPath(under);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(40, 40, 40), 1.5));
        painter.drawPath(curve);
    }
    // The frame is drawn last so the fill and curve never cover it.
    painter.setPen(kFrame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
}

void ColorPlotsWidget::paintDiagram(QPainter& painter, const QRectF& area) const
{
    const QFontMetrics captionMetrics(font());
    const QRectF strip(area.left(), area.top(), area.width(), captionMetrics.height() + 4);
    // Read even without an entry, when it is the default zero; the caption shows it only with an
    // entry and a finite value.
    const double lightness = m_entry.lab[CieMarker][0];
    paintCaption(painter, strip,
                 m_hasEntry && std::isfinite(lightness) ? tr("a*b* at L* %1").arg(QLocale().toString(lightness, 'f', 1))
                                                        : QStringLiteral("a*b*"));

    const QFont small = smallFont();
    const QFontMetrics metrics(small);
    const QStringList legend = {tr("CIE"), tr("Device"), tr("Edited")};
    QFont bold = small;
    bold.setBold(true);
    // Each item's width (its marker, its text at its widest, a gap); beside the diagram the
    // widest counts, under it their sum.
    double itemWidths[3] = {};
    double legendWidth = 0;
    double rowWidth = 0;
    for (int i = 0; i < 3; ++i) {
        // Widths use the bold font so a highlighted item, which is drawn bold, never pushes the
        // others.
        itemWidths[i] = kMarkerSize + 3 + QFontMetrics(bold).horizontalAdvance(legend[i]) + 6;
        legendWidth = std::max(legendWidth, itemWidths[i]);
        rowWidth += itemWidths[i];
    }
    const double legendHeight = std::max<double>(metrics.height(), kMarkerSize + 2) + 2;
    // Room for the widest expected tick label, "-150".
    const double left = metrics.horizontalAdvance(QStringLiteral("-150")) + 4;
    // Height left for a square plot under the caption and above a row of tick labels.
    const double below = area.bottom() - strip.bottom() - 6 - metrics.height() - 2;
    // The legend beside the diagram where it leaves the diagram at least as large as below it,
    // or where it does not fit in one row below it (longer captions).
    const bool legendBeside = std::min(area.width() - left - 1 - legendWidth, below)
                               >= std::min(area.width() - left - 1, below - legendHeight)
                           || rowWidth > area.width() - 2;
    const double side = legendBeside ? std::min(area.width() - left - 1 - legendWidth, below)
                                     : std::min(area.width() - left - 1, below - legendHeight);
    if (side < 20)
        return;
    // Width left over, split to centre the square plot in its space.
    const double spare = area.width() - left - 1 - side - (legendBeside ? legendWidth : 0);
    const QRectF plot(area.left() + left + std::floor(spare / 2), strip.bottom() + 6, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(plot);

    const QPolygonF outline = gamutOutline();
    const double range = diagramRange(m_hasEntry ? m_entry : Entry(), outline);
    const QPointF centre = plot.center();
    // Pixels per a*b* unit, e.g. side 124 over range 100 gives 0.62; at() clamps each value to the
    // range, so farther points and outline corners sit on the edge, and b* grows upward.
    const double scale = side / (2 * range);
    auto at = [&](double a, double b) {
        return QPointF(centre.x() + std::clamp(a, -range, range) * scale, centre.y() - std::clamp(b, -range, range) * scale);
    };

    // Grid lines every 50 (25 in the smallest range), labelled on the outer ones.
    const double step = range <= 50 ? 25 : 50;
    painter.setFont(small);
    // Starts at the lowest multiple of the step inside the range, e.g. range 75 gives lines at
    // −50, 0 and 50, each labelled below the plot and in the left margin.
    for (double v = -std::floor(range / step) * step; v <= range; v += step) {
        painter.setPen(v == 0 ? kAxis : kGrid);
        painter.drawLine(at(v, -range), at(v, range));
        painter.drawLine(at(-range, v), at(range, v));
        painter.setPen(Qt::black);
        const QString text = QLocale().toString(v);
        painter.drawText(QRectF(at(v, 0).x() - 20, plot.bottom() + 1, 40, metrics.height()), Qt::AlignHCenter | Qt::AlignTop, text);
        painter.drawText(QRectF(area.left(), at(0, v).y() - metrics.height() / 2.0, left - 3, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, text);
    }
    // The ends of the axes in the hues they lead to.
    painter.setPen(QColor(200, 30, 60));
    painter.drawText(QRectF(plot.right() - 22, centre.y() - metrics.height(), 20, metrics.height()), Qt::AlignRight, QStringLiteral("+a*"));
    painter.setPen(QColor(0, 140, 70));
    painter.drawText(QRectF(plot.left() + 2, centre.y() - metrics.height(), 22, metrics.height()), Qt::AlignLeft, QStringLiteral("-a*"));
    painter.setPen(QColor(170, 140, 0));
    painter.drawText(QRectF(centre.x() + 2, plot.top() + 1, 24, metrics.height()), Qt::AlignLeft, QStringLiteral("+b*"));
    painter.setPen(QColor(30, 80, 200));
    painter.drawText(QRectF(centre.x() + 2, plot.bottom() - metrics.height() - 1, 24, metrics.height()), Qt::AlignLeft, QStringLiteral("-b*"));

    // The outline goes through at() as (a*, b*) pairs and is filled half-transparent so the grid
    // shows through.
    if (!outline.isEmpty()) {
        QPolygonF shape;
        shape.reserve(outline.size());
        for (const QPointF& p : outline)
            shape.append(at(p.x(), p.y()));
        painter.setPen(QPen(kGamutLine, 1.2));
        painter.setBrush(QColor(kGamutFill.red(), kGamutFill.green(), kGamutFill.blue(), 150));
        painter.drawPolygon(shape);
    } else if (m_hasEntry && (m_waiting || m_boundary)) {
        painter.setPen(kQuietText);
        // Wrapped where a translation is longer than the diagram is wide.
        painter.drawText(plot.adjusted(4, 0, -4, -metrics.height() - 2), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
                         m_waiting ? tr("Sampling the gamut…") : tr("No gamut at this L*"));
    }

    if (m_hasEntry) {
        // The highlighted point last, over the others.
        std::array<int, 3> order = {CieMarker, DeviceMarker, EditedMarker};
        // Rotates the highlighted point to the end, e.g. highlighted CIE gives Device, Edited,
        // CIE; highlighted Edited leaves the order as it is.
        if (m_highlight != NoMarker)
            std::rotate(order.begin(), std::find(order.begin(), order.end(), int(m_highlight)) + 1, order.end());
        for (int marker : order) {
            const auto& lab = m_entry.lab[size_t(marker)];
            if (finiteLab(lab))
                drawMarker(painter, marker, at(lab[1], lab[2]), m_entry.color[size_t(marker)], marker == m_highlight);
        }
    }
    painter.setPen(kFrame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);

    // The legend beside the diagram or under it.
    double rowX = area.left() + 2;
    // Beside the plot the three items stack one legend height apart around its centre (marker − 1
    // is −1, 0, 1); under it they run left to right along the bottom, spaced by their bold widths.
    for (int marker = CieMarker; marker <= EditedMarker; ++marker) {
        // Without an entry nothing is shown highlighted and the legend markers are white.
        const bool highlighted = m_hasEntry && marker == m_highlight;
        const QFont& f = highlighted ? bold : small;
        const QString text = legend[marker];
        const double width = QFontMetrics(f).horizontalAdvance(text) + 1;
        QPointF at;
        if (legendBeside)
            at = QPointF(plot.right() + 8, plot.center().y() + (marker - 1) * legendHeight);
        else
            at = QPointF(rowX, area.bottom() - legendHeight / 2);
        rowX += itemWidths[marker];
        drawMarker(painter, marker, QPointF(at.x() + kMarkerSize / 2, at.y()),
                   m_hasEntry ? m_entry.color[size_t(marker)] : QColor(), highlighted);
        painter.setFont(f);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(at.x() + kMarkerSize + 3, at.y() - legendHeight / 2, width, legendHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}
