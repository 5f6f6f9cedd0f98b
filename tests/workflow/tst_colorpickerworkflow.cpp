// The workflow object: its form, steps and pages, attributes, analytics and selector button.

#include "AnalyticsTracker.h"
#include "ColorPickerViewerPage.h"
#include "ColorPickerWorkflow.h"
#include "DemoWorkflowButton.h"
#include "ImageInspectorPage.h"
#include "WorkflowEvents.h"

#include "ApplicationPaths.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <tuple>
#include <vector>

namespace {

// Keeps every category/action/label triple in call order, so tests can see what reached the
// tracker.
class RecordingTracker : public AnalyticsTracker
{
public:
    std::vector<std::tuple<std::string, std::string, std::string>> events;
    void sendEvent(const std::string& category, const std::string& action, const std::string& label) override
    {
        events.emplace_back(category, action, label);
    }
};

// What the host does before it shows a step: a workflow with its first step at 100.
std::unique_ptr<ColorPickerWorkflow> setUpWorkflow(int firstStep = 100)
{
    // The button and label lists filled by the call are thrown away; only the first step it fixes
    // on the workflow matters. It is returned as a unique_ptr so tests can destroy it early.
    auto workflow = std::make_unique<ColorPickerWorkflow>();
    QList<WorkflowButtonBase*> buttons;
    QList<QLabel*> labels;
    workflow->initButtonAndLabelLists(firstStep, buttons, labels);
    return workflow;
}

// The host's step area: the page goes back out before the next one comes in.
struct StepView
{
    QLabel title;
    QScrollArea area;
    // Takes the page back out before the scroll area is destroyed, because the workflow keeps its
    // pages and the area would otherwise delete the one it holds.
    ~StepView() { area.takeWidget(); }
    void show(ColorPickerWorkflow& workflow, int step)
    {
        // Taking the previous page out first keeps QScrollArea from deleting it when the next page
        // is set.
        area.takeWidget();
        workflow.setViewForStep(static_cast<eWorkflowStep>(step), &title, &area);
    }
};

} // namespace

class TestColorPickerWorkflow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Lets QSignalSpy store the std::string and eWorkflowType arguments of the selector
        // signal.
        qRegisterMetaType<std::string>();
        qRegisterMetaType<eWorkflowType>();
    }

    void defaults()
    {
        ColorPickerWorkflow workflow;
        QCOMPARE(workflow.getWorkflowName(), QStringLiteral("Color Picker Workflow"));
        QCOMPARE(workflow.getWorkflowTypeID(), 0);
        QCOMPARE(int(workflow.getFirstWorkflowStepID()), 0);
        QCOMPARE(workflow.currentStep(), 0);
        QVERIFY(workflow.canSupportM3());
        QVERIFY(workflow.canSupportColorSpace(TestChartColorSpaceCMYK));
        QVERIFY(workflow.areAssetsHidden());
        QVERIFY(!workflow.parent());
        QCOMPARE(workflow.workflowEvents()->category(), std::string("ColorPickerEvents"));
        QVERIFY(!workflow.workflowEvents()->tracker());
        bool flag = true;
        int number = 5;
        // Both values are overwritten through the references: true becomes false and 5 becomes 0.
        workflow.setWorkflowControls(flag, number);
        QVERIFY(!flag);
        QCOMPARE(number, 0);
        workflow.setWorkflowTypeID(7);
        QCOMPARE(workflow.getWorkflowTypeID(), 7);
    }

    void form()
    {
        ColorPickerWorkflow workflow;
        QWidget* form = workflow.workflowWidget();
        // A second call returns the same widget rather than building a new one.
        QCOMPARE(workflow.workflowWidget(), form); // made once
        QCOMPARE(form->objectName(), QStringLiteral("ColorPickerWorkflowForm"));
        // Without a parent the form belongs to the caller, so the test deletes it at the end.
        QVERIFY(!form->parent());
        QCOMPARE(form->size(), QSize(1399, 124));
        QCOMPARE(form->minimumSize(), QSize(885, 124));

        auto* row = form->findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout_7"));
        QVERIFY(row);
        QCOMPARE(row->spacing(), 0);
        QCOMPARE(row->contentsMargins(), QMargins(7, 0, 0, 0));
        // In order: a fixed spacer, the colour picker grid, the hidden image inspection widget and
        // an expanding spacer.
        QCOMPARE(row->count(), 4);
        QCOMPARE(row->itemAt(0)->spacerItem()->sizeHint(), QSize(10, 20));
        QCOMPARE(row->itemAt(0)->spacerItem()->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(row->itemAt(1)->layout()->objectName(), QStringLiteral("colorPickerWorkflowGrid"));
        QCOMPARE(row->itemAt(2)->widget()->objectName(), QStringLiteral("imageInspectionWidget"));
        QCOMPARE(row->itemAt(3)->spacerItem()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QVERIFY(row->itemAt(2)->widget()->isHidden());

        const char* buttons[] = {"btnColorPickerView", "btnImageInspectorView"};
        const char* labels[] = {"lblColorPickerView", "lblImageInspectorView"};
        const char* grids[] = {"colorPickerWorkflowGrid", "imageInsepectorGrid"};
        const QString texts[] = {QStringLiteral("Color Picker"), QStringLiteral("Image Inspector")};
        for (int i = 0; i < 2; ++i) {
            WorkflowButtonBase* button = workflow.workflowButton(i);
            QLabel* label = workflow.workflowButtonLabel(i);
            QVERIFY(button && label);
            QCOMPARE(button->objectName(), QString::fromLatin1(buttons[i]));
            QCOMPARE(label->objectName(), QString::fromLatin1(labels[i]));
            QCOMPARE(button->minimumSize(), QSize(90, 90));
            QCOMPARE(button->maximumSize(), QSize(90, 90));
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QCOMPARE(button->iconSize(), QSize(75, 75));
            QVERIFY(button->isCheckable());
            // useCheck stays false until initWorkflowButtons; flowButtons shows it turned on
            // afterwards.
            QVERIFY(!button->useCheck());
            QVERIFY(button->text().isEmpty());
            QCOMPARE(label->minimumSize(), QSize(0, 23));
            QCOMPARE(label->font().pointSize(), 10);
            QCOMPARE(label->font().weight(), 75);
            QCOMPARE(label->alignment(), Qt::AlignCenter);
            QCOMPARE(label->text(), texts[i]);

            auto* grid = form->findChild<QGridLayout*>(QString::fromLatin1(grids[i]));
            QVERIFY(grid);
            QCOMPARE(grid->spacing(), 0);
            // Each grid stacks the button in row 0, a fixed 9-pixel spacer in row 1 and the label
            // in row 2.
            QCOMPARE(grid->itemAtPosition(0, 0)->widget(), button);
            QSpacerItem* spacer = grid->itemAtPosition(1, 0)->spacerItem();
            QVERIFY(spacer);
            QCOMPARE(spacer->sizeHint(), QSize(20, 9));
            QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
            QCOMPARE(grid->itemAtPosition(2, 0)->widget(), label);
        }
        QVERIFY(!workflow.workflowButton(0)->icon().isNull()); // the plug-in's own icon
        // Indices outside 0 and 1 give null for both buttons and labels.
        QVERIFY(!workflow.workflowButton(2));
        QVERIFY(!workflow.workflowButton(-1));
        QVERIFY(!workflow.workflowButtonLabel(2));
        delete form;
    }

    void initButtonAndLabelLists()
    {
        ColorPickerWorkflow workflow;
        QList<WorkflowButtonBase*> buttons;
        QList<QLabel*> labels;
        // Returns 101 from a first step of 100 but appends only one button and label, the colour
        // picker's; the image inspector is not handed to the host.
        QCOMPARE(workflow.initButtonAndLabelLists(100, buttons, labels), 101);
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(buttons.at(0)->objectName(), QStringLiteral("btnColorPickerView"));
        QCOMPARE(labels.at(0)->objectName(), QStringLiteral("lblColorPickerView"));
        QCOMPARE(workflow.currentStep(), 100);
        QCOMPARE(int(workflow.getFirstWorkflowStepID()), 100);
    }

    void flowButtons()
    {
        auto workflow = setUpWorkflow(100);
        QObject receiver;
        // A plain QObject with no slots, and null as the second argument, is enough to wire the
        // buttons.
        workflow->initWorkflowButtons(&receiver, nullptr);
        WorkflowButtonBase* button = workflow->workflowButton(0);
        QVERIFY(button->useCheck());
        QCOMPARE(button->stepId(), 100);
        // Only the first button gets a step; the second keeps 0.
        QCOMPARE(workflow->workflowButton(1)->stepId(), 0); // the hidden step is not offered

        // A click must emit sgFlowButtonClicked once, with the workflow's form and the clicked
        // button.
        QSignalSpy spy(workflow.get(), &ColorPickerWorkflow::sgFlowButtonClicked);
        button->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QWidget*>(), workflow->workflowWidget());
        QCOMPARE(spy.at(0).at(1).value<WorkflowButtonBase*>(), button);
    }

    // Steps 100 and 101 each have a title, a help key and a page class; 99 and 102 fall outside
    // and expect empty strings and no page.
    void stepsAndTitles_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("pageClass");
        QTest::newRow("100 colour picker") << 100 << "Color Picker" << "ColorPickerGeneral" << "ColorPickerViewerPage";
        QTest::newRow("101 image inspector") << 101 << "Image Inspector" << "ImageInspector" << "ImageInspectorPage";
        QTest::newRow("102 none") << 102 << "" << "" << "";
        QTest::newRow("99 none") << 99 << "" << "" << "";
    }

    void stepsAndTitles()
    {
        QFETCH(int, step);
        QFETCH(QString, title);
        QFETCH(QString, help);
        QFETCH(QString, pageClass);

        auto workflow = setUpWorkflow(100);
        StepView view;
        // Set beforehand so the test sees the title overwritten, even with an empty string for
        // steps that have no page.
        view.title.setText(QStringLiteral("previous"));
        view.show(*workflow, step);
        QCOMPARE(view.title.text(), title);
        // The current step is taken even for 99 and 102, which have no page.
        QCOMPARE(workflow->currentStep(), step);
        QCOMPARE(workflow->getHelpForStep(static_cast<eWorkflowStep>(step)), help);
        QWidget* page = view.area.widget();
        if (pageClass.isEmpty()) {
            QVERIFY(!page);
            return;
        }
        QVERIFY(page);
        QCOMPARE(QString::fromLatin1(page->metaObject()->className()), pageClass);
        QVERIFY(page->isVisibleTo(&view.area));

        // The same page comes back: the workflow keeps it.
        view.show(*workflow, step);
        QCOMPARE(view.area.widget(), page);
    }

    void imageInspectorPage()
    {
        ImageInspectorPage page;
        QCOMPARE(page.objectName(), QStringLiteral("ImageInspectorPage"));
        QCOMPARE(page.size(), QSize(400, 300));
        QCOMPARE(page.windowTitle(), QStringLiteral("Form"));
        QCOMPARE(page.stepTitle(), QStringLiteral("Image Inspector"));
        QCOMPARE(page.stepHelp(), QStringLiteral("ImageInspector"));
        // The page has no child widgets at all.
        QVERIFY(page.findChildren<QWidget*>().isEmpty());
    }

    void pageKeptWhenHostDeletesIt()
    {
        auto workflow = setUpWorkflow(100);
        auto area = std::make_unique<QScrollArea>();
        QLabel title;
        // The area is not a StepView here, so deleting it also deletes the page it holds.
        workflow->setViewForStep(static_cast<eWorkflowStep>(101), &title, area.get());
        QPointer<QWidget> first = area->widget();
        area.reset(); // the host's window went, and the page with it
        // The QPointer shows the page really was deleted with the area.
        QVERIFY(first.isNull());
        StepView view;
        // The workflow must notice the loss and give a new page, with the title set again.
        view.show(*workflow, 101);
        QVERIFY(view.area.widget());
        QCOMPARE(view.title.text(), QStringLiteral("Image Inspector"));
    }

    // Before initButtonAndLabelLists only the tracker key has an effect; the display profile stays
    // unchanged and the book request is not counted later.
    void attributesBeforeAnyStep()
    {
        ColorPickerWorkflow workflow;
        RecordingTracker tracker;
        const QString before = defaultDisplayProfile();
        QString profile = QStringLiteral("/nowhere/display-before.icc");
        workflow.setWorkflowAttribute(QStringLiteral("AnalyticsTracker"), &tracker);
        workflow.setWorkflowAttribute(QStringLiteral("defaultdisplayprofile"), &profile);
        workflow.setWorkflowAttribute(QStringLiteral("loadpigmentabooks"), nullptr);
        QCOMPARE(workflow.workflowEvents()->tracker(), &tracker);
        QCOMPARE(defaultDisplayProfile(), before); // no step yet: only the tracker is taken

        // The tracker given early reaches the colour picker page's events.
        QList<WorkflowButtonBase*> buttons;
        QList<QLabel*> labels;
        workflow.initButtonAndLabelLists(100, buttons, labels);
        StepView view;
        view.show(workflow, 100);
        auto* page = qobject_cast<ColorPickerViewerPage*>(view.area.widget());
        QVERIFY(page);
        // The book request made before the page existed is not replayed when it is created.
        QCOMPARE(page->colorBookRequests(), 0);
        QCOMPARE(page->workflowEvents(), workflow.workflowEvents());
        page->workflowEvents()->sendEvent("ExportToASEButtonClick");
        QCOMPARE(tracker.events.size(), size_t(1));
        // Category from the workflow's events, the action as given, and an empty label.
        QCOMPARE(tracker.events.at(0), std::make_tuple(std::string("ColorPickerEvents"), std::string("ExportToASEButtonClick"), std::string()));
    }

    void attributesWhileColourPickerStepIsCurrent()
    {
        auto workflow = setUpWorkflow(100);
        StepView view;
        // With step 100 current, the colour picker page exists and the attributes below reach it.
        view.show(*workflow, 100);
        auto* page = qobject_cast<ColorPickerViewerPage*>(view.area.widget());
        QVERIFY(page);

        QString profile = QStringLiteral("/somewhere/display.icc");
        workflow->setWorkflowAttribute(QStringLiteral("defaultdisplayprofile"), &profile);
        QCOMPARE(defaultDisplayProfile(), profile);
        workflow->setWorkflowAttribute(QStringLiteral("defaultdisplayprofile"), nullptr);
        // A null value leaves the profile set just before.
        QCOMPARE(defaultDisplayProfile(), profile); // null is ignored
        workflow->setWorkflowAttribute(QStringLiteral("DefaultDisplayProfile"), &profile); // keys are exact
        workflow->setWorkflowAttribute(QStringLiteral("colorpicker"), nullptr);
        workflow->setWorkflowAttribute(QStringLiteral("loadpigmentabooks"), nullptr);
        // Exactly one request, from the loadpigmentabooks call.
        QCOMPARE(page->colorBookRequests(), 1);

        RecordingTracker tracker;
        workflow->setWorkflowAttribute(QStringLiteral("AnalyticsTracker"), &tracker);
        // Setting the tracker while the page is current must still set it on the workflow's
        // events, as the page shares them.
        QCOMPARE(workflow->workflowEvents()->tracker(), &tracker); // through the page to the record
    }

    void attributesWhileOtherStepsAreCurrent_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("image inspector") << 101;
        QTest::newRow("not a step") << 102;
    }

    void attributesWhileOtherStepsAreCurrent()
    {
        QFETCH(int, step);
        auto workflow = setUpWorkflow(100);
        StepView view;
        // Showing step 100 first makes the colour picker page exist; StepView then takes it out,
        // and the workflow keeps it, so colorPage stays valid.
        view.show(*workflow, 100);
        auto* colorPage = qobject_cast<ColorPickerViewerPage*>(view.area.widget());
        view.show(*workflow, step);

        const QString before = defaultDisplayProfile();
        // Different from the current value, so a change would show.
        QString profile = before + QStringLiteral("-other.icc");
        RecordingTracker tracker;
        workflow->setWorkflowAttribute(QStringLiteral("defaultdisplayprofile"), &profile);
        workflow->setWorkflowAttribute(QStringLiteral("loadpigmentabooks"), nullptr);
        workflow->setWorkflowAttribute(QStringLiteral("AnalyticsTracker"), &tracker);
        QCOMPARE(defaultDisplayProfile(), before);
        QCOMPARE(colorPage->colorBookRequests(), 0);
        // With another step current, not even the tracker is taken.
        QVERIFY(!workflow->workflowEvents()->tracker());
    }

    void selectorButton()
    {
        ColorPickerWorkflow workflow;
        workflow.setWorkflowTypeID(7);
        QWidget container;
        auto* layout = new QVBoxLayout(&container);
        DemoWorkflowButton first(&container);
        DemoWorkflowButton second(&container);
        workflow.initWorkflowSelectorButton(&first, &container);
        // A second call with another button leaves both that button and the layout untouched.
        workflow.initWorkflowSelectorButton(&second, &container); // changes nothing

        QCOMPARE(layout->count(), 1);
        QCOMPARE(layout->itemAt(0)->widget(), &first);
        QCOMPARE(first.objectName(), QStringLiteral("btnColorPickerViewer"));
        QCOMPARE(first.minimumSize(), QSize(0, 21));
        QCOMPARE(first.maximumSize(), QSize(16777215, 21));
        // The style sheet holds the string exactly as given.
        QCOMPARE(first.styleSheet(), QStringLiteral("advanced_mode_button"));
        QVERIFY(first.isFlat());
        QCOMPARE(first.caption(), QStringLiteral("Color Picker (Beta)"));
        QVERIFY(second.objectName().isEmpty());
        QVERIFY(second.caption().isEmpty());

        // The string-based signature uses the signal name as spelled.
        QSignalSpy spy(&workflow, SIGNAL(sgSelectorButtonCLicked(std::string,eWorkflowType)));
        QVERIFY(spy.isValid());
        QObject receiver;
        // A slot the receiver does not have makes the connect call return false.
        QVERIFY(!workflow.connectSelectorButtonClick(&receiver, SLOT(noSuchSlot())));
        second.click();
        // The second button was never wired, so its click emits nothing.
        QCOMPARE(spy.count(), 0);
        first.click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<std::string>(), std::string("Color Picker Workflow"));
        // The workflow's name and the type ID set at the start.
        QCOMPARE(spy.at(0).at(1).value<eWorkflowType>(), static_cast<eWorkflowType>(7));
    }

    void buttonBar()
    {
        auto workflow = setUpWorkflow(100);
        QLabel title;
        QLabel icon;
        WorkflowButtonBase* first = nullptr;
        // Fills the title text and points first at button 0; the icon label is passed but not
        // checked.
        workflow->setWorkflowButtonBar(&title, &icon, &first);
        QCOMPARE(title.text(), QStringLiteral("Color Picker Workflow"));
        QCOMPARE(first, workflow->workflowButton(0));
        // All-null arguments must be accepted without effect.
        workflow->setWorkflowButtonBar(nullptr, nullptr, nullptr); // nothing to fill, nothing done
    }

    void destructionLeavesHostWidgetsAlone()
    {
        auto workflow = setUpWorkflow(100);
        QWidget bar;
        auto* barLayout = new QHBoxLayout(&bar);
        // Adding the button to the bar's layout reparents it to the bar.
        barLayout->addWidget(workflow->workflowButton(0));
        QScrollArea area;
        QLabel title;
        workflow->setViewForStep(static_cast<eWorkflowStep>(100), &title, &area);
        QPointer<QWidget> page = area.widget();
        QPointer<QWidget> button = workflow->workflowButton(0);
        // Destroying the workflow must not delete widgets that now belong to host widgets.
        workflow.reset();
        QVERIFY(page); // the area owns the page now
        QVERIFY(button); // and the bar the button
        QCOMPARE(area.widget(), page.data());
    }
};

// Needs a full application, since the workflow builds and clicks real widgets.
QTEST_MAIN(TestColorPickerWorkflow)
#include "tst_colorpickerworkflow.moc"
