// The rows of a long colour list: only the entries of the rows in view are shown and have their
// forms, each over its row, after an import, scrolling, resizing, Delete and Ctrl+Z; the looks
// set on entries while they were out of view are what they show when they come into view.

#include "PageTestSupport.h"

#include <WriteFile.h>

#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace support;

namespace {

constexpr int kColors = 60;

// A CGATS file of kColors colours "C0" ... with Lab values only.
QByteArray cgatsFile()
{
    QByteArray rows;
    for (int i = 0; i < kColors; ++i)
        rows += QStringLiteral("%1 \"C%1\" %2 %3 %4\n").arg(i).arg(20 + i).arg(-40 + i).arg(30 - i).toUtf8();
    return "CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME LAB_L LAB_A LAB_B\n"
           "END_DATA_FORMAT\nNUMBER_OF_SETS "
           + QByteArray::number(kColors) + "\nBEGIN_DATA\n" + rows + "END_DATA\n";
}

// Whether the rows in view show their entries, each over its row, and no other entry is shown or
// has its form.
QString misplaced(const ColorPickerViewerPage& page)
{
    auto* list = page.findChild<QListWidget*>(QStringLiteral("listWidget"));
    const QRect view = list->viewport()->rect();
    const QVector<ColorObjectWidget*> entries = page.colorEntries();
    if (entries.size() != list->count())
        return QStringLiteral("%1 entries in %2 rows").arg(entries.size()).arg(list->count());
    int shown = 0;
    for (int row = 0; row < list->count(); ++row) {
        const QRect rect = list->visualItemRect(list->item(row));
        ColorObjectWidget* entry = entries[row];
        const bool inView = rect.intersects(view);
        shown += inView;
        if (inView != entry->isVisible())
            return QStringLiteral("row %1 %2").arg(row).arg(inView ? "not shown" : "shown out of view");
        if (inView && (!entry->hasForm() || entry->geometry() != rect))
            return QStringLiteral("row %1 not over its row").arg(row);
        if (!inView && entry->hasForm())
            return QStringLiteral("row %1 keeps its form out of view").arg(row);
    }
    return shown > 0 ? QString() : QStringLiteral("no row in view");
}

// The colours an entry shows: its container's (at its edge) and its patch's (in the middle).
std::pair<QColor, QColor> shownColors(ColorObjectWidget* entry)
{
    const QImage image = entry->grab().toImage();
    return {image.pixelColor(1, 1), image.pixelColor(image.width() / 2, 20)};
}

} // namespace

class TestColorListRows : public QObject
{
    Q_OBJECT

    QString m_cmyk;
    QTemporaryDir m_dir;

    void importColors(const Page& p) const
    {
        QVERIFY(p.page.setPrinterProfile(m_cmyk));
        p.prompts->fileToOpen = writeFile(m_dir.filePath(QStringLiteral("colours.txt")), cgatsFile());
        p.click("importColorsButton");
        QCOMPARE(p.page.colorEntries().size(), kColors);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        m_cmyk = installProfiles() + QStringLiteral("Demo-CMYK-Press-D50.icc");
        QVERIFY(m_dir.isValid());
    }

    void onlyRowsInViewAreShown()
    {
        Page p;
        importColors(p);
        QCOMPARE(misplaced(p.page), QString());
        // The list shows its end: the first colour never was in view, and waits for its form.
        QVERIFY(!p.entry(0)->hasForm());

        QScrollBar* bar = p.list()->verticalScrollBar();
        for (int value : {bar->maximum() / 2, bar->maximum() / 2 + 37, 0}) {
            bar->setValue(value);
            QCOMPARE(misplaced(p.page), QString());
        }
        QVERIFY(p.entry(0)->hasForm());
        p.page.resize(p.page.width() + 150, p.page.height() + 120);
        QCoreApplication::processEvents();
        QCOMPARE(misplaced(p.page), QString());

        // Delete takes the first rows out (not the last, the current colour): those below come
        // into view; Ctrl+Z puts them back.
        p.list()->clearSelection();
        for (int row = 0; row < 4; ++row)
            p.list()->item(row)->setSelected(true);
        p.list()->setFocus();
        QTest::keyClick(p.list(), Qt::Key_Delete);
        QCOMPARE(p.page.colorEntries().size(), kColors - 4);
        QCOMPARE(misplaced(p.page), QString());
        QTest::keyClick(p.list(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyRelease(p.list(), Qt::Key_Control);
        QCOMPARE(p.names().first(), QStringLiteral("C0"));
        QCOMPARE(misplaced(p.page), QString());
    }

    // Colours added before the page is first shown wait without their forms, also while the
    // event loop runs; shown, the page shows those in view.
    void rowsPlacedWhenShown()
    {
        QFile::remove(SessionFile::defaultPath());
        ColorPickerViewerPage page(std::make_shared<WorkflowEvents>());
        page.resize(968, 714);
        QVERIFY(page.setPrinterProfile(m_cmyk));
        for (int i = 0; i < 30; ++i)
            QVERIFY(page.addColor(ManualLab, 30 + i, 10, -10, QString::number(i)));
        QCoreApplication::processEvents();
        for (ColorObjectWidget* entry : page.colorEntries())
            QVERIFY(!entry->hasForm());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(misplaced(page), QString());
    }

    // Select All restyles the entries out of view too: scrolled into view they show the
    // selected look with their own colours, and a click on one makes it the current colour.
    void looksSetOutOfViewShowInView()
    {
        Page p;
        importColors(p);
        p.click("selectAllColorsButton");
        QScrollBar* bar = p.list()->verticalScrollBar();
        bar->setValue(0);
        QCoreApplication::processEvents();
        QCOMPARE(misplaced(p.page), QString());
        for (int row = 0; row < 3; ++row) {
            ColorObjectWidget* entry = p.entry(row);
            QVERIFY(entry->selected);
            QCOMPARE(shownColors(entry), std::make_pair(QColor(153, 230, 255), entry->color));
        }

        p.click("selectAllColorsButton");
        bar->setValue(bar->maximum() / 2);
        QCoreApplication::processEvents();
        const int row = p.list()->row(p.list()->itemAt(5, 5));
        ColorObjectWidget* entry = p.entry(row);
        QCOMPARE(shownColors(entry), std::make_pair(QColor(Qt::white), entry->color));

        p.click(entry);
        QCOMPARE(p.page.currentColor(), entry);
        QCOMPARE(shownColors(entry).first, QColor(153, 230, 255));
        QCOMPARE(p.currentName(), entry->name);
        QCOMPARE(p.selectedFlags().count(true), 1);
        QCOMPARE(p.itemSelection(), p.selectedFlags());
    }
};

QTEST_MAIN(TestColorListRows)
#include "tst_colorlistrows.moc"
