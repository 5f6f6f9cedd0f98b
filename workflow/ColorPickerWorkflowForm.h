#pragma once
// The widget that carries the workflow's flow buttons and their labels: the colour picker
// button, and the image inspector button, which is built but kept hidden.

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "WorkflowButtonBase.h"

class QGridLayout;
class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;

class ColorPickerWorkflowForm : public QWidget
{
    Q_OBJECT
public:
    explicit ColorPickerWorkflowForm(QWidget* parent = nullptr);
    ~ColorPickerWorkflowForm() override;

    // Index 0 is the colour picker button, 1 the image inspector button; null for others.
    WorkflowButtonBase* flowButton(int index) const;
    QLabel* flowButtonLabel(int index) const;

private:
    void setupUi();
    void retranslateUi();
    // Fills `grid` with a flow button (row 0), a spacer (row 1) and a label (row 2).
    void buildStep(int index, QWidget* owner, QGridLayout* grid, QSpacerItem*& spacer, const QString& buttonName,
                   const QString& labelName, const QString& iconPath);

    QHBoxLayout* horizontalLayout_7 = nullptr;
    QSpacerItem* leadingSpacer = nullptr;
    QGridLayout* colorPickerWorkflowGrid = nullptr;
    QSpacerItem* colorPickerButtonSpacer = nullptr;
    QWidget* imageInspectionWidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QGridLayout* imageInsepectorGrid = nullptr;
    QSpacerItem* imageInspectorButtonSpacer = nullptr;
    QSpacerItem* trailingSpacer = nullptr;

    // The buttons and labels by flow index: 0 "btnColorPickerView"/"lblColorPickerView",
    // 1 "btnImageInspectorView"/"lblImageInspectorView". The host moves them into its own bar
    // and may delete them there, so they are watched rather than trusted.
    QPointer<WorkflowButtonBase> m_flowButtons[2];
    QPointer<QLabel> m_flowLabels[2];
};
