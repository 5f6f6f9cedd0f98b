#pragma once
// The dialog in which the user types a colour as L*, a* and b* with a name, for the colour
// picker page's list. It previews the typed colour on screen and refuses a name the list
// already holds. Each number field shows its range beside it; a number out of range (or no
// number) stays as typed, its range turns red and Ok waits until it is mended. Default names
// count up over the process: "Manual Color 1", 2, ...

#include "ColorConversions.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QLineEdit;
class UserPrompts;

namespace Ui {
class AddLabColorDialog;
}

class AddLabColorDialog : public QDialog
{
    Q_OBJECT
public:
    // The page's printer profile path and colour-space text, and the names of its entries.
    AddLabColorDialog(const QString& profilePath, const QString& colorSpace, const QStringList& existingNames,
                      QWidget* parent = nullptr);
    ~AddLabColorDialog() override;

    // The values last typed within their ranges and, once accepted, the name.
    double l() const { return m_l; }
    double a() const { return m_a; }
    double b() const { return m_b; }
    const QString& name() const { return m_name; }
    // The screen colour of the preview patch.
    const QColor& previewColor() const { return m_previewColor; }

    // The preview patch's style sheet for screen RGB 0..255: each value as a plain decimal,
    // values outside 0..255 clamped.
    static QString previewStyleSheet(const double rgb[3]);

    // The duplicate-name message goes through `prompts` (the plain message box unless set).
    void setPrompts(std::shared_ptr<UserPrompts> prompts);

public slots:
    // Takes the name; a name the list holds (exact comparison) is refused with a message and
    // the dialog stays open. Does nothing while a number field holds no number within its range.
    void accept() override;

protected:
    // Return and Enter press Ok (as its default button shows) while it is enabled; Escape
    // cancels.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Makes `edit` the field of `*value` within bottom..top, with its range shown in `range`.
    void setUpField(QLineEdit* edit, QLabel* range, double bottom, double top, double* value);
    bool valuesAcceptable() const;
    void updatePreview();

    QString m_profilePath;
    QString m_colorSpace;
    QStringList m_existingNames;
    Ui::AddLabColorDialog* ui;
    double m_l = 60.0;
    double m_a = 20.0;
    double m_b = -38.0;
    QColor m_previewColor;
    QString m_name;
    ColorConversions m_conversions;
    std::shared_ptr<UserPrompts> m_prompts;
};
