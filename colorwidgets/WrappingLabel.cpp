/*
 * Works out its wrapped height from the font metrics at its current width. It calls updateGeometry
 * only when a resize changes that height, so the layout reads the new size without a
 * height-for-width pass.
 */
#include "WrappingLabel.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>

WrappingLabel::WrappingLabel(QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(true);
}

int WrappingLabel::extra() const
{
    return 2 * (margin() + frameWidth());
}

int WrappingLabel::heightAt(int width) const
{
    // The width is at least 1 and the height unbounded, so the rectangle holds every wrapped line.
    // An empty text still counts as one line's height.
    const QRect lines = fontMetrics().boundingRect(QRect(0, 0, std::max(1, width - extra()), INT_MAX),
                                                   int(alignment()) | Qt::TextWordWrap, text());
    return std::max(lines.height(), fontMetrics().height()) + extra();
}

QSize WrappingLabel::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(text()) + extra(), heightAt(width()));
}

QSize WrappingLabel::minimumSizeHint() const
{
    int widest = 0;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // Splits on runs of whitespace, so the longest single word sets the minimum width.
    for (const QString& word : text().split(space, Qt::SkipEmptyParts))
        widest = std::max(widest, fontMetrics().horizontalAdvance(word));
    return QSize(widest + extra(), heightAt(width()));
}

void WrappingLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // A new number of lines changes the height the label needs.
    const int height = heightAt(width());
    if (height != m_lastHeight) {
        m_lastHeight = height;
        updateGeometry();
    }
}
