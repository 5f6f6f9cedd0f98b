/*
 * Builds a book's colour data from read entries and hands out one ColorObjectWidget per colour,
 * made on first request. All copies of a ColorBookWidgets share one Data, which holds the colours
 * and a parallel vector of widget pointers. The widgets made are deleted when the last copy goes.
 */
#include "ColorBookWidgets.h"

#include "ColorBookEntry.h"
#include "ColorObjectWidget.h"

#include <algorithm>

namespace {

// A channel of the display colour: truncated toward zero and kept within 0..255, so that an
// out-of-range value in a book cannot make an invalid colour.
int displayChannel(double value)
{
    // !(value > 0) also catches NaN. Examples: -3 and NaN give 0, 254.9 gives 254, 300 gives 255.
    if (!(value > 0))
        return 0;
    if (value >= 255)
        return 255;
    return int(value);
}

} // namespace

ColorBookColor ColorBookColor::fromEntry(const ColorBookEntry& entry)
{
    ColorBookColor c;
    c.name = QString::fromStdString(entry.code);
    c.lab[0] = entry.lab.l;
    c.lab[1] = entry.lab.a;
    c.lab[2] = entry.lab.b;
    c.rgb[0] = entry.rgb.r;
    c.rgb[1] = entry.rgb.g;
    c.rgb[2] = entry.rgb.b;
    c.display = QColor(displayChannel(c.rgb[0]), displayChannel(c.rgb[1]), displayChannel(c.rgb[2]), 255);
    return c;
}

struct ColorBookWidgets::Data
{
    std::vector<ColorBookColor> colors;
    std::vector<ColorObjectWidget*> widgets; // null until made

    // The widgets have no parent, so Data deletes the ones made; deleting the null slots does
    // nothing.
    ~Data()
    {
        for (ColorObjectWidget* w : widgets)
            delete w;
    }
};

ColorBookWidgets::ColorBookWidgets()
    : ColorBookWidgets(std::vector<ColorBookColor>())
{
}

ColorBookWidgets::ColorBookWidgets(std::vector<ColorBookColor> colors)
    : m_data(std::make_shared<Data>())
{
    // The widget slots are sized from `colors` before it is moved from, so both vectors have the
    // same length, which at() relies on.
    m_data->widgets.assign(colors.size(), nullptr);
    m_data->colors = std::move(colors);
}

ColorBookWidgets::~ColorBookWidgets() = default;
ColorBookWidgets::ColorBookWidgets(const ColorBookWidgets&) = default;
ColorBookWidgets& ColorBookWidgets::operator=(const ColorBookWidgets&) = default;

int ColorBookWidgets::size() const
{
    return int(m_data->colors.size());
}

const ColorBookColor& ColorBookWidgets::color(int index) const
{
    return m_data->colors.at(size_t(index));
}

ColorObjectWidget* ColorBookWidgets::at(int index) const
{
    // A reference into the slot, so the new widget is stored for later calls. vector::at throws
    // std::out_of_range for an index outside the book. The widget is made inside a const method
    // because Data is reached through the shared pointer.
    ColorObjectWidget*& widget = m_data->widgets.at(size_t(index));
    if (!widget) {
        const ColorBookColor& c = color(index);
        widget = new ColorObjectWidget();
        widget->setName(c.name);
        std::copy(std::begin(c.lab), std::end(c.lab), widget->cieLab);
        std::copy(std::begin(c.rgb), std::end(c.rgb), widget->displayRgb);
        widget->setColor(c.display);
    }
    return widget;
}

ColorObjectWidget* ColorBookWidgets::value(int index) const
{
    return index >= 0 && index < size() ? at(index) : nullptr;
}

int ColorBookWidgets::madeCount() const
{
    // Counts the non-null slots in one linear pass.
    return int(std::count_if(m_data->widgets.begin(), m_data->widgets.end(), [](ColorObjectWidget* w) { return w; }));
}

int ColorBookWidgets::indexOf(const QString& name) const
{
    const auto& colors = m_data->colors;
    // A linear search with exact comparison; when names repeat, the first one wins.
    const auto it = std::find_if(colors.begin(), colors.end(), [&](const ColorBookColor& c) { return c.name == name; });
    return it == colors.end() ? -1 : int(it - colors.begin());
}
