<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AddLabColorDialog</name>
    <message>
        <source>Add Lab Values...</source>
        <translation>Lab-Werte hinzufügen...</translation>
    </message>
    <message>
        <source>L*</source>
        <translation>L*</translation>
    </message>
    <message>
        <source>a*</source>
        <translation>a*</translation>
    </message>
    <message>
        <source>b*</source>
        <translation>b*</translation>
    </message>
    <message>
        <source>Color name</source>
        <translation>Farbname</translation>
    </message>
    <message>
        <source>Manual Color %1</source>
        <translation>Manuelle Farbe %1</translation>
    </message>
    <message>
        <source>A color with this name already exists. Please choose another name.</source>
        <translation>Eine Farbe mit diesem Namen ist bereits vorhanden. Bitte wählen Sie einen anderen Namen.</translation>
    </message>
</context>
<context>
    <name>ColorPickerViewerPage</name>
    <message>
        <source>Color Picker</source>
        <translation>Farbwähler</translation>
    </message>
    <message>
        <source>Measured Color %1</source>
        <translation>Gemessene Farbe %1</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Please load ICC Profile.</source>
        <translation>Bitte laden Sie ein ICC-Profil.</translation>
    </message>
    <message>
        <source>Select ICC Printer Profile</source>
        <translation>ICC-Druckerprofil auswählen</translation>
    </message>
    <message>
        <source>Load Printer Profile</source>
        <translation>Druckerprofil laden</translation>
    </message>
    <message>
        <source>Profiles (*.icc *.icm)</source>
        <translation>Profile (*.icc *.icm)</translation>
    </message>
    <message>
        <source>Profile not supported. Please select an RGB or CMYK printer profile.</source>
        <translation>Profil wird nicht unterstützt. Bitte wählen Sie ein RGB- oder CMYK-Druckerprofil.</translation>
    </message>
    <message>
        <source>The path of this profile is longer than %1 characters. Please move the profile to a folder with a shorter path.</source>
        <translation>Der Pfad dieses Profils ist länger als %1 Zeichen. Bitte verschieben Sie das Profil in einen Ordner mit kürzerem Pfad.</translation>
    </message>
    <message>
        <source>Changing the printer profile will cause all device values to be recalculated.</source>
        <translation>Wenn Sie das Druckerprofil wechseln, werden alle Gerätewerte neu berechnet.</translation>
    </message>
    <message>
        <source>Error reading profile. Please select a different profile.</source>
        <translation>Fehler beim Lesen des Profils. Bitte wählen Sie ein anderes Profil.</translation>
    </message>
    <message>
        <source>No Colors selected.</source>
        <translation>Keine Farben ausgewählt.</translation>
    </message>
    <message>
        <source>Selected colors have been successfully exported to ASE.</source>
        <translation>Die ausgewählten Farben wurden erfolgreich als ASE exportiert.</translation>
    </message>
    <message>
        <source>ASE export Error</source>
        <translation>Fehler beim ASE-Export</translation>
    </message>
    <message>
        <source>Device not on plate</source>
        <translation>Gerät nicht auf der Kalibrierplatte</translation>
    </message>
    <message>
        <source>Calibrating...</source>
        <translation>Kalibriere...</translation>
    </message>
    <message>
        <source>Calibrate</source>
        <translation>Kalibrieren</translation>
    </message>
</context>
<context>
    <name>ColorPickerViewerPageForm</name>
    <message>
        <source>Color Picker</source>
        <translation>Farbwähler</translation>
    </message>
    <message>
        <source>Device Status </source>
        <translation>Gerätestatus </translation>
    </message>
    <message>
        <source>Calibrate</source>
        <translation>Kalibrieren</translation>
    </message>
    <message>
        <source>Profile Selection</source>
        <translation>Profilauswahl</translation>
    </message>
    <message>
        <source>Select ICC Printer Profile</source>
        <translation>ICC-Druckerprofil auswählen</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Select Printer profile</source>
        <translation>Druckerprofil auswählen</translation>
    </message>
    <message>
        <source>Profile not loaded</source>
        <translation>Kein Profil geladen</translation>
    </message>
    <message>
        <source>Colorspace</source>
        <translation>Farbraum</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>Illumination</source>
        <translation>Lichtart</translation>
    </message>
    <message>
        <source>Color list</source>
        <translation>Farbliste</translation>
    </message>
    <message>
        <source>Add Pigmenta Color</source>
        <translation>Pigmenta-Farbe hinzufügen</translation>
    </message>
    <message>
        <source>Add Lab Color</source>
        <translation>Lab-Farbe hinzufügen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Color Preview</source>
        <translation>Farbvorschau</translation>
    </message>
    <message>
        <source>DE Type</source>
        <translation>DE-Formel</translation>
    </message>
    <message>
        <source>DE 2000 (1:1:1)</source>
        <translation>DE 2000 (1:1:1)</translation>
    </message>
    <message>
        <source>DE 1976</source>
        <translation>DE 1976</translation>
    </message>
    <message>
        <source>DE 1994 (1:1:1)</source>
        <translation>DE 1994 (1:1:1)</translation>
    </message>
    <message>
        <source>DE CMC (1:1)</source>
        <translation>DE CMC (1:1)</translation>
    </message>
    <message>
        <source>Device Color</source>
        <translation>Gerätefarbe</translation>
    </message>
    <message>
        <source>Edited Device Color</source>
        <translation>Bearbeitete Gerätefarbe</translation>
    </message>
    <message>
        <source>Export Colors to ASE</source>
        <translation>Farben als ASE exportieren</translation>
    </message>
    <message>
        <source>Color Code</source>
        <translation>Farbwerte</translation>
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
    <name>DeviceController</name>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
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
    <name>QObject</name>
    <message>
        <source>Please load ICC Profile before measuring.</source>
        <translation>Bitte laden Sie vor dem Messen ein ICC-Profil.</translation>
    </message>
</context>
<context>
    <name>TabulaDeviceController</name>
    <message>
        <source>Your Tabula table runs firmware version %1.%2
</source>
        <translation>Ihr Tabula-Tisch läuft mit der Firmware-Version %1.%2
</translation>
    </message>
    <message>
        <source>M1 measurements with a second-generation Vireo head need table firmware 1.07 or later.</source>
        <translation>M1-Messungen mit einem Vireo-Messkopf der zweiten Generation erfordern die Tisch-Firmware 1.07 oder neuer.</translation>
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
