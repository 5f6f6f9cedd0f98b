#pragma once
// A colour patch that outlines itself and tells when the mouse pointer comes over it.

#include <QColor>
#include <QLabel>

class HoverLabel : public QLabel
{
    Q_OBJECT
public:
    explicit HoverLabel(QWidget* parent = nullptr);

    void setColor(const QColor& c);
    QColor color() const { return m_color; }

signals:
    void underLabel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QColor m_color;
};
