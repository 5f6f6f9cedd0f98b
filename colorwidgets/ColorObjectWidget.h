#pragma once
// One colour of the colour list and of the colour book dialog: its CIE Lab, the Lab of its
// edited device values, its device and screen values, its name, for a measured colour its
// spectrum and measurement condition, the printer's colour with its ΔE from the CIE colour, and a
// patch showing it (with a warning sign when the printer cannot reach the colour).

#include "MeasuredSpectrum.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <utility>

namespace Ui {
class ColorObjectWidgetForm;
}

// What an entry holds, without its widget: kept for an entry taken out of the list until it may
// come back.
struct ColorEntryValues
{
    QString name;
    QColor color;
    MeasuredSpectrum measured;
    double cieLab[3];
    double editedLab[3];
    double displayRgb[3];
    double deviceRgb[3];
    double deviceCmyk[4];
    double editedCmyk[4];
    double printerLab[3];
    double gamutDeltaE;
    bool outOfGamut;
};

class ColorObjectWidget : public QWidget
{
    Q_OBJECT
public:
    // When the entry makes its form (the container, the patch and the name label): at once, or
    // when the entry is first polished, that is shown or asked for its size. An entry of a long
    // list that never comes into view then costs its values and no more; what is set on it
    // before (colour, name, look, sign) shows the same once the form is made.
    enum class Form { Now, WhenPolished };

    explicit ColorObjectWidget(QWidget* parent = nullptr);
    ColorObjectWidget(QWidget* parent, Form form);
    ~ColorObjectWidget() override;

    bool hasForm() const { return ui != nullptr; }
    // Makes the form now when it was left for later.
    void ensureForm();
    // Takes the form away again, as when it was left for later (an entry of a long list whose
    // row left the view): restyling the entry costs nothing until ensureForm() makes the form
    // again (before the entry is shown again: it was polished already), which then shows what
    // was set meanwhile.
    void dropForm();

    // The patch shows `c`.
    void setColor(const QColor& c);
    // Shows and stores the name; the tool tip shows it whole.
    void setName(const QString& name);
    // Stores what the colour keeps of its measurement; for an average of several readings the
    // tool tip tells their number and spread below the name.
    void setMeasured(const MeasuredSpectrum& spectrum);
    // The looks of a selected and an unselected entry.
    void setSelectedLook();
    void setUnselectedLook();
    // A frame around the entry where the keyboard focus of its list is, or none.
    void setFocusFrame(bool shown);
    // Takes name, colour and values of `other`; its device CMYK becomes the edited CMYK too.
    void copyFrom(const ColorObjectWidget& other);
    // Takes name, colour and every value of `other` as they are, the edits included.
    void copyValuesFrom(const ColorObjectWidget& other);
    // The same as values, and back.
    ColorEntryValues values() const;
    void setValues(const ColorEntryValues& values);
    // Puts the out-of-gamut sign on the patch or takes it off; nothing happens when it already
    // shows so. The sign's tool tip (gamutWarning()) is made when the pointer rests on it.
    void setOutOfGamut(bool out);
    bool outOfGamut() const { return m_outOfGamut; }
    // The sign's text from gamutDeltaE and printerLab; empty when the entry is not marked or its
    // check is still to be made.
    QString gamutWarning() const;

    double cieLab[3];
    double editedLab[3];
    double deviceCmyk[4];
    double editedCmyk[4];
    double displayRgb[3];
    double deviceRgb[3];
    // The printer's colour (CIE Lab -> device -> Lab) and its ΔE 2000 from cieLab; NaN when the
    // round trip was not made.
    double printerLab[3];
    double gamutDeltaE;
    // The round trip is still to be made: a long list's entries out of view get it in idle time
    // after a recalculation.
    bool gamutCheckPending = false;
    // Empty unless the colour was measured (set through setMeasured, so the tool tip follows).
    MeasuredSpectrum measured;
    QColor color;
    QString name;
    bool selected;

signals:
    void onClick(ColorObjectWidget* object);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Makes a form left for later when the entry is polished.
    bool event(QEvent* event) override;

private:
    // The looks as set last; the form's own until one is set.
    enum class Look { Form, Selected, Unselected };

    void makeForm();
    void updateToolTip();
    // The styles of the container and of the name label for the look as set last.
    std::pair<QString, QString> lookStyles() const;
    // Shows the look and the colour in the form, if it has one yet.
    void showLook();
    void showColor();

    Ui::ColorObjectWidgetForm* ui = nullptr;
    Look m_look = Look::Form;
    bool m_colorSet = false;
    bool m_nameSet = false;
    bool m_outOfGamut = false;
    // Made when first shown; lies over the entry and lets the mouse through.
    QWidget* m_focusFrame = nullptr;
};
