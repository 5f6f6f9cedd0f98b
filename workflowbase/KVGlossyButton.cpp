/*
 * Paints and animates a workflow bar button. One property animation grows iconCheckSize from 0 to
 * 28 for the check mark and is restarted whenever useCheck or isGreen changes; another moves
 * backColorLimit between 0 and 1 on hover. Two optional timers advance the progress-wheel and
 * update-wheel frame counters every 100 ms. The slots only set state and request a repaint, and
 * paintEvent draws from that state in layers: icon or coloured square, then one wheel or the check
 * mark, then the progress bar and the badge.
 */
#include "KVGlossyButton.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QTimer>

namespace {

constexpr int kAnimationMs = 300;
constexpr double kCheckSize = 28.0;
constexpr int kWheelTickMs = 100;
constexpr int kSpinWheelImages = 12;
constexpr int kUpdateWheelImages = 6;
constexpr double kHoverOpacity = 0.7;
constexpr double kRestOpacity = 0.5;

} // namespace

KVGlossyButton::KVGlossyButton(QWidget* parent)
    : QPushButton(parent)
{
    setAttribute(Qt::WA_Hover);

    // Started at construction so the first check mark grows in; with InBack easing the size dips
    // below 0 before reaching 28.
    m_checkSizeAnimation = new QPropertyAnimation(this, "iconCheckSize", this);
    m_checkSizeAnimation->setDuration(kAnimationMs);
    m_checkSizeAnimation->setStartValue(0.0);
    m_checkSizeAnimation->setEndValue(kCheckSize);
    m_checkSizeAnimation->setEasingCurve(QEasingCurve::InBack);
    m_checkSizeAnimation->start();

    // No start value is set, so each run starts from the current backColorLimit and a hover ending
    // mid-fade turns back from where it is.
    m_backColorAnimation = new QPropertyAnimation(this, "backColorLimit", this);
    m_backColorAnimation->setDuration(kAnimationMs);
    m_backColorAnimation->setEasingCurve(QEasingCurve::Linear);
}

KVGlossyButton::~KVGlossyButton()
{
    m_checkSizeAnimation->stop();
    m_backColorAnimation->stop();
    delete m_checkSizeAnimation;
}

QSize KVGlossyButton::sizeHint() const
{
    // isEmpty is true when either side is 0 or less, so an unset or partly set preferred size
    // falls back to 100x100.
    if (!m_preferredSize.isEmpty())
        return m_preferredSize;
    return QSize(100, 100);
}

void KVGlossyButton::setColor(const QColor& color)
{
    m_color = color;
    updateGeometry();
    update();
}

void KVGlossyButton::setBackColorLimit(double limit)
{
    m_backColorLimit = limit;
    update();
}

void KVGlossyButton::setUseCheck(bool use)
{
    if (use == m_useCheck)
        return;
    m_useCheck = use;
    restartCheckAnimation();
}

void KVGlossyButton::setIsGreen(bool green)
{
    if (green == m_isGreen)
        return;
    m_isGreen = green;
    restartCheckAnimation();
}

void KVGlossyButton::setDoMouseHover(bool hover)
{
    m_doMouseHover = hover;
}

void KVGlossyButton::setIconCheckSize(double size)
{
    m_iconCheckSize = size;
    updateGeometry();
    update();
}

void KVGlossyButton::setShowBadge(bool show)
{
    m_showBadge = show;
    update();
}

void KVGlossyButton::restartCheckAnimation()
{
    updateGeometry();
    update();
    m_checkSizeAnimation->stop();
    m_checkSizeAnimation->start();
}

void KVGlossyButton::startUpdateWheel(int durationMs)
{
    // Deleting the old timer stops it, so a second call restarts the wheel from frame 0 instead of
    // running two timers.
    delete m_updateTimer;
    m_updateDuration = durationMs;
    m_updateFrame = 0;
    m_updateRunning = true;
    m_updateTimer = new QTimer(this);
    connect(m_updateTimer, &QTimer::timeout, this, &KVGlossyButton::timesupForUpdateTimer);
    m_updateTimer->start(kWheelTickMs);
    update();
}

void KVGlossyButton::onRunProgressTimer(bool run)
{
    m_progressRunning = run;
    delete m_progressTimer; // deleting a timer stops it
    m_progressTimer = nullptr;
    if (!run) {
        m_metaInfo.clear();
        update(); // or the last wheel image stays on the button
        return;
    }
    m_progressTimer = new QTimer(this);
    connect(m_progressTimer, &QTimer::timeout, this, &KVGlossyButton::timesupForProgressTimer);
    m_progressTimer->start(kWheelTickMs);
}

void KVGlossyButton::onUpdateMetaInfo(QString metaInfoStr)
{
    m_metaInfo = metaInfoStr;
    update();
}

void KVGlossyButton::onUpdateProgressValue(int value)
{
    m_progressValue = value;
    // Anything below -1 is stored without a repaint; above 100 is clamped, e.g. 150 is stored as
    // 100.
    if (value >= -1) {
        m_progressValue = qMin(value, 100);
        update();
    }
}

void KVGlossyButton::timesupForProgressTimer()
{
    // Wraps over the 12 spin-wheel images, so frame 11 is followed by frame 0.
    m_progressFrame = (m_progressFrame + 1) % kSpinWheelImages;
    update();
}

void KVGlossyButton::timesupForUpdateTimer()
{
    // Advances while frame * 100 <= duration: with 1000 ms, frames 1 to 11 are shown, and the tick
    // that finds frame 11 (1100 > 1000) stops and deletes the timer.
    if (m_updateFrame * kWheelTickMs <= m_updateDuration) {
        ++m_updateFrame;
    } else {
        m_updateFrame = 0;
        m_updateRunning = false;
        delete m_updateTimer;
        m_updateTimer = nullptr;
    }
    update();
}

void KVGlossyButton::enterEvent(QEvent* event)
{
    QPushButton::enterEvent(event);
    if (m_doMouseHover)
        hoverChanged(true);
}

void KVGlossyButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    if (m_doMouseHover)
        hoverChanged(false);
}

void KVGlossyButton::hoverChanged(bool entered)
{
    // An effect at full opacity stands for "not dimmed on purpose" and is left alone.
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect())) {
        if (effect->opacity() != 1.0) {
            // Entering raises a dimmed effect to 0.7 and leaving lowers it to 0.5, so this path
            // never restores full opacity.
            const double opacity = entered ? kHoverOpacity : kRestOpacity;
            effect->setOpacity(opacity);
            emit sgOpacityChanged(this, opacity);
        }
    }
    // Stopping first lets the fade restart from the current backColorLimit toward 1 on enter or 0
    // on leave.
    m_backColorAnimation->stop();
    m_backColorAnimation->setEndValue(entered ? 1.0 : 0.0);
    m_backColorAnimation->start();
}

void KVGlossyButton::paintEvent(QPaintEvent* /*event*/)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Without an icon the button is a rounded square inset 8 px, its corner radius a tenth of the
    // width (10 for a 100-wide button); text turns white on colours with lightness under 100.
    if (icon().isNull()) {
        QPainterPath square;
        const double radius = w / 10.0;
        square.addRoundedRect(QRectF(8, 8, w - 16, h - 16), radius, radius);
        painter.fillPath(square, m_color);
        painter.setPen(Qt::gray);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(square);
        if (!text().isEmpty()) {
            painter.setPen(m_color.lightness() < 100 ? Qt::white : Qt::black);
            painter.drawText(rect(), Qt::AlignCenter, text());
        }
    } else {
        const QPixmap pixmap = icon().pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
        const int y = (h - pixmap.height()) / 2;
        // With text the icon moves left: for w = 120 and a 40-wide pixmap, x = 20 - 20 + 8 = 8,
        // against (120 - 40) / 2 = 40 without text.
        const int x = text().isEmpty() ? (w - pixmap.width()) / 2 : w / 6 - pixmap.width() / 2 + 8;
        painter.drawPixmap(x, y, pixmap);
    }

    // Only one of these overlays is drawn: the progress wheel wins over the update wheel, which
    // wins over the check mark.
    if (m_progressRunning) {
        const QPixmap wheel(QStringLiteral(":/Lyrag2style/glossybutton/spinwheel/progressImage_%1.png").arg(m_progressFrame));
        painter.drawPixmap(8, 8, wheel);
    } else if (m_updateRunning) {
        const QPixmap wheel(QStringLiteral(":/Lyrag2style/glossybutton/updatewheel/image%1.png")
                                .arg(m_updateFrame % kUpdateWheelImages + 1));
        painter.drawPixmap(w - wheel.width(), h - wheel.height(), wheel);
    } else if (m_useCheck && m_isGreen) {
        // The grow animation eases in backwards first; a square of no size draws nothing.
        const int side = int(m_iconCheckSize);
        if (side > 0) {
            // The mark's top-left sits half its size plus 14 in from the bottom-right, so it grows
            // out from a fixed point; at full size 28 it lands at (w-28, h-28).
            const QPointF topLeft(w - m_iconCheckSize / 2 - 14, h - m_iconCheckSize / 2 - 14);
            const QPixmap mark(QStringLiteral(":/glossycheckgreen.png"));
            painter.drawPixmap(QRectF(topLeft, QSizeF(side, side)), mark, QRectF(mark.rect()));
        }
    }

    // The unsigned cast turns negatives, the -1 default included, into values above 100, so the
    // bar is drawn only for 0 to 100.
    if (static_cast<unsigned>(m_progressValue) <= 100u) {
        QLinearGradient track(0, 68, 0, 76);
        track.setColorAt(0.0, QColor(128, 128, 128));
        track.setColorAt(0.5, Qt::white);
        track.setColorAt(1.0, Qt::white);
        painter.setBrush(track);
        painter.drawRoundedRect(QRectF(10, 68, 60, 8), 3, 3);

        QLinearGradient bar(0, 68, 0, 76);
        bar.setColorAt(0.0, QColor(153, 174, 230));
        bar.setColorAt(0.49, QColor(153, 174, 230));
        bar.setColorAt(0.51, QColor(74, 95, 218));
        bar.setColorAt(1.0, QColor(74, 95, 218));
        painter.setBrush(bar);
        // The value is scaled onto the 60 px track with integer division, e.g. 55 gives a 33 px
        // fill.
        painter.drawRoundedRect(QRectF(10, 68, m_progressValue * 60 / 100, 10), 3, 3);
    }

    // The badge needs both setShowBadge(true) and non-empty meta text; stopping the progress timer
    // clears that text.
    if (m_showBadge && !m_metaInfo.isEmpty()) {
        const QPixmap badge(QStringLiteral(":/Lyrag2style/glossybutton/Number-Badge-5-44x18.png"));
        painter.drawPixmap(43, 0, badge);
        painter.setPen(QColor(250, 250, 250));
        painter.drawText(QRect(43, 0, badge.width(), badge.height()), Qt::AlignCenter, m_metaInfo);
    }
}
