#pragma once
// One loaded colour book: its colours in the file's order, each handed out as a colour entry
// widget (ColorObjectWidget). A widget is made the first time it is asked for and then kept;
// a book of thousands of colours therefore costs only its data until colours are picked from
// it. Copies share the colours and the widgets (like QVector's implicit sharing); the widgets go
// when the last copy goes, so a book replaced in one map lives on in a map copied from it.
// GUI thread only.

#include <QColor>
#include <QMap>
#include <QString>

#include <iterator>
#include <memory>
#include <vector>

class ColorObjectWidget;
struct ColorBookEntry;

// A colour of a book as its widget is set up from it.
struct ColorBookColor
{
    QString name;
    double lab[3] = {0, 0, 0};
    double rgb[3] = {0, 0, 0};
    QColor display; // the RGB values truncated toward zero (kept within 0..255), opaque

    static ColorBookColor fromEntry(const ColorBookEntry& entry);
};

class ColorBookWidgets
{
public:
    ColorBookWidgets();
    explicit ColorBookWidgets(std::vector<ColorBookColor> colors);
    ~ColorBookWidgets();
    ColorBookWidgets(const ColorBookWidgets&);
    ColorBookWidgets& operator=(const ColorBookWidgets&);

    int size() const;
    int count() const { return size(); }
    bool isEmpty() const { return size() == 0; }

    // The colour data at `index` (0 <= index < size()), no widget made.
    const ColorBookColor& color(int index) const;
    // The widget of the colour at `index`, made on first request: no parent, set up from the
    // colour, owned by the book. at() and operator[] need a valid index; value() gives null
    // outside the book.
    ColorObjectWidget* at(int index) const;
    ColorObjectWidget* operator[](int index) const { return at(index); }
    ColorObjectWidget* value(int index) const;
    // How many of the widgets have been made.
    int madeCount() const;
    // The index of the first colour named exactly `name` (case-sensitive), -1 when none is.
    int indexOf(const QString& name) const;

    // Iteration over the widgets (each made when reached).
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ColorObjectWidget*;
        using difference_type = int;
        using pointer = void;
        using reference = ColorObjectWidget*;
        const_iterator(const ColorBookWidgets* book, int index) : m_book(book), m_index(index) {}
        ColorObjectWidget* operator*() const { return m_book->at(m_index); }
        const_iterator& operator++() { ++m_index; return *this; }
        bool operator==(const const_iterator& o) const { return m_index == o.m_index; }
        bool operator!=(const const_iterator& o) const { return m_index != o.m_index; }

    private:
        const ColorBookWidgets* m_book;
        int m_index;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    // Whether two books share the same colours (a copy of one another).
    bool sharesWith(const ColorBookWidgets& other) const { return m_data == other.m_data; }

private:
    struct Data;
    std::shared_ptr<Data> m_data;
};

// The colour books by the full path of their files, as the colour picker page keeps them.
using ColorBookMap = QMap<QString, ColorBookWidgets>;
