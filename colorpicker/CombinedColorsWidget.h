#pragma once
// The preview of the current colour: three patches (the CIE colour, the printer's colour and
// the colour of the edited device values) with a caption and an L*, a*, b* read-out that
// follows the patch under the mouse pointer. The printer's patch carries a warning sign when the
// printer cannot reach the CIE colour.

#include <QColor>
#include <QWidget>

namespace Ui {
class CombinedColorsWidgetForm;
}

class CombinedColorsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CombinedColorsWidget(QWidget* parent = nullptr);
    ~CombinedColorsWidget() override;

    void setCieColor(const QColor& c);
    void setDeviceColor(const QColor& c);
    void setEditedColor(const QColor& c);
    // Store the triple and show it in the read-out.
    void setCieLab(double l, double a, double b);
    void setDeviceLab(double l, double a, double b);
    void setEditedLab(double l, double a, double b);
    // The warning sign on the printer's patch with `toolTip`; none when `toolTip` is empty.
    void setDeviceGamutWarning(const QString& toolTip);
    // The tool tip of the printer patch's warning sign; empty when none is shown.
    QString deviceGamutWarning() const;
    // The triples last set (L*, a*, b*).
    const double* cieLab() const { return m_cieLab; }
    const double* deviceLab() const { return m_deviceLab; }
    const double* editedLab() const { return m_editedLab; }
    // The colours last set.
    const QColor& cieColor() const { return m_cieColor; }
    const QColor& deviceColor() const { return m_deviceColor; }
    const QColor& editedColor() const { return m_editedColor; }

signals:
    // A colour or a Lab triple was set.
    void valuesChanged();
    void underCieLabel();
    void underDeviceLabel();
    void underEditedDeviceLabel();

public slots:
    void onCieLabelHover();
    void onDeviceLabelHover();
    void onEditedLabelHover();

private:
    void showLab(const double (&lab)[3]);

    double m_cieLab[3] = {0, 0, 0};
    double m_deviceLab[3] = {0, 0, 0};
    double m_editedLab[3] = {0, 0, 0};
    QColor m_cieColor;
    QColor m_deviceColor;
    QColor m_editedColor;
    Ui::CombinedColorsWidgetForm* ui;
};
