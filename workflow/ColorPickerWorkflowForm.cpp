/*
 * Builds the workflow's flow-button panel in code: a horizontal layout holding a fixed leading
 * spacer, a grid for the colour picker step, a hidden widget with a grid for the image inspector
 * step, and an expanding trailing spacer. The constructor registers the compiled-in images, then
 * runs setupUi. setupUi calls buildStep for indices 0 and 1 before retranslateUi, because
 * retranslateUi reads the button and label slots that buildStep fills. flowButton and
 * flowButtonLabel read the same QPointer slots, so they return null for any index but 0 or 1, or
 * for a widget deleted since.
 */
#include "ColorPickerWorkflowForm.h"

#include "WorkflowButtonBase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QVariant>

// The plug-in's images are compiled into the static library; registering them has to name the
// resource file from outside any namespace.
static void initWorkflowResources()
{
    Q_INIT_RESOURCE(workflow);
}

ColorPickerWorkflowForm::ColorPickerWorkflowForm(QWidget* parent)
    : QWidget(parent)
{
    // The function-local static runs initWorkflowResources when the first form is constructed and
    // never again, however many forms are created.
    static const bool resourcesReady = (initWorkflowResources(), true);
    Q_UNUSED(resourcesReady)
    setupUi();
    // The image inspector step is fully built, with its button and label in slot 1, but only this
    // wrapper widget is hidden.
    imageInspectionWidget->hide();
}

ColorPickerWorkflowForm::~ColorPickerWorkflowForm() = default;

void ColorPickerWorkflowForm::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ColorPickerWorkflowForm"));
    resize(1399, 124);
    setMinimumSize(QSize(885, 124));
    setStyleSheet(QString());

    horizontalLayout_7 = new QHBoxLayout(this);
    horizontalLayout_7->setSpacing(0);
    horizontalLayout_7->setObjectName(QStringLiteral("horizontalLayout_7"));
    horizontalLayout_7->setContentsMargins(7, 0, 0, 0);

    leadingSpacer = new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    horizontalLayout_7->addItem(leadingSpacer);

    colorPickerWorkflowGrid = new QGridLayout();
    colorPickerWorkflowGrid->setSpacing(0);
    colorPickerWorkflowGrid->setObjectName(QStringLiteral("colorPickerWorkflowGrid"));
    // Index 0 fills m_flowButtons[0] and m_flowLabels[0], which retranslateUi and flowButton(0)
    // rely on; the new spacer is written back into colorPickerButtonSpacer through the reference.
    buildStep(0, this, colorPickerWorkflowGrid, colorPickerButtonSpacer, QStringLiteral("btnColorPickerView"),
              QStringLiteral("lblColorPickerView"), QStringLiteral(":/resources/ColorPicker.png"));
    horizontalLayout_7->addLayout(colorPickerWorkflowGrid);

    imageInspectionWidget = new QWidget(this);
    imageInspectionWidget->setObjectName(QStringLiteral("imageInspectionWidget"));
    verticalLayout = new QVBoxLayout(imageInspectionWidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    imageInsepectorGrid = new QGridLayout();
    imageInsepectorGrid->setSpacing(0);
    imageInsepectorGrid->setObjectName(QStringLiteral("imageInsepectorGrid"));
    // The inspector's button and label are parented to imageInspectionWidget, so hiding that
    // widget in the constructor hides them too.
    buildStep(1, imageInspectionWidget, imageInsepectorGrid, imageInspectorButtonSpacer,
              QStringLiteral("btnImageInspectorView"), QStringLiteral("lblImageInspectorView"),
              QStringLiteral(":/ShoeSole.png"));
    verticalLayout->addLayout(imageInsepectorGrid);
    horizontalLayout_7->addWidget(imageInspectionWidget);

    trailingSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_7->addItem(trailingSpacer);

    retranslateUi();
    // connectSlotsByName wires any on_<objectName>_<signal> slots by the object names set above,
    // so renaming those objects would drop such connections.
    QMetaObject::connectSlotsByName(this);
}

void ColorPickerWorkflowForm::buildStep(int index, QWidget* owner, QGridLayout* grid, QSpacerItem*& spacer,
                                        const QString& buttonName, const QString& labelName, const QString& iconPath)
{
    // The owner widget deletes the button; the QPointer slot only watches it and reads null once
    // it is gone.
    auto* button = new WorkflowButtonBase(owner);
    m_flowButtons[index] = button;
    button->setObjectName(buttonName);
    button->setMinimumSize(QSize(90, 90));
    button->setMaximumSize(QSize(90, 90));
    button->setFocusPolicy(Qt::NoFocus);
    QIcon icon;
    icon.addFile(iconPath, QSize(), QIcon::Normal, QIcon::Off);
    button->setIcon(icon);
    button->setIconSize(QSize(75, 75));
    button->setCheckable(true);
    // useCheck is a Q_PROPERTY, so this goes through setUseCheck; false equals its default, so the
    // check animation is not restarted.
    button->setProperty("useCheck", QVariant(false));
    grid->addWidget(button, 0, 0, 1, 1);

    spacer = new QSpacerItem(20, 9, QSizePolicy::Minimum, QSizePolicy::Fixed);
    grid->addItem(spacer, 1, 0, 1, 1);

    auto* label = new QLabel(owner);
    m_flowLabels[index] = label;
    label->setObjectName(labelName);
    label->setMinimumSize(QSize(0, 23));
    QFont font;
    font.setPointSize(10);
    font.setBold(true);
    font.setWeight(75);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    grid->addWidget(label, 2, 0, 1, 1);
}

void ColorPickerWorkflowForm::retranslateUi()
{
    setWindowTitle(QString());
    // The buttons show only their icons, so their text is cleared, while the labels underneath
    // carry the translated step names.
    m_flowButtons[0]->setText(QString());
    m_flowLabels[0]->setText(tr("Color Picker"));
    m_flowButtons[1]->setText(QString());
    m_flowLabels[1]->setText(tr("Image Inspector"));
}

WorkflowButtonBase* ColorPickerWorkflowForm::flowButton(int index) const
{
    // Only 0 and 1 are valid slots; data() also yields null once the watched widget has been
    // deleted.
    return index == 0 || index == 1 ? m_flowButtons[index].data() : nullptr;
}

QLabel* ColorPickerWorkflowForm::flowButtonLabel(int index) const
{
    return index == 0 || index == 1 ? m_flowLabels[index].data() : nullptr;
}
