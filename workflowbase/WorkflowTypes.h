#pragma once
// Numbers shared between the host and its workflow plug-ins: step ids, workflow types, the
// colour spaces of test charts and the names of the workflows the host knows.

#include <QMetaType>

#include <string>

// The host numbers the steps of all its workflows in one space; each workflow gets its first id
// from the host. 0 means "no step".
enum eWorkflowStep : int {
    WorkflowStepNone = 0,
    WorkflowStepFirstPlugin = 100, // the first id the host hands to a plug-in workflow
};

enum eWorkflowType : int {
    WorkflowTypeNone = 0,
    WorkflowTypeGamut = 1,
    WorkflowTypeColorPicker = 2,
};

enum TestChartColorSpace : int {
    TestChartColorSpaceRGB = 0,
    TestChartColorSpaceCMYK = 1,
    TestChartColorSpaceLab = 2,
};

// The workflows the host knows, in its order. A plug-in's library file is named after its entry.
inline constexpr const char* kKnownWorkflowNames[] = {"GamutWorkflow", "ColorPickerWorkflow"};

// Name of the factory every workflow plug-in exports with C linkage.
inline constexpr char kWorkflowFactoryName[] = "getWorkflowObject";

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(eWorkflowType)
