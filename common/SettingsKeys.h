/*
 * Declares every key text as an inline constexpr character array in one of two namespaces. Each
 * translation unit that includes the header shares a single definition of each array, with no
 * source file needed.
 */
#pragma once
// The settings vocabulary shared with the host application: the names of its settings keys,
// the characters it refuses in file names and the keys of its measurement file records.
// The plug-in keeps no settings of its own; it carries these names for the host and never
// reads or writes them.

namespace SettingsKeys {

// The identifiers are used only in code; what is shared is the string. Renaming an identifier
// leaves the key unchanged, but changing a string makes it a different key.
inline constexpr char kBrightnessChecked[] = "BrightnessChecked";
inline constexpr char kCalibrationPreset[] = "CalibrationPreset";
inline constexpr char kContrastChecked[] = "ContrastChecked";
// kIsBrisca and kIsPravix begin with a lower-case "is", unlike the other keys. Their texts are
// kept letter for letter.
inline constexpr char kIsBrisca[] = "isBrisca";
inline constexpr char kIsPravix[] = "isPravix";
// The seven keys from here through kLastPrintMeasurementFilter all end in "Filter".
// kMeasurementFilesFilter, further down, has the same ending but lies outside this run.
inline constexpr char kLastMeasurePrintChartMeasureFilter[] = "LastMeasurePrintChartMeasureFilter";
inline constexpr char kLastMeasureReferenceMeasureFilter[] = "LastMeasureReferenceMeasureFilter";
inline constexpr char kLastMeasureTransChartFilter[] = "LastMeasureTransChartFilter";
inline constexpr char kLastOptimizationMeasureFilter[] = "LastOptimizationMeasureFilter";
inline constexpr char kLastPrinterLinearizationFilter[] = "LastPrinterLinearizationFilter";
inline constexpr char kLastPrinterQAMeasureFilter[] = "LastPrinterQAMeasureFilter";
inline constexpr char kLastPrintMeasurementFilter[] = "LastPrintMeasurementFilter";
inline constexpr char kRGBChecked[] = "RGBChecked";
// Seven keys end in "NodeExpanded": this one, kDeviceNodeExpanded, and, further down,
// kPaperNodeExpanded, kPatchNodeExpanded, kPerceptualNodeExpanded, kTablesNodeExpanded and
// kWhitePointNodeExpanded.
inline constexpr char kAdvancedNodeExpanded[] = "AdvancedNodeExpanded";
inline constexpr char kAppSettingsNode[] = "AppSettingsNode";
inline constexpr char kDeviceNodeExpanded[] = "DeviceNodeExpanded";
inline constexpr char kFastModeOn[] = "FastModeOn";
// Eight keys come in pairs of a "Last…Selected" key and a "…Names" key: brand, client, company,
// job ID, location, paper, printer and substrate.
inline constexpr char kLastBrandSelected[] = "LastBrandSelected";
inline constexpr char kBrandNames[] = "BrandNames";
inline constexpr char kCheckUpdatesAtStartup[] = "CheckUpdatesAtStartup";
inline constexpr char kLastClientSelected[] = "LastClientSelected";
inline constexpr char kClientNames[] = "ClientNames";
inline constexpr char kLastCompanySelected[] = "LastCompanySelected";
inline constexpr char kCompanyNames[] = "CompanyNames";
inline constexpr char kDefaultDisplayDeviceName[] = "DefaultDisplayDeviceName";
inline constexpr char kEncryptSecFile[] = "EncryptSecFile";
inline constexpr char kMeasurementFilesFilter[] = "MeasurementFilesFilter";
inline constexpr char kHotFolder[] = "HotFolder";
// kLastHotFolderSelected follows the "Last…Selected" pattern, but its companion is kHotFolder
// rather than a "…Names" key.
inline constexpr char kLastHotFolderSelected[] = "LastHotFolderSelected";
inline constexpr char kIgnoreDisplayCheck[] = "IgnoreDisplayCheck";
inline constexpr char kLastIlluminantSelectionFile[] = "LastIlluminantSelectionFile";
inline constexpr char kLastJobIDSelected[] = "LastJobIDSelected";
inline constexpr char kJobIDNames[] = "JobIDNames";
// Three keys cover the loaded BA image and three cover the print preview image. In each group, one
// key ends in "TypeCustom" beside two image-name keys.
inline constexpr char kLastLoadedBAImageTypeCustom[] = "LastLoadedBAImageTypeCustom";
inline constexpr char kLastLoadedBAImage[] = "LastLoadedBAImage";
inline constexpr char kLastLoadedCustomBAImage[] = "LastLoadedCustomBAImage";
inline constexpr char kLastPrintPreviewCustomImageName[] = "LastPrintPreviewCustomImageName";
inline constexpr char kLastPrintPreviewStandardImageName[] = "LastPrintPreviewStandardImageName";
inline constexpr char kLastPrintPreviewImageTypeCustom[] = "LastPrintPreviewImageTypeCustom";
// Four pairs of measurement and test chart keys follow: linearization, OBC, profile creation and
// profile optimization. kLastUsedProfileConfiguration sits between the two profile creation keys.
inline constexpr char kLastLinearizationMeasurements[] = "LastLinearizationMeasurements";
inline constexpr char kLastLinearizationTestChart[] = "LastLinearizationTestChart";
inline constexpr char kLastLocationSelected[] = "LastLocationSelected";
inline constexpr char kLocationNames[] = "LocationNames";
// Four keys begin with "LastLuminance": a selection file, a source, a type and a value.
inline constexpr char kLastLuminanceSelectionFile[] = "LastLuminanceSelectionFile";
inline constexpr char kLastLuminanceSourceSelected[] = "LastLuminanceSourceSelected";
inline constexpr char kLastLuminanceTypeSelected[] = "LastLuminanceTypeSelected";
inline constexpr char kLastLuminanceValue[] = "LastLuminanceValue";
inline constexpr char kMeasurementRGBTolerance[] = "MeasurementRGBTolerance";
inline constexpr char kMeasurementTolerance[] = "MeasurementTolerance";
inline constexpr char kNeedToClearCalibration[] = "NeedToClearCalibration";
inline constexpr char kLastOBCMeasurements[] = "LastOBCMeasurements";
inline constexpr char kLastOBCTestChart[] = "LastOBCTestChart";
inline constexpr char kLastPaperSelected[] = "LastPaperSelected";
inline constexpr char kPaperNames[] = "PaperNames";
inline constexpr char kPaperType[] = "PaperType";
inline constexpr char kPerformCalibration[] = "PerformCalibration";
inline constexpr char kLastProfileCreationMeasurements[] = "LastProfileCreationMeasurements";
inline constexpr char kLastUsedProfileConfiguration[] = "LastUsedProfileConfiguration";
inline constexpr char kLastProfileCreationTestChart[] = "LastProfileCreationTestChart";
inline constexpr char kLastProfileOptimizationMeasurements[] = "LastProfileOptimizationMeasurements";
inline constexpr char kLastProfileOptmizationTestChart[] = "LastProfileOptmizationTestChart";
inline constexpr char kLastPresetSelected[] = "LastPresetSelected";
inline constexpr char kLastPrinterSelected[] = "LastPrinterSelected";
inline constexpr char kPrinterNames[] = "PrinterNames";
inline constexpr char kProjectorAlignmentMaxDeltaE[] = "ProjectorAlignmentMaxDeltaE";
inline constexpr char kProjectorWhitePointLightness[] = "ProjectorWhitePointLightness";
inline constexpr char kSaveToSystemFolder[] = "SaveToSystemFolder";
inline constexpr char kSaveToUserFolder[] = "SaveToUserFolder";
inline constexpr char kLastSubstrateSelected[] = "LastSubstrateSelected";
inline constexpr char kSubstrateNames[] = "SubstrateNames";
inline constexpr char kUseEasyMode[] = "UseEasyMode";
inline constexpr char kPaperNodeExpanded[] = "PaperNodeExpanded";
inline constexpr char kPatchNodeExpanded[] = "PatchNodeExpanded";
inline constexpr char kPerceptualNodeExpanded[] = "PerceptualNodeExpanded";
// The three RGB primary keys share the stem "LastRGBPrimary". Two of them add an underscore and a
// lower-case suffix, "_uv" or "_xy", which is part of the key.
inline constexpr char kLastRGBPrimary[] = "LastRGBPrimary";
inline constexpr char kLastRGBPrimary_uv[] = "LastRGBPrimary_uv";
inline constexpr char kLastRGBPrimary_xy[] = "LastRGBPrimary_xy";
inline constexpr char kTablesNodeExpanded[] = "TablesNodeExpanded";
inline constexpr char kWhitePointNodeExpanded[] = "WhitePointNodeExpanded";

// Characters not allowed in file names: < > : " / | ? * and the backslash.
inline constexpr char kInvalidFileNameCharacters[] = R"([<>:"/|?*\\])";

} // namespace SettingsKeys

namespace MeasurementRecordKeys {

// The record keys sit in their own namespace. Their texts repeat no settings key, although
// "Location" also appears inside kLastLocationSelected and kLocationNames.
inline constexpr char kCreatorApp[] = "CreatorApp";
inline constexpr char kCreatorType[] = "CreatorType";
inline constexpr char kOBCPrinter[] = "OBCPrinter";
inline constexpr char kColumn[] = "Column";
inline constexpr char kLocation[] = "Location";
inline constexpr char kPage[] = "Page";
inline constexpr char kRow[] = "Row";
// kSampleID and kSampleName share the stem "Sample" and are two separate keys.
inline constexpr char kSampleID[] = "SampleID";
inline constexpr char kSampleName[] = "SampleName";

} // namespace MeasurementRecordKeys
