// The colour entry, the three-patch preview, the status lamp and the status banner.

#include "ColorObjectWidget.h"
#include "CombinedColorsWidget.h"
#include "HoverLabel.h"
#include "LightWidget.h"
#include "LightWidgetBase.h"
#include "TitleWidget.h"

#include <QHoverEvent>
#include <QImage>
#include <QLabel>
#include <QtTest>

namespace {

// Finds the label by object name anywhere below parent, and aborts the whole run with qFatal if it
// is missing, because every caller dereferences the result.
QLabel* labelOf(QWidget* parent, const char* name)
{
    auto* label = parent->findChild<QLabel*>(QLatin1String(name));
    if (!label)
        qFatal("no label %s", name);
    return label;
}

// Sends the hover event synchronously to the widget at (2, 2), with (-1, -1) as the old position,
// without showing any window.
void hover(QWidget* widget, QEvent::Type type)
{
    QHoverEvent event(type, QPointF(2, 2), QPointF(-1, -1));
    QCoreApplication::sendEvent(widget, &event);
}

// The readout as text, in the order L, a, b.
QStringList readOut(CombinedColorsWidget& w)
{
    return {labelOf(&w, "labelL")->text(), labelOf(&w, "labelA")->text(), labelOf(&w, "labelB")->text()};
}

} // namespace

// Test cases for the colour entry, the preview, the lamp and the banner.
class TestPageWidgets : public QObject
{
    Q_OBJECT
private slots:
    void newEntryShowsRedUntilColoured()
    {
        ColorObjectWidget entry;
        // A new entry's patch stylesheet is red even though its color field is black; the two
        // agree only after setColor.
        QCOMPARE(labelOf(&entry, "label")->styleSheet(), QStringLiteral("background-color: red"));
        QCOMPARE(labelOf(&entry, "colorNameLabel")->text(), QStringLiteral("PIGMENTA Process Cyan U"));
        QCOMPARE(entry.color, QColor(Qt::black));
        QVERIFY(entry.name.isEmpty());
        QVERIFY(!entry.selected);
        for (double v : entry.cieLab) QCOMPARE(v, 0.0);
        for (double v : entry.editedCmyk) QCOMPARE(v, 0.0);
        QCOMPARE(entry.findChild<QWidget*>(QStringLiteral("widget"))->height(), 75);

        entry.setColor(QColor(12, 200, 255));
        // setColor writes the stylesheet in this exact spaced form, which is compared literally
        // here.
        QCOMPARE(labelOf(&entry, "label")->styleSheet(), QStringLiteral("background-color: rgb( 12, 200, 255 );"));
        QCOMPARE(entry.color, QColor(12, 200, 255));
    }

    void selectedAndUnselectedLooks()
    {
        ColorObjectWidget entry;
        auto* container = entry.findChild<QWidget*>(QStringLiteral("widget"));
        // The selected look paints the container light blue and the name white; the unselected
        // look paints them white and black.
        entry.setSelectedLook();
        QVERIFY(entry.selected);
        QCOMPARE(container->styleSheet(), QStringLiteral("background-color: rgb( 153, 230, 255 );"));
        QCOMPARE(labelOf(&entry, "colorNameLabel")->styleSheet(), QStringLiteral("color:white;"));
        entry.setUnselectedLook();
        QVERIFY(!entry.selected);
        QCOMPARE(container->styleSheet(), QStringLiteral("background-color:white;"));
        QCOMPARE(labelOf(&entry, "colorNameLabel")->styleSheet(), QStringLiteral("color:black;"));
    }

    // What is set on an entry before it is shown is what it shows, whether it made its form with
    // it, makes it when it is shown (waiting for it until then, also while the event loop runs),
    // or makes it again after it was shown and its form was dropped.
    void looksShowWhenShown_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<bool>("selected");
        // The row carries the mode as an int: AtOnce is 0, WhenShown 1 and MadeAgain 2, which the
        // test decodes by number.
        enum { AtOnce, WhenShown, MadeAgain };
        QTest::newRow("form at once, unselected") << int(AtOnce) << false;
        QTest::newRow("form at once, selected") << int(AtOnce) << true;
        QTest::newRow("form when shown, unselected") << int(WhenShown) << false;
        QTest::newRow("form when shown, selected") << int(WhenShown) << true;
        QTest::newRow("form made again, unselected") << int(MadeAgain) << false;
        QTest::newRow("form made again, selected") << int(MadeAgain) << true;
    }
    void looksShowWhenShown()
    {
        QFETCH(int, form);
        QFETCH(bool, selected);
        const bool atOnce = form == 0, again = form == 2;
        // Only AtOnce builds the form in the constructor; the two other modes wait until the
        // widget is polished.
        ColorObjectWidget entry(nullptr, atOnce ? ColorObjectWidget::Form::Now : ColorObjectWidget::Form::WhenPolished);
        entry.resize(200, 75);
        if (again) {
            // Shown with the other look and another colour, then its form taken away.
            entry.setColor(QColor(10, 20, 30));
            // The opposite look and another colour are shown first, so stale values would show if
            // the rebuilt form kept them.
            selected ? entry.setUnselectedLook() : entry.setSelectedLook();
            entry.show();
            QVERIFY(QTest::qWaitForWindowExposed(&entry));
            entry.hide();
            entry.dropForm();
        }
        entry.setColor(QColor(200, 40, 60));
        entry.setName(QStringLiteral("Red"));
        if (selected)
            entry.setSelectedLook();
        else
            entry.setUnselectedLook();
        // One pass of the event loop: the deferred modes must still have no form, since only
        // showing may make it.
        QCoreApplication::processEvents();
        QCOMPARE(entry.hasForm(), atOnce);

        // After dropForm the form is rebuilt explicitly before showing.
        if (again)
            entry.ensureForm();
        entry.show();
        QVERIFY(QTest::qWaitForWindowExposed(&entry));
        QVERIFY(entry.hasForm());
        QCOMPARE(labelOf(&entry, "label")->styleSheet(), QStringLiteral("background-color: rgb( 200, 40, 60 );"));
        QCOMPARE(labelOf(&entry, "colorNameLabel")->text(), QStringLiteral("Red"));
        QCOMPARE(labelOf(&entry, "colorNameLabel")->styleSheet(),
                 selected ? QStringLiteral("color:white;") : QStringLiteral("color:black;"));
        // At 200 by 75, pixel (1, 1) falls on the container background and (100, 25) inside the
        // colour patch.
        const QImage shown = entry.grab().toImage();
        QCOMPARE(shown.pixelColor(1, 1), selected ? QColor(153, 230, 255) : QColor(Qt::white));
        QCOMPARE(shown.pixelColor(100, 25), QColor(200, 40, 60));
    }

    // copyFrom takes the name, colour, Lab, device RGB and device CMYK, and fills the edited CMYK
    // from the source's device CMYK, not from its edited CMYK.
    void copyTakesDeviceCmykAsEdited()
    {
        ColorObjectWidget book;
        book.setName(QStringLiteral("PIGMENTA 185 C"));
        book.setColor(QColor(230, 30, 60));
        const double lab[3] = {48, 72, 40};
        const double cmyk[4] = {0, 95, 75, 2};
        std::copy(lab, lab + 3, book.cieLab);
        std::copy(cmyk, cmyk + 4, book.deviceCmyk);
        book.editedCmyk[0] = 50; // not taken
        book.deviceRgb[0] = 231;

        ColorObjectWidget entry;
        entry.copyFrom(book);

        QCOMPARE(entry.name, QStringLiteral("PIGMENTA 185 C"));
        QCOMPARE(labelOf(&entry, "colorNameLabel")->text(), QStringLiteral("PIGMENTA 185 C"));
        QCOMPARE(labelOf(&entry, "label")->styleSheet(), QStringLiteral("background-color: rgb( 230, 30, 60 );"));
        QCOMPARE(entry.cieLab[1], 72.0);
        QCOMPARE(entry.deviceRgb[0], 231.0);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(entry.deviceCmyk[i], cmyk[i]);
            QCOMPARE(entry.editedCmyk[i], cmyk[i]);
        }
    }

    void releaseClicksTheEntry()
    {
        // onClick fires on release, not on press, and carries the entry itself.
        ColorObjectWidget entry;
        QSignalSpy clicks(&entry, &ColorObjectWidget::onClick);
        QTest::mousePress(&entry, Qt::LeftButton);
        QCOMPARE(clicks.count(), 0);
        QTest::mouseRelease(&entry, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).value<ColorObjectWidget*>(), &entry);
    }

    void previewFollowsHover()
    {
        CombinedColorsWidget preview;
        // The readout shows the triple set last, in two decimals, whichever setter set it.
        QCOMPARE(readOut(preview), (QStringList{"0.00", "0.00", "0.00"}));
        QSignalSpy device(&preview, &CombinedColorsWidget::underDeviceLabel);
        QSignalSpy edited(&preview, &CombinedColorsWidget::underEditedDeviceLabel);
        preview.setCieLab(50, 20.125, -3);
        preview.setDeviceLab(49.5, 19, -2.004);
        preview.setEditedLab(51, 0, 100);
        QCOMPARE(readOut(preview), (QStringList{"51.00", "0.00", "100.00"})); // the triple set last

        auto* cie = preview.findChild<HoverLabel*>(QStringLiteral("cieColorLabel"));
        auto* dev = preview.findChild<HoverLabel*>(QStringLiteral("deviceColorLabel"));
        auto* edit = preview.findChild<HoverLabel*>(QStringLiteral("editedDeviceColorLabel"));
        QLabel* caption = labelOf(&preview, "selectedColorLabel");

        hover(cie, QEvent::HoverEnter);
        QCOMPARE(caption->text(), QStringLiteral("CIE Color"));
        // Hovering a patch shows its own triple, so 20.125 is shown as 20.13 and -2.004 as -2.00.
        QCOMPARE(readOut(preview), (QStringList{"50.00", "20.13", "-3.00"}));
        // Hovering the CIE patch emits neither signal.
        QCOMPARE(device.count() + edited.count(), 0);

        hover(dev, QEvent::HoverEnter);
        QCOMPARE(caption->text(), QStringLiteral("Device Color"));
        QCOMPARE(readOut(preview), (QStringList{"49.50", "19.00", "-2.00"}));
        QCOMPARE(device.count(), 1);

        hover(edit, QEvent::HoverEnter);
        QCOMPARE(caption->text(), QStringLiteral("Edited Device Color"));
        QCOMPARE(edited.count(), 1);

        // A setter still replaces the readout even while another patch is hovered; the caption
        // keeps the hovered patch's name.
        preview.setDeviceLab(40, 1, 2);
        QCOMPARE(readOut(preview), (QStringList{"40.00", "1.00", "2.00"}));
        QCOMPARE(caption->text(), QStringLiteral("Edited Device Color"));
    }

    void patchOutlinedWhileHovered()
    {
        // Hovering prefixes a 2px border to the colour stylesheet, and leaving sets it to 0px;
        // underLabel fires on entering only, so the count is 1 after both events.
        HoverLabel patch;
        QSignalSpy under(&patch, &HoverLabel::underLabel);
        patch.setColor(QColor(1, 2, 3));
        QCOMPARE(patch.styleSheet(), QStringLiteral("background-color: rgb( 1, 2, 3 );"));
        hover(&patch, QEvent::HoverEnter);
        QCOMPARE(patch.styleSheet(), QStringLiteral("border: 2px solid black;background-color: rgb( 1, 2, 3 );"));
        hover(&patch, QEvent::HoverLeave);
        QCOMPARE(patch.styleSheet(), QStringLiteral("border: 0px solid black;background-color: rgb( 1, 2, 3 );"));
        QCOMPARE(under.count(), 1);
    }

    void lampPaintsOnlyWhenOn()
    {
        LightWidget light;
        light.resize(20, 20);
        LightWidgetBase* lamp = light.lamp();
        lamp->color = Qt::red;
        QImage off(20, 20, QImage::Format_ARGB32);
        off.fill(Qt::transparent);
        // While off, the lamp paints nothing: every pixel keeps alpha 0.
        lamp->render(&off, QPoint(), QRegion(), QWidget::RenderFlags());
        for (int y = 0; y < off.height(); ++y)
            for (int x = 0; x < off.width(); ++x)
                QCOMPARE(qAlpha(off.pixel(x, y)), 0);

        // showWarning turns the lamp on, sets the colour 255, 212, 0 and sets the "on" property to
        // true.
        light.showWarning();
        QVERIFY(lamp->isOn());
        QCOMPARE(lamp->color, QColor(255, 212, 0));
        QCOMPARE(lamp->property("on").toBool(), true);
        QImage on(20, 20, QImage::Format_ARGB32);
        on.fill(Qt::transparent);
        lamp->render(&on, QPoint(), QRegion(), QWidget::RenderFlags());
        QCOMPARE(QColor(on.pixel(10, 10)), QColor(255, 212, 0));
        // The lamp is a circle, so the corner pixel stays transparent while the centre takes the
        // colour.
        QCOMPARE(qAlpha(on.pixel(0, 0)), 0); // a circle, not a square

        // The ready colour is 55, 132, 233, and turnOff switches the lamp off.
        light.showReady();
        QCOMPARE(lamp->color, QColor(55, 132, 233));
        lamp->turnOff();
        QVERIFY(!lamp->isOn());
    }

    void bannerTextsAndLooks()
    {
        TitleWidget banner;
        QCOMPARE(labelOf(&banner, "iconLabel")->text(), QStringLiteral("icon"));
        QCOMPARE(labelOf(&banner, "textLabel")->text(), QStringLiteral("TextLabel"));
        // The banner's ready and warning stylesheets use the same two colours as the lamp.
        const QString ready = QStringLiteral("QWidget { background-color : rgb(55,132,233); color : white;border-radius: 5px;}");
        const QString warning = QStringLiteral("QWidget { background-color : rgb(255,212,0); color : black;border-radius: 5px;}");

        banner.showReady(QStringLiteral("Vireo 3"));
        QCOMPARE(labelOf(&banner, "textLabel")->text(), QStringLiteral("Vireo 3 connected. Ready to measure."));
        QCOMPARE(banner.styleSheet(), ready);
        // setText changes only the text and keeps the ready look.
        banner.setText(QStringLiteral("Measuring"));
        QCOMPARE(banner.styleSheet(), ready);
        banner.showNotConnected(QStringLiteral("Vireo 3"));
        QCOMPARE(labelOf(&banner, "textLabel")->text(), QStringLiteral("Please connect your Vireo 3"));
        QCOMPARE(banner.styleSheet(), warning);
        // Only the text is checked for the calibration state, not the stylesheet.
        banner.showNeedsCalibration(QStringLiteral("Vireo 3"));
        QCOMPARE(labelOf(&banner, "textLabel")->text(), QStringLiteral("Vireo 3 connected. Calibration needed."));
    }
};

// Builds main with a QApplication, which the widgets need, and runs the private slots in order.
QTEST_MAIN(TestPageWidgets)
#include "tst_pagewidgets.moc"
