#pragma once
// A one-line label that never asks for more width than its layout gives: a text too long for
// its room is drawn cut with "…" at the end, while text() keeps the whole of it.

#include <QLabel>

class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text as it is drawn at the label's present width.
    QString displayedText() const;
    bool isElided() const { return displayedText() != text(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
