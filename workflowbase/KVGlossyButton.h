#pragma once
// A painted square push button for a workflow bar: an icon (or a filled rounded square with its
// text), and overlays drawn on top: a growing check mark, a spinning progress wheel, an update
// wheel, a progress bar and a number badge. Hovering animates and dims it.

#include "WorkflowExport.h"

#include <QColor>
#include <QPushButton>

class QPropertyAnimation;
class QTimer;

class KV_WORKFLOW_EXPORT KVGlossyButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(double backColorLimit READ backColorLimit WRITE setBackColorLimit)
    Q_PROPERTY(bool useCheck READ useCheck WRITE setUseCheck)
    Q_PROPERTY(bool isGreen READ isGreen WRITE setIsGreen)
    Q_PROPERTY(bool doMouseHover READ doMouseHover WRITE setDoMouseHover)
    Q_PROPERTY(double iconCheckSize READ iconCheckSize WRITE setIconCheckSize)

public:
    explicit KVGlossyButton(QWidget* parent = nullptr);
    ~KVGlossyButton() override;

    QSize sizeHint() const override;

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double backColorLimit() const { return m_backColorLimit; }
    void setBackColorLimit(double limit);
    bool useCheck() const { return m_useCheck; }
    void setUseCheck(bool use);
    bool isGreen() const { return m_isGreen; }
    void setIsGreen(bool green);
    bool doMouseHover() const { return m_doMouseHover; }
    void setDoMouseHover(bool hover);
    double iconCheckSize() const { return m_iconCheckSize; }
    void setIconCheckSize(double size);

    // Size returned by sizeHint when both sides are positive.
    void setPreferredSize(const QSize& size) { m_preferredSize = size; }
    void setShowBadge(bool show);
    // Turns the update wheel for about `durationMs` milliseconds, one step per 100 ms.
    void startUpdateWheel(int durationMs);

    QString metaInfo() const { return m_metaInfo; }
    int progressFrame() const { return m_progressFrame; }
    int updateFrame() const { return m_updateFrame; }
    int progressValue() const { return m_progressValue; }
    bool progressRunning() const { return m_progressRunning; }
    bool updateRunning() const { return m_updateRunning; }
    bool showBadge() const { return m_showBadge; }
    QPropertyAnimation* checkSizeAnimation() const { return m_checkSizeAnimation; }
    QPropertyAnimation* backColorAnimation() const { return m_backColorAnimation; }

signals:
    void sgOpacityChanged(KVGlossyButton* button, double opacity);

public slots:
    void onRunProgressTimer(bool run);
    void onUpdateMetaInfo(QString metaInfoStr);
    void onUpdateProgressValue(int value);
    void timesupForProgressTimer();
    void timesupForUpdateTimer();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void hoverChanged(bool entered);
    void restartCheckAnimation();

    QPropertyAnimation* m_checkSizeAnimation = nullptr;
    QPropertyAnimation* m_backColorAnimation = nullptr;
    QSize m_preferredSize;
    QColor m_color = QColor(0, 0, 0, 255);
    double m_backColorLimit = 0.0;
    QString m_metaInfo;
    QTimer* m_progressTimer = nullptr;
    QTimer* m_updateTimer = nullptr;
    int m_progressFrame = 0;
    int m_updateFrame = 0;
    int m_progressValue = -1;
    bool m_isGreen = false;
    bool m_useCheck = false;
    bool m_showBadge = false;
    double m_iconCheckSize = 0.0;
    bool m_doMouseHover = true;
    bool m_progressRunning = false;
    bool m_updateRunning = false;
    int m_updateDuration = 0;
};
