// Which translation file the workflow looks for under a system locale, and the German texts
// from the compiled translation in the program's Translations folder.

#include "ColorPickerViewerPage.h"
#include "ColorPickerWorkflow.h"
#include "DemoWorkflowButton.h"
#include "ImageInspectorPage.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest>

// Checks the translation file name chosen for a locale, then the German texts under a German
// system locale set in main.
class TestWorkflowTranslations : public QObject
{
    Q_OBJECT
private slots:
    // The file name is the base name, an underscore and the locale name. Hong Kong, Macao and the
    // Traditional script form all map to zh_TW, and Singapore maps to zh_CN. Matching is
    // case-sensitive, so ZH_HK and C pass through unchanged.
    void fileNameForLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("German") << "de_DE" << "ColorPickerWorkflow_de_DE";
        QTest::newRow("French") << "fr_FR" << "ColorPickerWorkflow_fr_FR";
        QTest::newRow("Taiwan") << "zh_TW" << "ColorPickerWorkflow_zh_TW";
        QTest::newRow("Hong Kong") << "zh_HK" << "ColorPickerWorkflow_zh_TW";
        QTest::newRow("Macao") << "zh_MO" << "ColorPickerWorkflow_zh_TW";
        QTest::newRow("Singapore") << "zh_SG" << "ColorPickerWorkflow_zh_CN";
        QTest::newRow("mainland") << "zh_CN" << "ColorPickerWorkflow_zh_CN";
        QTest::newRow("script form") << "zh_Hant_HK" << "ColorPickerWorkflow_zh_TW";
        QTest::newRow("C locale") << "C" << "ColorPickerWorkflow_C";
        QTest::newRow("case matters") << "ZH_HK" << "ColorPickerWorkflow_ZH_HK";
    }

    // translationFileName is static, so it needs neither a workflow instance nor a loaded
    // translator.
    void fileNameForLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, fileName);
        QCOMPARE(DynamicWorkflow::translationFileName(QStringLiteral("ColorPickerWorkflow"), locale), fileName);
    }

    // The first check fails early if the locale set in main did not take effect. The second fails
    // if the compiled German file is missing from Translations beside the executable.
    void germanTexts()
    {
        QCOMPARE(QLocale::system().name(), QStringLiteral("de_DE"));
        QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Translations/ColorPickerWorkflow_de_DE.qm")));

        {
            ColorPickerWorkflow workflow;
            QCOMPARE(workflow.getWorkflowName(), QString::fromUtf8("Farbw\xc3\xa4hler-Workflow"));
            QCOMPARE(workflow.workflowButtonLabel(0)->text(), QString::fromUtf8("Farbw\xc3\xa4hler"));
            QCOMPARE(workflow.workflowButtonLabel(1)->text(), QStringLiteral("Bildinspektor"));

            QWidget container;
            new QVBoxLayout(&container);
            auto* selector = new DemoWorkflowButton(&container);
            workflow.initWorkflowSelectorButton(selector, &container);
            QCOMPARE(selector->caption(), QStringLiteral("Farbw\u00e4hler (Beta)"));

            QList<WorkflowButtonBase*> buttons;
            QList<QLabel*> labels;
            // Follows the host's order: the button and label lists are built before any step view
            // is asked for.
            workflow.initButtonAndLabelLists(100, buttons, labels);
            QLabel title;
            QScrollArea area;
            workflow.setViewForStep(static_cast<eWorkflowStep>(100), &title, &area);
            QCOMPARE(title.text(), QString::fromUtf8("Farbw\xc3\xa4hler"));
            QWidget* page = area.widget();
            // Each widget is looked up by object name, so renaming one in the page breaks this
            // test.
            QCOMPARE(page->findChild<QPushButton*>(QStringLiteral("selectAllColorsButton"))->text(),
                     QString::fromUtf8("Alle ausw\xc3\xa4hlen"));
            QCOMPARE(page->findChild<QComboBox*>(QStringLiteral("cbProfileList"))->itemText(0),
                     QString::fromUtf8("ICC-Druckerprofil ausw\xc3\xa4hlen"));
            QCOMPARE(page->findChild<QLabel*>(QStringLiteral("profileNameLabel"))->text(),
                     QStringLiteral("Kein Profil geladen"));
            // The page is taken back from the scroll area before the next step is shown, as the
            // host does.
            area.takeWidget();
            workflow.setViewForStep(static_cast<eWorkflowStep>(101), &title, &area);
            QCOMPARE(title.text(), QStringLiteral("Bildinspektor"));
            QCOMPARE(area.widget()->windowTitle(), QStringLiteral("Formular"));
            area.takeWidget();
            // The test deletes the workflow's widget itself before the workflow goes out of scope.
            delete workflow.workflowWidget();
        }
        // The workflow's translator leaves with the workflow.
        ImageInspectorPage page;
        QCOMPARE(page.stepTitle(), QStringLiteral("Image Inspector"));
    }

    // The colour picker page in German at its narrowest (the least the host's step area ever
    // gives it before it scrolls): no label or button shows less than its whole text (labels
    // that wrap or elide on purpose aside).
    void nothingClippedInGerman()
    {
        ColorPickerWorkflow workflow;
        QList<WorkflowButtonBase*> buttons;
        QList<QLabel*> labels;
        workflow.initButtonAndLabelLists(100, buttons, labels);
        QLabel title;
        QScrollArea area;
        // With a resizable widget, the page fills the viewport. The page is therefore laid out at
        // exactly the size the area is given.
        area.setWidgetResizable(true);
        workflow.setViewForStep(static_cast<eWorkflowStep>(100), &title, &area);
        // The area gets the page's minimum size hint plus one frame width on each side. This
        // leaves the viewport exactly as large as the page's minimum.
        area.resize(area.widget()->minimumSizeHint() + QSize(2 * area.frameWidth(), 2 * area.frameWidth()));
        area.show();
        // Once the window is exposed, its layouts have run and widget geometries are final.
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QWidget* page = area.widget();
        QStringList clipped;
        // Hidden, wrapping, empty, eliding and pixmap labels are skipped, because their text width
        // says nothing about clipping.
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(page) || label->wordWrap() || label->text().isEmpty() || label->inherits("ElidedLabel")
                || !label->pixmap(Qt::ReturnByValue).isNull())
                continue;
            // The text's pixel width in the label's own font is compared with the contents
            // rectangle, which excludes margins and frame.
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            if (needed > label->contentsRect().width())
                clipped << QStringLiteral("%1 \"%2\" (%3 of %4 px)")
                               .arg(label->objectName(), label->text())
                               .arg(label->contentsRect().width())
                               .arg(needed);
        }
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(page) || button->text().isEmpty())
                continue;
            // A button narrower than its size hint counts as clipped.
            if (button->sizeHint().width() > button->width())
                clipped << QStringLiteral("%1 \"%2\" (%3 of %4 px)")
                               .arg(button->objectName(), button->text())
                               .arg(button->width())
                               .arg(button->sizeHint().width());
        }
        // On failure, every clipped widget is listed with its name, text, available width and
        // needed width.
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        area.takeWidget();
        delete workflow.workflowWidget();
    }
};

// main is written out instead of using QTEST_MAIN, so the locale environment can be set before
// QApplication is constructed.
int main(int argc, char** argv)
{
    // The system locale is read once, when the application starts.
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LANG", "de_DE.UTF-8");
    QApplication app(argc, argv);
    TestWorkflowTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_workflowtranslations.moc"
