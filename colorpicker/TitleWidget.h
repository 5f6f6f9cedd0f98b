#pragma once
// The banner above the colour list that tells the instrument's state: blue when it is ready
// to measure, yellow when it is missing or needs calibrating.

#include <QWidget>

namespace Ui {
class TitleWidgetForm;
}

class TitleWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TitleWidget(QWidget* parent = nullptr);
    ~TitleWidget() override;

    // Replaces the text and keeps the look.
    void setText(const QString& text);
    void showReady(const QString& name);
    void showNotConnected(const QString& name);
    void showNeedsCalibration(const QString& name);

private:
    void showWarningLook();

    Ui::TitleWidgetForm* ui;
};
