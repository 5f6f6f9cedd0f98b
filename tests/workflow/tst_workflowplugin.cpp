// The built plug-in library, loaded by path with QLibrary as the host loads it, driven through
// the host's whole sequence with nothing of the plug-in's code linked in.

#include "AnalyticsTracker.h"
#include "ColorPickerViewerPage.h"
#include "DemoWorkflowButton.h"
#include "DynamicWorkflow.h"
#include "HostSideReceiver.h"
#include "WorkflowButtonBase.h"
#include "WorkflowEvents.h"
#include "WorkflowFactory.h"
#include "WorkflowPage.h"

#include <QLabel>
#include <QLibrary>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Drops every event it is sent, so the test can only check that the plug-in hands this same
// tracker object on to its pages, not what they report.
class NullTracker : public AnalyticsTracker
{
public:
    void sendEvent(const std::string&, const std::string&, const std::string&) override {}
};

// QLibrary::load fails with its error string unless the built library sits in the same directory
// as the test executable.
QString pluginPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libColorPickerWorkflow.so");
}

} // namespace

class TestWorkflowPlugin : public QObject
{
    Q_OBJECT
private slots:
    // QLibrary::resolve looks up raw symbol names. The factory is found under its plain name only
    // because it has C linkage. The class symbols are given here in their mangled C++ form.
    void exportsOnlyTheFactoryInC()
    {
        QLibrary library(pluginPath());
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        QVERIFY(library.resolve("getWorkflowObject"));
        // The classes are exported whole, under their C++ names.
        QVERIFY(library.resolve("_ZN19ColorPickerWorkflow16staticMetaObjectE"));
        QVERIFY(library.resolve("_ZN15DynamicWorkflow16staticMetaObjectE"));
        QVERIFY(library.resolve("_ZN15DynamicWorkflowC2Ev"));
        // Helpers stay inside.
        QVERIFY(!library.resolve("_ZN14WorkflowEvents9sendEventERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES7_"));
    }

    // The checks build on each other, so the calls must stay in this order. The test creates the
    // workflow through the factory, sets its attributes, and builds the buttons and labels. It
    // then fills the button bar, connects the flow and selector buttons, and finally answers
    // clicks by showing steps.
    void hostSequence()
    {
        QLibrary library(pluginPath());
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        auto factory = reinterpret_cast<GetWorkflowObjectFunction>(library.resolve(kWorkflowFactoryName));
        QVERIFY(factory);
        // The factory returns a parentless object, as checked next, so the caller owns it. The
        // reset near the end plays the host deleting it.
        std::unique_ptr<DynamicWorkflow> workflow(factory());
        QVERIFY(workflow);
        QVERIFY(!workflow->parent());
        QCOMPARE(QString::fromLatin1(workflow->metaObject()->className()), QStringLiteral("ColorPickerWorkflow"));
        QCOMPARE(workflow->getWorkflowName(), QStringLiteral("Color Picker Workflow"));

        // Before any step: the tracker still reaches the analytics record.
        NullTracker tracker;
        // Both are set before any page exists. The check on the colour picker page's tracker later
        // shows they are stored on the workflow and given to pages made afterwards.
        workflow->setWorkflowTypeID(7);
        workflow->setWorkflowAttribute(QStringLiteral("AnalyticsTracker"), &tracker);

        QWidget window;
        auto* windowLayout = new QVBoxLayout(&window);
        QList<WorkflowButtonBase*> buttons;
        QList<QLabel*> labels;
        // 100 is the first free step id. The returned 101 is the next free one: one past the
        // single button this workflow adds.
        QCOMPARE(workflow->initButtonAndLabelLists(100, buttons, labels), 101);
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(buttons.at(0)->objectName(), QStringLiteral("btnColorPickerView"));
        QCOMPARE(labels.at(0)->objectName(), QStringLiteral("lblColorPickerView"));
        windowLayout->addWidget(buttons.at(0));
        windowLayout->addWidget(labels.at(0));

        QLabel barTitle;
        QLabel barIcon;
        WorkflowButtonBase* first = nullptr;
        // `first` is an out-parameter that receives the workflow's first button.
        workflow->setWorkflowButtonBar(&barTitle, &barIcon, &first);
        QCOMPARE(first, buttons.at(0));
        QCOMPARE(barTitle.text(), QStringLiteral("Color Picker Workflow"));

        HostSideReceiver receiver;
        // An old-style SLOT string is matched by signature at run time. A mismatch only warns, and
        // the click counts checked below would then stay at zero.
        workflow->initWorkflowButtons(&receiver, SLOT(onFlowButtonClicked(QWidget*,WorkflowButtonBase*)));
        QCOMPARE(buttons.at(0)->stepId(), 100);
        QCOMPARE(buttons.at(0)->property("useCheck").toBool(), true);

        QWidget container;
        auto* containerLayout = new QVBoxLayout(&container);
        auto* selector = new DemoWorkflowButton(&container);
        // The selector ends up in the container's layout, which is why the layout count becomes 1.
        workflow->initWorkflowSelectorButton(selector, &container);
        QCOMPARE(containerLayout->count(), 1);
        QCOMPARE(selector->caption(), QStringLiteral("Color Picker (Beta)"));
        QVERIFY(workflow->connectSelectorButtonClick(&receiver, SLOT(onSelectorButtonClicked(std::string,eWorkflowType))));

        // The flow button names the step to show.
        buttons.at(0)->click();
        QCOMPARE(receiver.flowClicks, 1);
        QCOMPARE(receiver.flowButton, buttons.at(0));
        QCOMPARE(receiver.flowForm, workflow->workflowWidget());
        QCOMPARE(receiver.flowButton->stepId(), 100);

        QLabel stepTitle;
        QScrollArea area;
        // The host turns the clicked button's step id back into a step. So the id given out by
        // initWorkflowButtons must be one that setViewForStep recognises.
        workflow->setViewForStep(static_cast<eWorkflowStep>(receiver.flowButton->stepId()), &stepTitle, &area);
        QCOMPARE(stepTitle.text(), QStringLiteral("Color Picker"));
        QWidget* page = area.widget();
        QVERIFY(page);
        QCOMPARE(QString::fromLatin1(page->metaObject()->className()), QStringLiteral("ColorPickerViewerPage"));
        auto* colorPage = static_cast<ColorPickerViewerPage*>(page);
        QCOMPARE(colorPage->workflowEvents()->tracker(), &tracker);
        QCOMPARE(workflow->getHelpForStep(static_cast<eWorkflowStep>(100)), QStringLiteral("ColorPickerGeneral"));

        QString displayProfile = QStringLiteral("/profiles/sRGB-Profile.icc");
        // The value is passed as a pointer to a QString the caller keeps. The next attribute
        // carries no value, so nullptr is passed. It makes the current page record one colour book
        // request.
        workflow->setWorkflowAttribute(QStringLiteral("defaultdisplayprofile"), &displayProfile);
        workflow->setWorkflowAttribute(QStringLiteral("loadpigmentabooks"), nullptr);
        QCOMPARE(colorPage->colorBookRequests(), 1);

        // The next step: the host takes the page back first, and gets the same one later.
        QCOMPARE(area.takeWidget(), page);
        workflow->setViewForStep(static_cast<eWorkflowStep>(101), &stepTitle, &area);
        QCOMPARE(stepTitle.text(), QStringLiteral("Image Inspector"));
        QWidget* inspector = area.widget();
        QVERIFY(inspector);
        QCOMPARE(QString::fromLatin1(inspector->metaObject()->className()), QStringLiteral("ImageInspectorPage"));
        QCOMPARE(workflow->getHelpForStep(static_cast<eWorkflowStep>(101)), QStringLiteral("ImageInspector"));
        workflow->setWorkflowAttribute(QStringLiteral("loadpigmentabooks"), nullptr);
        QCOMPARE(colorPage->colorBookRequests(), 1); // not the current page any more

        area.takeWidget();
        // 102 lies past the last id this workflow handed out (101 was returned as the next free
        // one). It gets no title, no page and no help.
        workflow->setViewForStep(static_cast<eWorkflowStep>(102), &stepTitle, &area);
        QVERIFY(stepTitle.text().isEmpty());
        QVERIFY(!area.widget());
        QVERIFY(workflow->getHelpForStep(static_cast<eWorkflowStep>(102)).isEmpty());

        // Step 100 comes back with the very same page object, so state such as its colour book
        // request count survives step changes.
        workflow->setViewForStep(static_cast<eWorkflowStep>(100), &stepTitle, &area);
        QCOMPARE(area.widget(), page);

        selector->click();
        QCOMPARE(receiver.selectorClicks, 1);
        QCOMPARE(receiver.selectedName, std::string("Color Picker Workflow"));
        // 7 is the type id set on the workflow before the first step.
        QCOMPARE(receiver.selectedType, 7);

        // The host deletes the workflow; the page shown stays with the scroll area.
        QPointer<QWidget> shown = page;
        workflow.reset();
        QVERIFY(shown);
        QCOMPARE(area.widget(), page);
    }
};

// QTEST_MAIN builds the application object the widgets in these tests need.
QTEST_MAIN(TestWorkflowPlugin)
#include "tst_workflowplugin.moc"
