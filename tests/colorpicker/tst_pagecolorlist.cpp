// The colour picker page's list as a user drives it: adding colours, selecting them with clicks and
// keys, Select All, deleting and undoing it, long names and scrolling to a new entry.

#include "ViewerPageFixture.h"

#include "ColorObjectWidget.h"
#include "ElidedLabel.h"
#include "HoverLabel.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using namespace support;

class TestPageColorList : public QObject, public DemoProfiles
{
    Q_OBJECT

private slots:
    void initTestCase() { installDemoProfiles(); }

    // A case that changes the process-wide display profile leaves it to this.
    void cleanup() { setDefaultDisplayProfile(m_display); }

    void addingColours()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(60, 20, -30, QStringLiteral("Blue-ish"));
        ColorObjectWidget* e = p.entry(0);
        QCOMPARE(p.list()->item(0)->data(Qt::UserRole).toInt(), int(ManualLab));
        QCOMPARE(e->name, QStringLiteral("Blue-ish"));
        QCOMPARE(values(e->editedLab, 3), values(e->cieLab, 3));
        QCOMPARE(values(e->editedCmyk, 4), values(e->deviceCmyk, 4));
        QCOMPARE(e->color, QColor(int(e->displayRgb[0]), int(e->displayRgb[1]), int(e->displayRgb[2])));
        QCOMPARE(p.page.currentColor(), e);
        QVERIFY(e->selected);
        QCOMPARE(p.currentName(), QStringLiteral("Blue-ish"));
        QCOMPARE(p.box("cSpinBox")->value(), std::round(e->editedCmyk[0] * 100) / 100);
        QCOMPARE(p.preview()->cieLab()[2], -30.0);
        QVERIFY(p.preview()->deviceLab()[0] > 0);
        // Showing the values is no edit: no event, nothing rounded.
        QCOMPARE(p.tracker.count("DeviceColor", "CMYK"), 0);

        // Measured colours are counted for the whole process.
        QVERIFY(p.page.addColor(Measured, 50, 0, 0, QString()));
        const QString first = p.entry(1)->name;
        QVERIFY(first.startsWith(QLatin1String("Measured Color ")));
        const int n = first.mid(15).toInt();
        QVERIFY(p.page.addColor(Measured, 51, 0, 0, QString()));
        QCOMPARE(p.entry(2)->name, QStringLiteral("Measured Color %1").arg(n + 1));
        p.page.removeAllColors();
        QVERIFY(p.page.addColor(Measured, 52, 0, 0, QStringLiteral("ignored")));
        QCOMPARE(p.entry(0)->name, QStringLiteral("Measured Color %1").arg(n + 2));
        QCOMPARE(p.list()->item(0)->data(Qt::UserRole).toInt(), int(Measured));

        // Without a screen colour nothing is added.
        setDefaultDisplayProfile(m_dir.filePath(QStringLiteral("missing.icc")));
        QVERIFY(!p.page.addColor(ColorBook, 50, 0, 0, QStringLiteral("lost")));
        QCOMPARE(p.list()->count(), 1);
    }

    // Clicks with and without Shift; a plain click leaves its entry the only one selected, also
    // a click on the selected current entry; the view's selection follows the entries.
    void selecting()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(60, 20, -30, QStringLiteral("A"));
        p.add(40, -10, 20, QStringLiteral("B"));
        p.add(80, 5, 60, QStringLiteral("C"));
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, false, true}));

        p.click(p.entry(0));
        QCOMPARE(p.selectedFlags(), (QList<bool>{true, false, false}));
        QCOMPARE(p.page.currentColor(), p.entry(0));
        QCOMPARE(p.currentName(), QStringLiteral("A"));

        p.click(p.entry(1), Qt::ShiftModifier);
        QCOMPARE(p.selectedFlags(), (QList<bool>{true, true, false}));
        QCOMPARE(p.itemSelection(), p.selectedFlags());
        QCOMPARE(p.currentName(), QStringLiteral("B"));

        // A plain click on the current, selected entry keeps it selected, and it alone.
        p.click(p.entry(1));
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, true, false}));
        QCOMPARE(p.page.currentColor(), p.entry(1));
        QCOMPARE(p.currentName(), QStringLiteral("B"));
        QCOMPARE(p.itemSelection(), p.selectedFlags());
        p.click(p.entry(1));
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, true, false}));

        p.click(p.entry(2));
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, false, true}));
        p.click(p.entry(0), Qt::ShiftModifier);
        p.click(p.entry(1));
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, true, false}));
        QCOMPARE(p.itemSelection(), p.selectedFlags());

        // Delete removes what looks selected, and nothing else.
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        p.click(p.entry(0), Qt::ShiftModifier);
        p.list()->setFocus();
        QTest::keyClick(p.list(), Qt::Key_Delete);
        QCOMPARE(p.names(), QStringList{"C"});
        QCOMPARE(p.page.currentColor(), nullptr);
    }

    void selectAll()
    {
        Page p;
        QPushButton* button = p.child<QPushButton>("selectAllColorsButton");
        // On an empty list the button still turns: the next press deselects.
        p.click("selectAllColorsButton");
        QCOMPARE(button->text(), QStringLiteral("Select All"));
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(60, 20, -30, QStringLiteral("A"));
        p.add(40, -10, 20, QStringLiteral("B"));
        QCOMPARE(button->text(), QStringLiteral("Select All"));

        p.click("selectAllColorsButton");
        QCOMPARE(button->text(), QStringLiteral("Deselect All"));
        QCOMPARE(p.selectedFlags(), (QList<bool>{true, true}));
        QCOMPARE(p.itemSelection(), (QList<bool>{true, true}));
        QCOMPARE(p.page.currentColor(), nullptr);

        p.click("selectAllColorsButton");
        QCOMPARE(button->text(), QStringLiteral("Select All"));
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, false}));
        QCOMPARE(p.itemSelection(), (QList<bool>{false, false}));

        p.click("selectAllColorsButton");
        QCOMPARE(button->text(), QStringLiteral("Deselect All"));
        p.click(p.entry(0));
        QCOMPARE(button->text(), QStringLiteral("Select All"));
        QCOMPARE(p.page.currentColor(), p.entry(0));
    }

    void deleting()
    {
        Page p;
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(60, 20, -30, QStringLiteral("A"));
        p.add(40, -10, 20, QStringLiteral("B"));
        p.click(p.entry(1), Qt::ControlModifier); // takes B out: nothing is selected
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, false}));
        QLabel* device = p.child<QLabel>("deviceDeltaEvalueLabel");
        const QString deviceValue = device->text();
        QVERIFY(deviceValue.toDouble() > 0);
        device->setText(QStringLiteral("stale"));

        p.list()->setFocus();
        QTest::keyClick(p.list(), Qt::Key_Delete);
        QCOMPARE(p.names(), (QStringList{"A", "B"}));
        QCOMPARE(device->text(), deviceValue); // recomputed from the unchanged preview

        p.click(p.entry(1));
        QPointer<ColorObjectWidget> gone = p.entry(1);
        QTest::keyClick(p.list(), Qt::Key_Delete);
        QCOMPARE(p.names(), QStringList{"A"});
        QCOMPARE(p.page.currentColor(), nullptr);
        QTRY_VERIFY(gone.isNull());
        QCOMPARE(values(p.preview()->cieLab(), 3), (QList<double>{0, 0, 0}));
        QCOMPARE(values(p.preview()->deviceLab(), 3), (QList<double>{0, 0, 0}));
        QCOMPARE(values(p.preview()->editedLab(), 3), (QList<double>{0, 0, 0}));
        QCOMPARE(p.preview()->findChild<HoverLabel*>(QStringLiteral("cieColorLabel"))->color(), QColor(Qt::white));
        QCOMPARE(device->text(), QStringLiteral("0"));
        QCOMPARE(p.text("editedDeviceDeltaEvalueLabel"), QStringLiteral("0"));

        // Typing into the spin boxes with no current colour changes nothing.
        Page::type(p.box("cSpinBox"), QStringLiteral("5"));
        QCOMPARE(p.tracker.count("DeviceColor", "CMYK"), 0);
    }

    void hideAndShowEmptyTheList()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(60, 20, -30);
        p.add(40, -10, 20);
        p.page.hide();
        QCOMPARE(p.list()->count(), 0);
        QCOMPARE(p.page.currentColor(), nullptr);
        p.page.show();
        QCOMPARE(p.list()->count(), 0);
        QCOMPARE(p.page.printerProfilePath(), m_cmyk); // the profile stays loaded
        QCOMPARE(p.profiles()->currentIndex(), 0);
        p.add(50, 0, 0);
        QCOMPARE(p.list()->count(), 1);
    }

    // Without a current entry the Color Code panel is empty and its number fields take no
    // typing; the next current entry fills and enables them again.
    void noCurrentColour_data()
    {
        QTest::addColumn<bool>("byDelete");
        QTest::newRow("deselect all") << false;
        QTest::newRow("delete the current entry") << true;
    }
    void noCurrentColour()
    {
        QFETCH(bool, byDelete);
        Page p;
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        QVERIFY(!p.box("cSpinBox")->isEnabled()); // nothing current yet
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(60, 20, -30, QStringLiteral("A"));
        p.add(40, -10, 20, QStringLiteral("B"));
        QVERIFY(p.box("cSpinBox")->isEnabled());
        QCOMPARE(p.currentName(), QStringLiteral("B"));

        if (byDelete) {
            p.list()->setFocus();
            QTest::keyClick(p.list(), Qt::Key_Delete);
        } else {
            p.click("selectAllColorsButton");
            p.click("selectAllColorsButton");
        }
        QCOMPARE(p.page.currentColor(), nullptr);
        QCOMPARE(p.currentName(), QString());
        for (const char* name : {"cSpinBox", "mSpinBox", "ySpinBox", "kSpinBox", "rSpinBox", "gSpinBox", "bSpinBox"}) {
            QVERIFY2(!p.box(name)->isEnabled(), name);
            QCOMPARE(p.box(name)->value(), 0.0);
        }

        p.click(p.entry(0));
        QCOMPARE(p.currentName(), QStringLiteral("A"));
        QVERIFY(p.box("cSpinBox")->isEnabled());
        QVERIFY(p.box("cSpinBox")->value() > 0);
    }

    // Ctrl+Z puts back what the last Delete removed, each entry in its old row with its edited
    // values; the host hears how many went and came back. Leaving the step keeps nothing.
    void undoDelete()
    {
        Page p;
        QSignalSpy log(&p.page, SIGNAL(sgLogMessage(QString)));
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(60, 20, -30, QStringLiteral("A"));
        p.add(40, -10, 20, QStringLiteral("B"));
        p.add(80, 5, 60, QStringLiteral("C"));
        p.add(30, 40, 10, QStringLiteral("D"));
        p.click(p.entry(0));
        Page::type(p.box("cSpinBox"), QStringLiteral("12"));
        const QList<double> editedA = values(p.entry(0)->editedCmyk, 4);
        QCOMPARE(editedA.first(), 12.0);
        p.click(p.entry(2), Qt::ControlModifier);

        p.list()->setFocus();
        QTest::keyClick(p.list(), Qt::Key_Delete);
        QCOMPARE(p.names(), (QStringList{"B", "D"}));
        QCOMPARE(log.count(), 1);
        QCOMPARE(log.takeFirst().first().toString(), QStringLiteral("Colors deleted from the list: 2 (Ctrl+Z restores them)."));

        QTest::keyClick(p.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p.names(), (QStringList{"A", "B", "C", "D"}));
        QCOMPARE(log.count(), 1);
        QCOMPARE(log.takeFirst().first().toString(), QStringLiteral("Colors restored to the list: 2."));
        QCOMPARE(values(p.entry(0)->editedCmyk, 4), editedA);
        QCOMPARE(p.list()->item(0)->data(Qt::UserRole).toInt(), int(ManualLab));
        QCOMPARE(p.page.currentColor(), p.entry(0));
        QCOMPARE(p.box("cSpinBox")->value(), 12.0);
        // Nothing is restored twice.
        QTest::keyClick(p.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p.list()->count(), 4);
        QCOMPARE(log.count(), 0);

        // Emptying the list on leaving the step is no Delete: nothing to undo, nothing said.
        p.page.hide();
        p.page.show();
        QTest::keyClick(p.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p.list()->count(), 0);
        QCOMPARE(log.count(), 0);
    }

    // Up and Down make the neighbour current; Ctrl+click takes one entry in or out of the
    // selection and leaves the others; Shift+click adds as before. While the list has the
    // keyboard focus, its current entry wears a dark frame; no other entry does, and none while
    // the focus is elsewhere.
    void keyboardAndCtrlClick()
    {
        Page p;
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(60, 20, -30, QStringLiteral("A"));
        p.add(40, -10, 20, QStringLiteral("B"));
        p.add(80, 5, 60, QStringLiteral("C"));
        // Dark blue at the left edge of an entry, half way down.
        auto framed = [&p]() {
            QList<bool> rows;
            for (int row = 0; row < 3; ++row) {
                ColorObjectWidget* e = p.entry(row);
                const QColor c = e->grab().toImage().pixelColor(0, e->height() / 2);
                rows.append(c.lightness() < 100 && c.blue() > c.red() + 50);
            }
            return rows;
        };
        p.box("cSpinBox")->setFocus();
        QCOMPARE(framed(), (QList<bool>{false, false, false}));
        p.list()->setFocus();
        QCOMPARE(framed(), (QList<bool>{false, false, true}));

        QTest::keyClick(p.list(), Qt::Key_Up);
        QCOMPARE(p.currentName(), QStringLiteral("B"));
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, true, false}));
        QCOMPARE(framed(), (QList<bool>{false, true, false}));
        QTest::keyClick(p.list(), Qt::Key_Up);
        QTest::keyClick(p.list(), Qt::Key_Up); // stays at the top
        QCOMPARE(p.page.currentColor(), p.entry(0));
        QTest::keyClick(p.list(), Qt::Key_Down);
        QCOMPARE(p.page.currentColor(), p.entry(1));
        QCOMPARE(p.itemSelection(), p.selectedFlags());

        p.click(p.entry(2), Qt::ControlModifier);
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, true, true}));
        QCOMPARE(p.page.currentColor(), p.entry(2));
        QVERIFY(p.list()->hasFocus());
        QCOMPARE(framed(), (QList<bool>{false, false, true}));
        p.click(p.entry(1), Qt::ControlModifier);
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, false, true}));
        QCOMPARE(p.page.currentColor(), p.entry(2));
        p.click(p.entry(0), Qt::ShiftModifier);
        QCOMPARE(p.selectedFlags(), (QList<bool>{true, false, true}));
        QCOMPARE(p.itemSelection(), p.selectedFlags());
        // Ctrl+click on the current entry takes it out of the selection; the focus stays there.
        p.click(p.entry(0), Qt::ControlModifier);
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, false, true}));
        QCOMPARE(framed(), (QList<bool>{true, false, false}));

        p.box("cSpinBox")->setFocus();
        QCOMPARE(framed(), (QList<bool>{false, false, false}));
        p.list()->setFocus();
        QCOMPARE(framed(), (QList<bool>{true, false, false}));

        // Without a current entry none is framed, and Down starts at the top.
        p.click("selectAllColorsButton");
        p.list()->setFocus();
        QCOMPARE(framed(), (QList<bool>{false, false, false}));
        QTest::keyClick(p.list(), Qt::Key_Down);
        QCOMPARE(p.page.currentColor(), p.entry(0));
        QCOMPARE(p.selectedFlags(), (QList<bool>{true, false, false}));
        QCOMPARE(framed(), (QList<bool>{true, false, false}));
    }

    void arrowKeysSelectOne_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<bool>>("selected"); // after the key
        QTest::addColumn<QStringList>("left");     // after Delete
        const QStringList all{"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9"};
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier)
                              << QList<bool>{false, false, false, false, false, false, false, true, false, false}
                              << QStringList{"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C8", "C9"};
        QTest::newRow("Up") << int(Qt::Key_Up) << int(Qt::NoModifier)
                            << QList<bool>{false, false, false, false, false, true, false, false, false, false}
                            << QStringList{"C0", "C1", "C2", "C3", "C4", "C6", "C7", "C8", "C9"};
        QTest::newRow("Down on the keypad") << int(Qt::Key_Down) << int(Qt::KeypadModifier)
                                            << QList<bool>{false, false, false, false, false, false, false, true, false, false}
                                            << QStringList{"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C8", "C9"};
        QTest::newRow("Shift+Down adds") << int(Qt::Key_Down) << int(Qt::ShiftModifier)
                                         << QList<bool>{true, false, true, false, true, false, true, true, false, false}
                                         << QStringList{"C1", "C3", "C5", "C8", "C9"};
    }

    // After Ctrl+clicks on four entries, far apart, an arrow key without Shift or Ctrl leaves
    // only the new current entry selected, so that Delete removes no entry out of view; with
    // Shift the new one joins the selection.
    void arrowKeysSelectOne()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QList<bool>, selected);
        QFETCH(QStringList, left);
        Page p;
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        for (int i = 0; i < 10; ++i)
            p.add(30 + 5 * i, 0, 0, QStringLiteral("C%1").arg(i));
        p.click(p.entry(0));
        for (int row : {2, 4, 6})
            p.click(p.entry(row), Qt::ControlModifier);
        QCOMPARE(p.selectedFlags(), (QList<bool>{true, false, true, false, true, false, true, false, false, false}));
        QCOMPARE(p.currentName(), QStringLiteral("C6"));

        p.list()->setFocus();
        QTest::keyClick(p.list(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(p.selectedFlags(), selected);
        QCOMPARE(p.itemSelection(), selected);
        QCOMPARE(p.currentName(), key == Qt::Key_Down ? QStringLiteral("C7") : QStringLiteral("C5"));
        QTest::keyClick(p.list(), Qt::Key_Delete);
        QCOMPARE(p.names(), left);
    }

    // A long name is cut in its entry and in the Color Code header, whole in their tool tips,
    // and never makes the page wider than it was given.
    void longNamesElide()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        const int width = p.page.width();
        const QString longName = QStringLiteral("A very long colour name ").repeated(12).trimmed();
        p.add(60, 20, -30, longName);
        QCoreApplication::processEvents();
        QCOMPARE(p.page.width(), width);
        QVERIFY(p.page.minimumSizeHint().width() <= width);
        auto* header = p.child<QWidget>("ColorValuesWidget")
                           ->findChild<ElidedLabel*>(QStringLiteral("colorNameLabel"), Qt::FindDirectChildrenOnly);
        QVERIFY(header);
        QCOMPARE(header->text(), longName);
        QVERIFY(header->isElided());
        QVERIFY(header->displayedText().endsWith(QChar(0x2026)));
        QCOMPARE(header->toolTip(), longName);
        auto* entryName = p.entry(0)->findChild<ElidedLabel*>(QStringLiteral("colorNameLabel"));
        QVERIFY(entryName->isElided());
        QCOMPARE(p.entry(0)->toolTip(), longName);
        QVERIFY(p.child<QWidget>("calibrateButton")->geometry().right() < width);
        QVERIFY(p.child<QWidget>("loadProfileButton")->mapTo(&p.page, QPoint(0, 0)).x() < width);

        p.add(50, 0, 0, QStringLiteral("Short"));
        QVERIFY(!p.entry(1)->findChild<ElidedLabel*>(QStringLiteral("colorNameLabel"))->isElided());
    }

    // A new entry becomes current and is scrolled into view, however long the list.
    void newEntryIsScrolledIntoView()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        for (int i = 0; i < 12; ++i)
            p.add(30 + 4 * i, 0, 0, QStringLiteral("Colour %1").arg(i));
        QListWidget* list = p.list();
        QCoreApplication::processEvents();
        QVERIFY(list->verticalScrollBar()->maximum() > 0);
        const QRect last = list->visualItemRect(list->item(list->count() - 1));
        QVERIFY(list->viewport()->rect().contains(last));

        // Up from the top brings the first one back.
        list->setFocus();
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(list, Qt::Key_Up);
        QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->item(0))));
    }
};

QTEST_MAIN(TestPageColorList)
#include "tst_pagecolorlist.moc"
