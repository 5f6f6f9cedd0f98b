/*
 * Keeps each key of the device library once, as an X(name, text) pair in the KV_DEVICE_KEYS list,
 * and expands that list into extern KVStringRef declarations with C linkage. The header names
 * KVStringRef but includes nothing itself, so it compiles only after that type is declared;
 * KelvraDevice.h includes it at its end, after its typedefs. Names are unique but texts are not:
 * "Ambient", "M3", "ChartNumberOfRows" and others belong to more than one key. KVEqual compares
 * strings by text, and dictionary lookups match keys by text, so two keys that share a text
 * compare equal and find the same entry.
 */
#pragma once
/*
 * The device library's key strings: instrument identifiers, command names and arguments, modes,
 * illumination conditions, attributes and their values. Each is a string object owned by the library
 * (retaining and releasing it is allowed and changes nothing). Texts are fixed; the command keys hold
 * the very texts that commands are sent with ("Calibrate", "Measure", "SetMode", ...).
 */

#ifdef __cplusplus
extern "C" {
#endif

/* X(name, text) for every key. */
#define KV_DEVICE_KEYS(X) \
    /* Instrument identifiers (device names) */ \
    X(kKVDeviceIdentifierVireo3, "Vireo3") \
    X(kKVDeviceIdentifierVireo, "Vireo") \
    X(kKVDeviceIdentifierPocketa, "Pocketa") \
    X(kKVDeviceIdentifierTabula, "Tabula") \
    X(kKVDeviceIdentifierTabula3, "Tabula3") \
    X(kKVDeviceIdentifierStrator, "Strator") \
    /* Command names */ \
    X(kKVDeviceCommandCalibrate, "Calibrate") \
    X(kKVDeviceCommandBeginCalibrate, "BeginCalibrate") \
    X(kKVDeviceVireoCommandCalibrateBlack, "CalibrateBlack") \
    X(kKVDeviceCommandMeasure, "Measure") \
    X(kKVDeviceCommandBeginMeasure, "BeginMeasure") \
    X(kKVDeviceCommandCancelMeasure, "CancelMeasure") \
    X(kKVDeviceCommandSetMode, "SetMode") \
    X(kKVDeviceCommandSetAttribute, "SetAttribute") \
    X(kKVDeviceCommandSetAttributes, "SetAttributes") \
    X(kKVDeviceCommandClearCalibration, "ClearCalibration") \
    X(kKVDeviceCommandEnable, "Enable") \
    X(kKVDeviceCommandDisable, "Disable") \
    X(kKVDeviceCommandLampRestore, "LampRestore") \
    X(kKVDeviceStratorCommandPrescan, "Prescan") \
    X(kKVDeviceTabulaCommandSetDevicePosition, "SetDevicePosition") \
    /* Command argument keys and values */ \
    X(kKVDeviceCommandArgSource, "source") \
    X(kKVDeviceCommandArgHardware, "hardware") \
    X(kKVDeviceCommandArgSoftware, "software") \
    X(kKVDeviceCommandArgMode, "Mode") \
    X(kKVDeviceCommandArgKey, "key") \
    X(kKVDeviceCommandArgValue, "value") \
    /* Measuring modes */ \
    X(kKVDeviceModeSpotReflectance, "SpotReflectance") \
    X(kKVDeviceModeSpotReflectanceDual, "SpotReflectanceDual") \
    X(kKVDeviceModeSpotM3Reflectance, "SpotM3Reflectance") \
    X(kKVDeviceModeSpotEmission, "SpotEmission") \
    X(kKVDeviceModeSpotAmbientLight, "SpotAmbientLight") \
    X(kKVDeviceModeScanningReflectance, "ScanningReflectance") \
    X(kKVDeviceModeScanningReflectanceDual, "ScanningReflectanceDual") \
    /* Illumination conditions (ISO 13655) */ \
    X(kKVDeviceIlluminationM0, "M0") \
    X(kKVDeviceIlluminationM1, "M1") \
    X(kKVDeviceIlluminationM2, "M2") \
    X(kKVDeviceIlluminationM3, "M3") \
    /* Boolean attribute values */ \
    X(kKVDeviceTrue, "true") \
    X(kKVDeviceFalse, "false") \
    /* Device attributes */ \
    X(kKVDeviceAttributeCalibratesOnButtonPress, "CalibratesOnButtonPress") \
    X(kKVDeviceAttributeIllumination, "Illumination") \
    X(kKVDeviceAttributeIlluminationMode, "IlluminationMode") \
    X(kKVDeviceAttributeLowResolutionScan, "LowResolutionScan") \
    X(kKVDeviceHardwareRevision, "HardwareRevision") \
    X(kKVDeviceLastLaunchErrorCode, "LastLaunchErrorCode") \
    X(kKVDeviceAttributeFeatures, "Features") \
    X(kKVDeviceAttributeSensorPosition, "SensorPosition") \
    X(kKVDeviceAttributeIsBlackCalibrated, "IsBlackCalibrated") \
    X(kKVDeviceAttributeCalibrationMatrixToken, "CalibrationMatrixToken") \
    X(kKVDeviceAttributeAutoCalibratesOnButtonPress, "AutoCalibratesOnButtonPress") \
    X(kKVDeviceAttributeReset, "Reset") \
    X(kKVDeviceAttributeProductName, "ProductName") \
    /* Sensor positions (values of kKVDeviceAttributeSensorPosition) */ \
    X(kKVDeviceSensorPositionWhiteTile, "WhiteTile") \
    X(kKVDeviceSensorPositionSubstrate, "Substrate") \
    X(kKVDeviceSensorPositionProjector, "Projector") \
    X(kKVDeviceSensorPositionAmbient, "Ambient") \
    /* Vireo attributes and their values */ \
    X(kKVDeviceVireoAttributeHeadSensorKey, "HeadSensor") \
    X(kKVDeviceVireoAttributeIndicatorLed, "IndicatorLed") \
    X(kKVDeviceVireoAttributeOnMeasurementSuccessNoLedIndication, "OnMeasurementSuccessNoLedIndication") \
    X(kKVDeviceVireoAttributeRecognition, "Recognition") \
    X(kKVDeviceVireoAttributeScanningDirection, "ScanningDirection") \
    X(kKVDeviceVireoDeviceTypeKey, "DeviceType") \
    X(kKVDeviceVireoDeviceTypeVireo3SA, "Vireo3SA") \
    X(kKVDeviceVireoDeviceTypeVireo3Plus, "Vireo3Plus") \
    X(kKVDeviceVireoDeviceTypeSpotread, "Spotread") \
    X(kKVDeviceVireoHeadStandard, "Standard") \
    X(kKVDeviceVireoHeadM3, "M3") \
    X(kKVDeviceVireoDeviceAmientHead, "Ambient") \
    X(kKVDeviceVireoRecognitionBasic, "Basic") \
    X(kKVDeviceVireoRecognitionAdvanced, "Advanced") \
    X(kKVDeviceVireoFeatureHasUVCutFilter, "HasUVCutFilter") \
    X(kKVDeviceVireoFeatureHasZebraRulerSensor, "HasZebraRulerSensor") \
    X(kKVDeviceVireoFeatureHasIndicatorLed, "HasIndicatorLed") \
    X(kKVDeviceVireoFeatureHasAmbientLight, "HasAmbientLight") \
    X(kKVDeviceVireoFeatureHasLowResolution, "HasLowResolution") \
    X(kKVDeviceVireoFeatureHasUVLed, "HasUVLed") \
    X(kKVDeviceVireoFeatureHasWavelengthLed, "HasWavelengthLed") \
    X(kKVDeviceVireoIndicatorLedMeasureSucceeded, "MeasureSucceeded") \
    X(kKVDeviceVireoIndicatorLedMeasureFailed, "MeasureFailed") \
    X(kKVDeviceVireoIndicatorLedMeasureWrongRow, "MeasureWrongRow") \
    X(kKVDeviceVireoIndicatorLedWaitForScanLeft, "WaitForScanLeft") \
    X(kKVDeviceVireoIndicatorLedWaitForScanRight, "WaitForScanRight") \
    X(kKVDeviceVireoIndicatorLedWaitForScan, "WaitForScan") \
    X(kKVDeviceVireoIndicatorLedOff, "Off") \
    /* Tabula attributes and command arguments */ \
    X(kKVDeviceTabulaAttributeEnableElectrostaticFoil, "EnableElectrostaticFoil") \
    X(kKVDeviceTabulaAttributeEnableElectrostaticFoilButton, "EnableElectrostaticFoilButton") \
    X(kKVDeviceTabulaCmdArgChartTopLeftX, "ChartTopLeftX") \
    X(kKVDeviceTabulaCmdArgChartTopLeftY, "ChartTopLeftY") \
    X(kKVDeviceTabulaCmdArgChartBotLeftX, "ChartBotLeftX") \
    X(kKVDeviceTabulaCmdArgChartBotLeftY, "ChartBotLeftY") \
    X(kKVDeviceTabulaCmdArgChartBotRightX, "ChartBotRightX") \
    X(kKVDeviceTabulaCmdArgChartBotRightY, "ChartBotRightY") \
    X(kKVDeviceTabulaCmdArgChartNumberOfRows, "ChartNumberOfRows") \
    X(kKVDeviceTabulaCmdArgChartNumberOfColumns, "ChartNumberOfColumns") \
    X(kKVDeviceTabulaCmdArgChartNumberOfColumnsInLastRow, "ChartNumberOfColumnsInLastRow") \
    X(kKVDeviceTabulaCmdArgChartRowToScan, "ChartRowToScan") \
    X(kKVDeviceTabulaCmdArgChartNumberOfMeasurementsPerSpot, "ChartNumberOfMeasurementsPerSpot") \
    /* Strator attributes */ \
    X(kKVDeviceStratorAttributeIsChartInDevice, "IsChartInDevice") \
    X(kKVDeviceStratorAttributeChartType, "ChartType") \
    X(kKVDeviceStratorChartTypeBarcodeChartInfo, "BarcodeChartInfo") \
    X(kKVDeviceStratorAttributeChartNumberOfRows, "ChartNumberOfRows") \
    X(kKVDeviceStratorAttributeChartNumberOfColumns, "ChartNumberOfColumns") \
    X(kKVDeviceStratorAttributeChartWidth, "ChartWidth") \
    X(kKVDeviceStratorAttributeChartLargeBarWidth, "ChartLargeBarWidth") \
    X(kKVDeviceStratorAttributeChartLargeBarHeight, "ChartLargeBarHeight") \
    X(kKVDeviceStratorAttributeChartDistanceToLargeBar, "ChartDistanceToLargeBar") \
    X(kKVDeviceStratorAttributeChartDistanceToFirstLineY, "ChartDistanceToFirstLineY") \
    X(kKVDeviceStratorAttributeChartMarkerDistance, "ChartMarkerDistance") \
    X(kKVDeviceStratorAttributeChartPatchWidth, "ChartPatchWidth") \
    X(kKVDeviceStratorAttributeChartPatchHeight, "ChartPatchHeight") \
    X(kKVDeviceStratorAttributeChartDistanceToFirstField, "ChartDistanceToFirstField") \
    /* Measurement mode texts */ \
    X(kKVDeviceMeasurementModeReflective, "Reflective") \
    X(kKVDeviceMeasurementModeOBC, "OBC") \
    X(kKVDeviceMeasurementModeEmissive, "Emissive") \
    X(kKVDeviceMeasurementModeAmbient, "Ambient") \
    /* Colour-space names of measurement colours; yxY values come as y, x, Y */ \
    X(kKVDeviceColorSpaceSpectral, "Spectral") \
    X(kKVDeviceColorSpaceXYZ, "XYZ") \
    X(kKVDeviceColorSpaceLab, "Lab") \
    X(kKVDeviceColorSpaceYxy, "yxY") \
    X(kKVDeviceColorSpaceLux, "LUX") \
    /* Measurement colour attributes (besides kKVDeviceAttributeIllumination) */ \
    X(kKVDeviceColorAttributeIlluminant, "Illuminant") \
    X(kKVDeviceColorAttributeObserver, "Observer")

/* Uses only the name of each entry and drops its text, so this expansion yields declarations and
   no definitions. For example, X(kKVDeviceModeSpotEmission, "SpotEmission") becomes `extern const
   KVStringRef kKVDeviceModeSpotEmission;`. Expanding KV_DEVICE_KEYS with a different X, one that
   also takes the text, is how the texts themselves can be reached from the same single list. */
#define KV_DEVICE_DECLARE_KEY(name, text) extern const KVStringRef name;
/* Declares every listed key in one step, so a key added to KV_DEVICE_KEYS is declared here with no
   further change. Each name must be a valid C identifier and must occur only once in the list.
   Each text is a string literal, and repeating a text is allowed. The helper macro is undefined
   right after this expansion, so its name is not left defined in any file that includes this
   header. */
KV_DEVICE_KEYS(KV_DEVICE_DECLARE_KEY)
#undef KV_DEVICE_DECLARE_KEY

#ifdef __cplusplus
}
#endif
