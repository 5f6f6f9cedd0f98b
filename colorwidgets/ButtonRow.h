#pragma once
// A row of buttons that puts them one above the other when its width is less than they need
// side by side. Its box layout (made in a form or by code) holds the buttons; the row changes
// only the layout's direction. Like WrappingLabel it reports no height-for-width: it asks for
// the height of its present arrangement.

#include <QWidget>

class QBoxLayout;

class ButtonRow : public QWidget
{
    Q_OBJECT
public:
    explicit ButtonRow(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return false; }
    // As wide as the widest button, as high as the present arrangement.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* box() const;
    bool fitsAcross(int width) const;
};
