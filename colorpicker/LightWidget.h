#pragma once
// The instrument's status lamp: blue when it is ready, yellow when it needs attention.

#include <QWidget>

class LightWidgetBase;

class LightWidget : public QWidget
{
public:
    explicit LightWidget(QWidget* parent = nullptr);

    void showReady();
    void showWarning();
    // The lamp itself, for blinking.
    LightWidgetBase* lamp() const { return m_lamp; }

private:
    void light(const QColor& color);

    LightWidgetBase* m_lamp;
};
