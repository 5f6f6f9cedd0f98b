// The glossy workflow buttons: overlays, animations, timers, hover and drops.

#include "KVGlossyButton.h"
#include "WorkflowButtonBase.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Renders the button as it is now into an image of its own size.
QImage render(QWidget& widget)
{
    // The image starts fully transparent, so pixels the button does not paint keep alpha 0. The
    // alpha tests in the pixel matchers rely on this.
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

// Both bounds are inclusive, since a QRect's right and bottom are left + width − 1 and top +
// height − 1. For example, QRect(55, 55, 35, 35) covers x and y 55..89, which is 1225 pixels.
int countPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& match)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (match(image.pixelColor(x, y)))
                ++count;
    return count;
}

// Requires an opaque pixel whose green clearly leads. For example, (30, 180, 60) matches, but
// (150, 180, 60) does not, because 180 is not above 150 + 40.
bool isGreenish(QColor c)
{
    return c.alpha() > 200 && c.green() > 120 && c.green() > c.red() + 40 && c.green() > c.blue() + 40;
}

// A widget that counts its paint events, to see whether a change asked for a repaint.
class PaintCountingButton : public KVGlossyButton
{
public:
    // Incremented on every paint event, so a test can tell whether a change led to a repaint.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        KVGlossyButton::paintEvent(event);
    }
};

} // namespace

class TestGlossyButton : public QObject
{
    Q_OBJECT
private slots:
    // The check growth animation is already running when the constructor returns, while the
    // background animation waits for hover.
    void constructionState()
    {
        KVGlossyButton button;
        QCOMPARE(button.sizeHint(), QSize(100, 100));
        QCOMPARE(button.color(), QColor(0, 0, 0, 255));
        QCOMPARE(button.progressValue(), -1);
        QCOMPARE(button.progressFrame(), 0);
        QVERIFY(!button.useCheck());
        QVERIFY(!button.isGreen());
        QVERIFY(button.doMouseHover());
        QVERIFY(!button.progressRunning());
        QVERIFY(button.testAttribute(Qt::WA_Hover));

        QPropertyAnimation* grow = button.checkSizeAnimation();
        QCOMPARE(grow->propertyName(), QByteArray("iconCheckSize"));
        QCOMPARE(grow->duration(), 300);
        QCOMPARE(grow->startValue().toDouble(), 0.0);
        QCOMPARE(grow->endValue().toDouble(), 28.0);
        QCOMPARE(grow->easingCurve().type(), QEasingCurve::InBack);
        QCOMPARE(grow->state(), QAbstractAnimation::Running);

        QPropertyAnimation* back = button.backColorAnimation();
        QCOMPARE(back->propertyName(), QByteArray("backColorLimit"));
        QCOMPARE(back->duration(), 300);
        QCOMPARE(back->easingCurve().type(), QEasingCurve::Linear);
        QCOMPARE(back->state(), QAbstractAnimation::Stopped);

        // QTRY_COMPARE keeps the event loop running while it polls, which lets the 300 ms
        // animation finish.
        QTRY_COMPARE(grow->state(), QAbstractAnimation::Stopped);
        QCOMPARE(button.iconCheckSize(), 28.0);

        // A size with a zero height counts as empty, so the 100×100 default stays.
        button.setPreferredSize(QSize(64, 0));
        QCOMPARE(button.sizeHint(), QSize(100, 100)); // an empty preferred size is not used
        button.setPreferredSize(QSize(64, 48));
        QCOMPARE(button.sizeHint(), QSize(64, 48));
    }

    // Starting at propertyOffset skips the inherited QWidget properties. The rest come in
    // Q_PROPERTY declaration order.
    void propertiesInOrder()
    {
        KVGlossyButton button;
        const QMetaObject* meta = button.metaObject();
        QStringList names;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            names << QString::fromLatin1(meta->property(i).name());
        QCOMPARE(names, QStringList({"color", "backColorLimit", "useCheck", "isGreen", "doMouseHover", "iconCheckSize"}));
    }

    void progressValue_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("repaints");
        QTest::addColumn<bool>("barShown");
        // Values over 100 are stored as 100, and -1 hides the bar. Values below -1 are stored as
        // given, but they neither repaint nor show a bar.
        QTest::newRow("empty track") << -1 << 0 << 0 << true << true;
        QTest::newRow("over 100 is full") << -1 << 250 << 100 << true << true;
        QTest::newRow("-1 hides") << 40 << -1 << -1 << true << false;
        QTest::newRow("below -1 kept, no repaint") << 40 << -5 << -5 << false << false;
    }

    void progressValue()
    {
        QFETCH(int, start);
        QFETCH(int, value);
        QFETCH(int, stored);
        QFETCH(bool, repaints);
        QFETCH(bool, barShown);

        PaintCountingButton button;
        button.resize(90, 90);
        // The start value is set before showing, so the first paint already reflects it.
        button.onUpdateProgressValue(start);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // The test waits for the growth animation and drains pending events, so the paint count
        // taken next reflects a settled button.
        QTRY_COMPARE(button.checkSizeAnimation()->state(), QAbstractAnimation::Stopped);
        QCoreApplication::processEvents();

        const int paintsBefore = button.paints;
        button.onUpdateProgressValue(value);
        QCOMPARE(button.progressValue(), stored);
        if (repaints)
            QTRY_VERIFY(button.paints > paintsBefore);
        else {
            QCoreApplication::processEvents();
            QCOMPARE(button.paints, paintsBefore);
        }

        // The bar's lower half sits at y 72..75 from x 10 to 70, over the button's black fill.
        const QImage image = render(button);
        const QColor barPixel = image.pixelColor(40, 74);
        // A lightness above 60 at that point means something lighter than the black fill was drawn
        // there, namely the bar.
        const bool shown = barPixel.lightness() > 60;
        QCOMPARE(shown, barShown);
    }

    void progressBarFillFollowsValue()
    {
        KVGlossyButton button;
        button.resize(90, 90);
        button.onUpdateProgressValue(250);
        const QImage full = render(button);
        // x 66 is near the bar's right end. It is filled only when the value is close to full.
        QColor end = full.pixelColor(66, 75); // the full bar's dark blue lower half
        QVERIFY2(end.blue() > 180 && end.red() < 120, qPrintable(end.name()));
        button.onUpdateProgressValue(0);
        const QImage empty = render(button);
        QVERIFY(empty.pixelColor(66, 75).lightness() > 200); // only the white track
    }

    // A mark needs both useCheck and isGreen. Each real change restarts the growth from 0 to 28,
    // and the mark appears only in the lower-right corner.
    void checkMark()
    {
        KVGlossyButton button;
        button.resize(90, 90);
        const QRect corner(55, 55, 35, 35);
        QTRY_COMPARE(button.checkSizeAnimation()->state(), QAbstractAnimation::Stopped);

        button.setUseCheck(true);
        QCOMPARE(button.checkSizeAnimation()->state(), QAbstractAnimation::Running);
        QTRY_COMPARE(button.checkSizeAnimation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(countPixels(render(button), corner, isGreenish), 0); // not green: no mark at all

        QElapsedTimer clock;
        clock.start();
        button.setIsGreen(true);
        QCOMPARE(button.checkSizeAnimation()->state(), QAbstractAnimation::Running);
        QTRY_COMPARE(button.checkSizeAnimation()->state(), QAbstractAnimation::Stopped);
        // 250 rather than 300 still proves the growth takes time, without depending on exact timer
        // accuracy.
        QVERIFY(clock.elapsed() >= 250); // it grows over 300 ms
        QCOMPARE(button.iconCheckSize(), 28.0);
        QVERIFY(countPixels(render(button), corner, isGreenish) > 100);
        QCOMPARE(countPixels(render(button), QRect(0, 0, 50, 50), isGreenish), 0);

        // Setting the current value again does not restart the growth.
        button.setUseCheck(true);
        button.setIsGreen(true);
        QCOMPARE(button.checkSizeAnimation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(button.iconCheckSize(), 28.0);
    }

    // An effect at 0.4 reads 0.7 after Enter and 0.5 after Leave, and each change is signalled. An
    // effect at full opacity is never touched.
    void hoverOpacity_data()
    {
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("afterEnter");
        QTest::addColumn<double>("afterLeave");
        QTest::addColumn<int>("emitted");
        QTest::newRow("full opacity left alone") << 1.0 << 1.0 << 1.0 << 0;
        QTest::newRow("dimmed") << 0.4 << 0.7 << 0.5 << 2;
    }

    void hoverOpacity()
    {
        QFETCH(double, opacity);
        QFETCH(double, afterEnter);
        QFETCH(double, afterLeave);
        QFETCH(int, emitted);

        KVGlossyButton button;
        auto* effect = new QGraphicsOpacityEffect(&button);
        effect->setOpacity(opacity);
        button.setGraphicsEffect(effect);
        QSignalSpy spy(&button, &KVGlossyButton::sgOpacityChanged);

        // Events are sent directly, so no window has to be shown and no real mouse movement is
        // needed.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&button, &enter);
        QCOMPARE(effect->opacity(), afterEnter);
        // On Enter the background animation heads for 1.0, and on Leave it turns back to 0.0.
        QCOMPARE(button.backColorAnimation()->endValue().toDouble(), 1.0);
        QCOMPARE(button.backColorAnimation()->state(), QAbstractAnimation::Running);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&button, &leave);
        QCOMPARE(effect->opacity(), afterLeave);
        QCOMPARE(button.backColorAnimation()->endValue().toDouble(), 0.0);

        QCOMPARE(spy.count(), emitted);
        if (emitted) {
            QCOMPARE(spy.at(0).at(0).value<KVGlossyButton*>(), &button);
            QCOMPARE(spy.at(0).at(1).toDouble(), 0.7);
            QCOMPARE(spy.at(1).at(1).toDouble(), 0.5);
        }
    }

    void hoverOffIgnoresMouse()
    {
        KVGlossyButton button;
        auto* effect = new QGraphicsOpacityEffect(&button);
        effect->setOpacity(0.4);
        button.setGraphicsEffect(effect);
        // With hover turned off, Enter changes neither the opacity nor the background animation.
        button.setDoMouseHover(false);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&button, &enter);
        QCOMPARE(effect->opacity(), 0.4);
        QCOMPARE(button.backColorAnimation()->state(), QAbstractAnimation::Stopped);
    }

    // The text colour switches between lightness 99 and 100: below 100 the text is white, from 100
    // on it is black.
    void textColourFollowsLightness_data()
    {
        QTest::addColumn<int>("lightness");
        QTest::addColumn<bool>("whiteText");
        QTest::newRow("99 white") << 99 << true;
        QTest::newRow("100 black") << 100 << false;
    }

    void textColourFollowsLightness()
    {
        QFETCH(int, lightness);
        QFETCH(bool, whiteText);

        KVGlossyButton button;
        button.resize(100, 100);
        // A grey with saturation 0, so its lightness is exactly the value under test.
        button.setColor(QColor::fromHsl(0, 0, lightness));
        QFont font = button.font();
        font.setPixelSize(30);
        font.setBold(true);
        button.setFont(font);
        button.setText(QStringLiteral("HH"));
        const QImage image = render(button);
        const QRect middle(20, 35, 60, 30);
        const int white = countPixels(image, middle, [](QColor c) { return c.lightness() > 240; });
        // Requiring alpha 255 keeps untouched transparent pixels, which have lightness 0, from
        // counting as black text.
        const int black = countPixels(image, middle, [](QColor c) { return c.alpha() == 255 && c.lightness() < 15; });
        if (whiteText) {
            QVERIFY(white > 20);
            QCOMPARE(black, 0);
        } else {
            QVERIFY(black > 20);
            QCOMPARE(white, 0);
        }
        // The fill itself is the button's colour.
        QCOMPARE(image.pixelColor(15, 50).lightness(), lightness);
    }

    // Each timer tick moves progressFrame on by one. Stopping the timer freezes the frame and
    // clears the meta info.
    void spinWheelWraps()
    {
        KVGlossyButton button;
        button.resize(90, 90);
        button.onUpdateMetaInfo(QStringLiteral("3"));
        button.onRunProgressTimer(true);
        QVERIFY(button.progressRunning());
        QTRY_COMPARE(button.progressFrame(), 3); // the timer ticks on its own
        button.onRunProgressTimer(false);
        QVERIFY(!button.progressRunning());
        QVERIFY(button.metaInfo().isEmpty());
        const int stopped = button.progressFrame();
        QCoreApplication::processEvents();
        QCOMPARE(button.progressFrame(), stopped);

        // The tick slot is called directly here, with no timer running. Frames run 0..11, and the
        // twelfth tick wraps back to 0.
        KVGlossyButton wheel;
        for (int i = 0; i < 11; ++i)
            wheel.timesupForProgressTimer();
        QCOMPARE(wheel.progressFrame(), 11);
        wheel.timesupForProgressTimer();
        QCOMPARE(wheel.progressFrame(), 0);
    }

    // While progress runs, the wheel replaces the green check: the corner has no green, yet the
    // middle is painted.
    void spinWheelIsDrawnInsteadOfCheck()
    {
        KVGlossyButton button;
        button.resize(90, 90);
        button.setUseCheck(true);
        button.setIsGreen(true);
        QTRY_COMPARE(button.checkSizeAnimation()->state(), QAbstractAnimation::Stopped);
        button.onRunProgressTimer(true);
        const QImage image = render(button);
        QCOMPARE(countPixels(image, QRect(55, 55, 35, 35), isGreenish), 0);
        QVERIFY(countPixels(image, QRect(8, 8, 74, 74), [](QColor c) { return c.alpha() > 0; }) > 100);
        button.onRunProgressTimer(false);
    }

    void updateWheelRunsItsCourse()
    {
        KVGlossyButton button;
        // The argument bounds the run. Each tick goes on while the frame times 100 is at most 200,
        // as the traces below show.
        button.startUpdateWheel(200);
        QVERIFY(button.updateRunning());
        button.timesupForUpdateTimer(); // 0 * 100 <= 200
        button.timesupForUpdateTimer(); // 100 <= 200
        button.timesupForUpdateTimer(); // 200 <= 200
        QCOMPARE(button.updateFrame(), 3);
        button.timesupForUpdateTimer(); // 300 > 200: done
        QCOMPARE(button.updateFrame(), 0);
        QVERIFY(!button.updateRunning());
    }

    // Meta info alone draws no badge. Only with showBadge on does a red badge appear in the
    // top-right strip, x 43..86 and y 0..17.
    void badge()
    {
        KVGlossyButton button;
        button.resize(90, 90);
        button.onUpdateMetaInfo(QStringLiteral("7"));
        auto reddish = [](QColor c) { return c.alpha() > 200 && c.red() > 150 && c.green() < 100; };
        QCOMPARE(countPixels(render(button), QRect(43, 0, 44, 18), reddish), 0); // badge off
        button.setShowBadge(true);
        QVERIFY(countPixels(render(button), QRect(43, 0, 44, 18), reddish) > 100);
    }

    void workflowButtonBase()
    {
        QWidget parent;
        WorkflowButtonBase left(&parent);
        WorkflowButtonBase right(&parent);
        left.move(10, 0);
        right.move(120, 0);
        QCOMPARE(left.objectName(), QStringLiteral("_WorkflowButtonBase"));
        QVERIFY(left.acceptDrops());
        QCOMPARE(left.property("objName").toString(), QStringLiteral("Button"));
        // objName is read-only and constant, so it cannot be set through the property system.
        QVERIFY(left.metaObject()->property(left.metaObject()->indexOfProperty("objName")).isConstant());
        QVERIFY(!left.metaObject()->property(left.metaObject()->indexOfProperty("objName")).isWritable());
        QCOMPARE(left.stepId(), 0);
        // 10 is less than 120, so left lies to the left of right. A button is never left of
        // itself.
        QVERIFY(left.isLeftOf(&right));
        QVERIFY(!right.isLeftOf(&left));
        QVERIFY(!left.isLeftOf(&left));
    }

    // A single URL emits the one-measurement signal carrying the given path, not the URL's. Two or
    // more URLs emit their local file paths with percent-encoding decoded. No URLs emit nothing.
    void droppedUrls_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<int>("single");
        QTest::addColumn<QStringList>("several");
        QTest::newRow("none") << QList<QUrl>() << 0 << QStringList();
        QTest::newRow("one") << QList<QUrl>{QUrl::fromLocalFile("/tmp/a b.cxf")} << 1 << QStringList();
        QTest::newRow("two") << QList<QUrl>{QUrl::fromLocalFile("/tmp/a b.cxf"), QUrl("file:///tmp/%C3%BC.txt")} << 0
                             << QStringList{"/tmp/a b.cxf", QString::fromUtf8("/tmp/\xc3\xbc.txt")};
    }

    void droppedUrls()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(int, single);
        QFETCH(QStringList, several);
        WorkflowButtonBase button;
        QSignalSpy one(&button, &WorkflowButtonBase::sgMeasurementDropped);
        QSignalSpy many(&button, &WorkflowButtonBase::sgMeasurementsDropped);
        button.handleDroppedUrls(urls, QStringLiteral("/given/path.cxf"));
        QCOMPARE(one.count(), single);
        if (single)
            QCOMPARE(one.at(0).at(0).toString(), QStringLiteral("/given/path.cxf"));
        QCOMPARE(many.count(), several.isEmpty() ? 0 : 1);
        if (!several.isEmpty())
            QCOMPARE(many.at(0).at(0).toStringList(), several);
    }

    void dragEnterAcceptsProposedAction()
    {
        WorkflowButtonBase button;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/tmp/x.cxf")});
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Events are constructed accepted. Clearing the flag first proves that the button itself
        // accepts the drag.
        event.setAccepted(false);
        QCoreApplication::sendEvent(&button, &event);
        QVERIFY(event.isAccepted());
        QCOMPARE(event.dropAction(), Qt::CopyAction);
    }
};

// QTEST_MAIN supplies main with the application object these widget tests need.
QTEST_MAIN(TestGlossyButton)
#include "tst_glossybutton.moc"
