#pragma once
// A round status lamp of one colour, drawn only while it is on.

#include <QColor>
#include <QWidget>

class LightWidgetBase : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool on READ isOn WRITE setOn STORED true SCRIPTABLE true DESIGNABLE true)
public:
    explicit LightWidgetBase(QWidget* parent = nullptr);

    bool isOn() const { return on; }
    void setOn(bool value);

    QColor color;

public slots:
    void turnOff();
    void turnOn();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool on = false;
};
