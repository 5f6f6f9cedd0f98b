<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ColorPickerPlaceholderPage</name>
    <message>
        <source>Color Picker</source>
        <translation>Farbwähler</translation>
    </message>
    <message>
        <source>The color picker page is not part of this build yet.</source>
        <translation>Die Farbwähler-Seite ist in diesem Build noch nicht enthalten.</translation>
    </message>
</context>
<context>
    <name>ColorPickerWorkflow</name>
    <message>
        <source>Color Picker Workflow</source>
        <translation>Farbwähler-Workflow</translation>
    </message>
    <message>
        <source>Color Picker (Beta)</source>
        <translation>Farbwähler (Beta)</translation>
    </message>
</context>
<context>
    <name>ColorPickerWorkflowForm</name>
    <message>
        <source>Color Picker</source>
        <translation>Farbwähler</translation>
    </message>
    <message>
        <source>Image Inspector</source>
        <translation>Bildinspektor</translation>
    </message>
</context>
<context>
    <name>ImageInspectorPage</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Image Inspector</source>
        <translation>Bildinspektor</translation>
    </message>
</context>
<context>
    <name>CombinedColorsWidget</name>
    <message>
        <source>CIE Color</source>
        <translation>CIE-Farbe</translation>
    </message>
    <message>
        <source>Device Color</source>
        <translation>Gerätefarbe</translation>
    </message>
    <message>
        <source>Edited Device Color</source>
        <translation>Bearbeitete Gerätefarbe</translation>
    </message>
</context>
<context>
    <name>TitleWidget</name>
    <message>
        <source>%1 connected. Ready to measure.</source>
        <translation>%1 verbunden. Bereit zum Messen.</translation>
    </message>
    <message>
        <source>Please connect your %1</source>
        <translation>Bitte schließen Sie Ihr %1 an</translation>
    </message>
    <message>
        <source>%1 connected. Calibration needed.</source>
        <translation>%1 verbunden. Kalibrierung erforderlich.</translation>
    </message>
</context>
<context>
    <name>DeviceController</name>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
</context>
<context>
    <name>Vireo3DeviceController</name>
    <message>
        <source>Precision Calibration</source>
        <translation>Präzisionskalibrierung</translation>
    </message>
    <message>
        <source>A precision calibration is necessary.
 This process can take several minutes.</source>
        <translation>Eine Präzisionskalibrierung ist erforderlich.
 Dieser Vorgang kann einige Minuten dauern.</translation>
    </message>
</context>
</TS>
