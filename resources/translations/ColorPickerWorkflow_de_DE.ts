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
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
</context>
<context>
    <name>ColorPickerViewerPage</name>
    <message>
        <source>The printer profile has more than four inks: the closest match is not made for it, its device values stay the profile&apos;s own.</source>
        <translation>Das Druckerprofil hat mehr als vier Farben: für es wird keine nächste Entsprechung gesucht, seine Gerätewerte bleiben die des Profils.</translation>
    </message>
    <message>
        <source>Changing the printer values will cause all device values to be recalculated.</source>
        <translation>Wenn Sie die Druckerwerte ändern, werden alle Gerätewerte neu berechnet.</translation>
    </message>
    <message>
        <source>Color Picker</source>
        <translation>Farbwähler</translation>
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
        <source>CxF3 (*.cxf)</source>
        <translation>CxF3 (*.cxf)</translation>
    </message>
    <message>
        <source>CGATS text (*.txt)</source>
        <translation>CGATS-Text (*.txt)</translation>
    </message>
    <message>
        <source>GIMP palette (*.gpl)</source>
        <translation>GIMP-Palette (*.gpl)</translation>
    </message>
    <message>
        <source>GIMP palette</source>
        <translation>GIMP-Palette</translation>
    </message>
    <message>
        <source>ICC named color profile (*.icc)</source>
        <translation>ICC-Named-Color-Profil (*.icc)</translation>
    </message>
    <message>
        <source>ICC named color profile</source>
        <translation>ICC-Named-Color-Profil</translation>
    </message>
    <message>
        <source>Color names shortened to fit the file: %1. The log lists them.</source>
        <translation>Farbnamen gekürzt, damit sie in die Datei passen: %1. Das Protokoll führt sie auf.</translation>
    </message>
    <message>
        <source>Selected colors have been successfully exported to %1.</source>
        <translation>Die ausgewählten Farben wurden erfolgreich als %1 exportiert.</translation>
    </message>
    <message>
        <source>%1 export Error: %2</source>
        <translation>Fehler beim %1-Export: %2</translation>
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
    <message>
        <source>the printer profile changed</source>
        <translation>das Druckerprofil wurde gewechselt</translation>
    </message>
    <message>
        <source>the Color Picker step was left</source>
        <translation>der Schritt Farbwähler wurde verlassen</translation>
    </message>
    <message>
        <source>Reading %1 of %2</source>
        <translation>Messung %1 von %2</translation>
    </message>
    <message>
        <source>Import Colors</source>
        <translation>Farben importieren</translation>
    </message>
    <message>
        <source>Color files (*.cxf *.txt *.cgats *.ti3 *.ti2 *.ti1 *.cie *.it8 *.ase *.gpl);;CxF3 (*.cxf);;CGATS text, chart references, measurement data (*.txt *.cgats *.ti3 *.ti2 *.ti1 *.cie *.it8);;Swatch exchange (*.ase);;GIMP palette (*.gpl);;All files (*)</source>
        <translation>Farbdateien (*.cxf *.txt *.cgats *.ti3 *.ti2 *.ti1 *.cie *.it8 *.ase *.gpl);;CxF3 (*.cxf);;CGATS-Text, Chart-Referenzen, Messdaten (*.txt *.cgats *.ti3 *.ti2 *.ti1 *.cie *.it8);;Farbfelder-Austausch (*.ase);;GIMP-Palette (*.gpl);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The colors could not be imported; nothing was added.
%1</source>
        <translation>Die Farben konnten nicht importiert werden; es wurde nichts hinzugefügt.
%1</translation>
    </message>
    <message>
        <source>%1: %2 colors have no screen or printer values under the loaded profiles and were not added.</source>
        <translation>%1: %2 Farben haben unter den geladenen Profilen keine Bildschirm- oder Druckerwerte und wurden nicht hinzugefügt.</translation>
    </message>
    <message>
        <source>%1: the %2 values of &quot;%3&quot; cannot be converted; it shows the profile&apos;s.</source>
        <translation>%1: Die %2-Werte von „%3“ lassen sich nicht umrechnen; die Farbe zeigt die des Profils.</translation>
    </message>
    <message>
        <source>The color list kept from the last session cannot be read (%1); the file was set aside as %2.</source>
        <translation>Die aus der letzten Sitzung aufbewahrte Farbliste kann nicht gelesen werden (%1); die Datei wurde als %2 beiseitegelegt.</translation>
    </message>
    <message>
        <source>The color list of the last session was kept as %1.</source>
        <translation>Die Farbliste der letzten Sitzung wurde als %1 aufbewahrt.</translation>
    </message>
    <message>
        <source>ASE Documents (*.ase)</source>
        <translation>ASE-Dokumente (*.ase)</translation>
    </message>
    <message>
        <source>ASE FileName</source>
        <translation>ASE-Dateiname</translation>
    </message>
</context>
<context>
    <name>ColorList</name>
    <message>
        <source>Colors deleted from the list: %1 (Ctrl+Z restores them).</source>
        <translation>Aus der Liste gelöschte Farben: %1 (Strg+Z stellt sie wieder her).</translation>
    </message>
    <message>
        <source>Colors restored to the list: %1.</source>
        <translation>In die Liste zurückgeholte Farben: %1.</translation>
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
</context>
<context>
    <name>InstrumentSession</name>
    <message>
        <source>M0: incandescent light; its ultraviolet is not defined</source>
        <translation>M0: Glühlampenlicht; sein UV-Anteil ist nicht festgelegt</translation>
    </message>
    <message>
        <source>M1: daylight (D50) with its ultraviolet, for papers with optical brighteners</source>
        <translation>M1: Tageslicht (D50) mit seinem UV-Anteil, für Papiere mit optischen Aufhellern</translation>
    </message>
    <message>
        <source>M2: ultraviolet excluded, optical brighteners do not show</source>
        <translation>M2: ohne UV, optische Aufheller wirken nicht</translation>
    </message>
    <message>
        <source>M3: polarised light, ultraviolet excluded (M3 head)</source>
        <translation>M3: polarisiertes Licht, ohne UV (M3-Messkopf)</translation>
    </message>
    <message>
        <source>the instrument was disconnected</source>
        <translation>das Messgerät wurde getrennt</translation>
    </message>
    <message>
        <source>the measuring head changed</source>
        <translation>der Messkopf wurde gewechselt</translation>
    </message>
    <message>
        <source>the measurement condition changed</source>
        <translation>die Messbedingung wurde geändert</translation>
    </message>
    <message>
        <source>the number of readings changed</source>
        <translation>die Anzahl der Messungen wurde geändert</translation>
    </message>
    <message>
        <source>The %1 gives no %2 readings; its %3 readings are used instead.</source>
        <translation>Das %1 liefert keine %2-Messwerte; stattdessen werden seine %3-Messwerte verwendet.</translation>
    </message>
    <message>
        <source>instrument</source>
        <translation>Messgerät</translation>
    </message>
    <message>
        <source>A reading with values that are not numbers was left out; measure again.</source>
        <translation>Eine Messung mit Werten, die keine Zahlen sind, wurde ausgelassen; bitte erneut messen.</translation>
    </message>
    <message>
        <source>Reading %1 of %2 lies %3 from the average of the readings before it; measure the colour again if the instrument was not placed as intended.</source>
        <translation>Messung %1 von %2 liegt %3 vom Mittelwert der vorherigen Messungen entfernt; messen Sie die Farbe erneut, falls das Messgerät nicht wie beabsichtigt aufgesetzt war.</translation>
    </message>
    <message>
        <source>Readings of an unfinished colour discarded (%1 of %2): %3.</source>
        <translation>Messungen einer unvollständigen Farbe verworfen (%1 von %2): %3.</translation>
    </message>
    <message>
        <source>Calibrating…</source>
        <translation>Kalibrierung läuft…</translation>
    </message>
    <message>
        <source>%1 calibrated.</source>
        <translation>%1 kalibriert.</translation>
    </message>
    <message>
        <source>Put the instrument on its white tile and press Calibrate.</source>
        <translation>Setzen Sie das Messgerät auf seine Weißkachel und klicken Sie auf „Kalibrieren“.</translation>
    </message>
    <message>
        <source>Measuring…</source>
        <translation>Messung läuft…</translation>
    </message>
    <message>
        <source>Calibration error</source>
        <translation>Kalibrierfehler</translation>
    </message>
    <message>
        <source>Vireo 3 HW error.</source>
        <translation>Vireo 3: Hardwarefehler.</translation>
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
    <message>
        <source>Condition</source>
        <translation>Messbedingung</translation>
    </message>
    <message>
        <source>The measurement condition the colours are taken under</source>
        <translation>Die Messbedingung, unter der die Farben gemessen werden</translation>
    </message>
    <message>
        <source>Readings</source>
        <translation>Messungen</translation>
    </message>
    <message>
        <source>How many readings of each colour are averaged into one entry</source>
        <translation>Wie viele Messungen jeder Farbe zu einem Eintrag gemittelt werden</translation>
    </message>
    <message>
        <source>Gamut tolerance</source>
        <translation>Gamut-Toleranz</translation>
    </message>
    <message>
        <source>Printer values</source>
        <translation>Druckerwerte</translation>
    </message>
    <message>
        <source>Where the device values of the colors come from: the printer profile&apos;s own table, or the values whose printed color comes closest to the CIE color.</source>
        <translation>Woher die Gerätewerte der Farben kommen: aus der Tabelle des Druckerprofils oder die Werte, deren gedruckte Farbe der CIE-Farbe am nächsten kommt.</translation>
    </message>
    <message>
        <source>From the profile</source>
        <translation>Aus dem Profil</translation>
    </message>
    <message>
        <source>Closest match</source>
        <translation>Nächste Entsprechung</translation>
    </message>
    <message>
        <source>Colors whose printer color differs from the CIE color by more than this ΔE 2000 are marked out of gamut.</source>
        <translation>Farben, deren Druckerfarbe um mehr als dieses ΔE 2000 von der CIE-Farbe abweicht, werden als außerhalb des Farbumfangs markiert.</translation>
    </message>
    <message>
        <source>Import Colors…</source>
        <translation>Importieren…</translation>
    </message>
    <message>
        <source>Add the colors of a CxF3, CGATS text or swatch exchange (.ase) file to the list</source>
        <translation>Fügt die Farben einer CxF3-, CGATS-Text- oder Farbfelder-Austauschdatei (.ase) der Liste hinzu</translation>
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
    <name>ColorPlotsWidget</name>
    <message>
        <source>Reflectance</source>
        <translation>Remission</translation>
    </message>
    <message>
        <source>Reflectance (%1)</source>
        <translation>Remission (%1)</translation>
    </message>
    <message>
        <source>Not measured</source>
        <translation>Nicht gemessen</translation>
    </message>
    <message>
        <source>a*b* at L* %1</source>
        <translation>a*b* bei L* %1</translation>
    </message>
    <message>
        <source>CIE</source>
        <translation>CIE</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Edited</source>
        <translation>Bearbeitet</translation>
    </message>
    <message>
        <source>Sampling the gamut…</source>
        <translation>Farbumfang wird ermittelt…</translation>
    </message>
    <message>
        <source>No gamut at this L*</source>
        <translation>Kein Farbumfang bei diesem L*</translation>
    </message>
</context>
<context>
    <name>ColorObjectWidget</name>
    <message>
        <source>Out of gamut: ΔE 2000 is %1; nearest printable Lab %2 / %3 / %4</source>
        <translation>Außerhalb des Farbumfangs: ΔE 2000 beträgt %1; nächste druckbare Lab-Farbe %2 / %3 / %4</translation>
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
<context>
    <name>PrinterProfileReader</name>
    <message>
        <source>no error</source>
        <translation>kein Fehler</translation>
    </message>
    <message>
        <source>a value is missing or out of range</source>
        <translation>ein Wert fehlt oder liegt außerhalb des Bereichs</translation>
    </message>
    <message>
        <source>not enough memory</source>
        <translation>nicht genug Speicher</translation>
    </message>
    <message>
        <source>a text is too long</source>
        <translation>ein Text ist zu lang</translation>
    </message>
    <message>
        <source>this colour space is not supported</source>
        <translation>dieser Farbraum wird nicht unterstützt</translation>
    </message>
    <message>
        <source>the number of values does not fit the colour space</source>
        <translation>die Anzahl der Werte passt nicht zum Farbraum</translation>
    </message>
    <message>
        <source>the colour is in the wrong colour space</source>
        <translation>die Farbe liegt im falschen Farbraum</translation>
    </message>
    <message>
        <source>there is no conversion between these colour spaces</source>
        <translation>zwischen diesen Farbräumen gibt es keine Umrechnung</translation>
    </message>
    <message>
        <source>unknown illuminant</source>
        <translation>unbekannte Lichtart</translation>
    </message>
    <message>
        <source>unknown observer</source>
        <translation>unbekannter Beobachter</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>nicht gefunden</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>Datei nicht vorhanden</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>not a readable ICC profile</source>
        <translation>kein lesbares ICC-Profil</translation>
    </message>
    <message>
        <source>the file is cut short</source>
        <translation>die Datei ist abgeschnitten</translation>
    </message>
    <message>
        <source>the file is cut short: it should be at least %1 bytes long, it has %2</source>
        <translation>die Datei ist abgeschnitten: sie müsste mindestens %1 Bytes lang sein, sie hat %2</translation>
    </message>
    <message>
        <source>the file is cut short: tag &apos;%1&apos; runs past the end (it should be at least %2 bytes long, it has %3)</source>
        <translation>die Datei ist abgeschnitten: das Tag „%1“ reicht über das Dateiende hinaus (die Datei müsste mindestens %2 Bytes lang sein, sie hat %3)</translation>
    </message>
    <message>
        <source>the profiles cannot be joined with this intent</source>
        <translation>die Profile lassen sich mit diesem Intent nicht verbinden</translation>
    </message>
    <message>
        <source>the colour engine reported an error</source>
        <translation>die Farbberechnung hat einen Fehler gemeldet</translation>
    </message>
    <message>
        <source>no viewing illuminant (the profile carries no printer parameters)</source>
        <translation>keine Betrachtungslichtart (das Profil enthält keine Druckerparameter)</translation>
    </message>
    <message>
        <source>CxF tag: unknown encoding or damaged compressed data</source>
        <translation>CxF-Tag: unbekannte Kodierung oder beschädigte komprimierte Daten</translation>
    </message>
    <message>
        <source>CxF tag: the printer parameters are not well-formed XML</source>
        <translation>CxF-Tag: die Druckerparameter sind kein wohlgeformtes XML</translation>
    </message>
    <message>
        <source>CxF tag: the printer parameters are not a valid CxF3 document</source>
        <translation>CxF-Tag: die Druckerparameter sind kein gültiges CxF3-Dokument</translation>
    </message>
    <message>
        <source>CxF tag: the printer parameters contain a DTD, which is never loaded</source>
        <translation>CxF-Tag: die Druckerparameter enthalten eine DTD, die nie geladen wird</translation>
    </message>
    <message>
        <source>no viewing illuminant</source>
        <translation>keine Betrachtungslichtart</translation>
    </message>
    <message>
        <source>CxF tag: the viewing illuminant is not one we know</source>
        <translation>CxF-Tag: die Betrachtungslichtart ist unbekannt</translation>
    </message>
    <message>
        <source>CxF tag: the printer parameters are larger than 16 MB once unpacked</source>
        <translation>CxF-Tag: die Druckerparameter sind entpackt größer als 16 MB</translation>
    </message>
    <message>
        <source>cannot be written</source>
        <translation>lässt sich nicht schreiben</translation>
    </message>
    <message>
        <source>the desktop has no display profile</source>
        <translation>der Desktop hat kein Monitorprofil</translation>
    </message>
    <message>
        <source>unknown error %1</source>
        <translation>unbekannter Fehler %1</translation>
    </message>
    <message>
        <source>add printer parameters with `colortool set-illuminant`</source>
        <translation>Druckerparameter mit `colortool set-illuminant` hinzufügen</translation>
    </message>
    <message>
        <source>check that the file is still there and may be read</source>
        <translation>prüfen, ob die Datei noch vorhanden und lesbar ist</translation>
    </message>
    <message>
        <source>choose an ICC profile that is not damaged</source>
        <translation>ein unbeschädigtes ICC-Profil wählen</translation>
    </message>
    <message>
        <source>Printer profile %1: %2</source>
        <translation>Druckerprofil %1: %2</translation>
    </message>
    <message>
        <source>Printer profile %1: %2: %3</source>
        <translation>Druckerprofil %1: %2: %3</translation>
    </message>
    <message>
        <source>Printer profile %1: not a printer profile in RGB or CMYK</source>
        <translation>Druckerprofil %1: kein Druckerprofil in RGB oder CMYK</translation>
    </message>
</context>
<context>
    <name>ColorBookLoader</name>
    <message>
        <source>The colour book %1 cannot be read: %2. It and the books after it are not loaded.</source>
        <translation>Das Farbbuch %1 kann nicht gelesen werden: %2. Es und die Bücher danach werden nicht geladen.</translation>
    </message>
    <message>
        <source>The colour book folder %1 cannot be read (%2). No colour books are loaded.</source>
        <translation>Der Farbbuchordner %1 kann nicht gelesen werden (%2). Es werden keine Farbbücher geladen.</translation>
    </message>
</context>
<context>
    <name>ColorBookReader</name>
    <message>
        <source>the file cannot be read (%1)</source>
        <translation>die Datei kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>no JSON document, parsing stopped at byte %1 (%2); the file may be scrambled with another key or damaged</source>
        <translation>kein JSON-Dokument, das Lesen endete bei Byte %1 (%2); die Datei ist vielleicht mit einem anderen Schlüssel verschlüsselt oder beschädigt</translation>
    </message>
    <message>
        <source>no JSON document (%1); the file may be scrambled with another key or damaged</source>
        <translation>kein JSON-Dokument (%1); die Datei ist vielleicht mit einem anderen Schlüssel verschlüsselt oder beschädigt</translation>
    </message>
    <message>
        <source>colour %1 is no object but %2</source>
        <translation>Farbe %1 ist kein Objekt, sondern %2</translation>
    </message>
    <message>
        <source>colour %1 has no member "%2"</source>
        <translation>Farbe %1 hat kein Element "%2"</translation>
    </message>
    <message>
        <source>colour %1: "%2" must be a string, not %3</source>
        <translation>Farbe %1: "%2" muss eine Zeichenkette sein, nicht %3</translation>
    </message>
    <message>
        <source>colour %1: "%2" must be an object, not %3</source>
        <translation>Farbe %1: "%2" muss ein Objekt sein, nicht %3</translation>
    </message>
    <message>
        <source>colour %1: "%2" must be a number, not %3</source>
        <translation>Farbe %1: "%2" muss eine Zahl sein, nicht %3</translation>
    </message>
    <message>
        <source>arrays and objects are nested deeper than %1 levels (at byte %2)</source>
        <translation>Arrays und Objekte sind tiefer als %1 Ebenen verschachtelt (bei Byte %2)</translation>
    </message>
    <message>
        <source>the file is larger than %1 MiB (%2 bytes)</source>
        <translation>die Datei ist größer als %1 MiB (%2 Bytes)</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
</context>
<context>
    <name>PigmentaColorsDialog</name>
    <message>
        <source>Pigmenta Colors</source>
        <translation>Pigmenta-Farben</translation>
    </message>
    <message>
        <source>Color count:</source>
        <translation>Anzahl Farben:</translation>
    </message>
    <message>
        <source>Find color:</source>
        <translation>Farbe suchen:</translation>
    </message>
    <message>
        <source>Selects the colour of this book closest (ΔE 2000) to the current colour of the colour list.</source>
        <translation>Wählt die Farbe dieses Buchs, die der aktuellen Farbe der Farbliste am nächsten ist (ΔE 2000).</translation>
    </message>
    <message>
        <source>&amp;Nearest</source>
        <translation>&amp;Nächstliegende</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Pigmenta book not found.</source>
        <translation>Pigmenta-Buch nicht gefunden.</translation>
    </message>
    <message>
        <source>Labs: %1 %2 %3</source>
        <translation>Lab-Werte: %1 %2 %3</translation>
    </message>
</context>
<context>
    <name>ColorExchangeWriter</name>
    <message>
        <source>The name of color %1 holds a line break or another character that the file cannot hold.</source>
        <translation>Der Name der Farbe %1 enthält einen Zeilenumbruch oder ein anderes Zeichen, das die Datei nicht aufnehmen kann.</translation>
    </message>
    <message>
        <source>Color %1 ("%2") has a value that is not a finite number.</source>
        <translation>Die Farbe %1 („%2“) hat einen Wert, der keine endliche Zahl ist.</translation>
    </message>
    <message>
        <source>Color %1 ("%2") has a negative L*.</source>
        <translation>Die Farbe %1 („%2“) hat ein negatives L*.</translation>
    </message>
    <message>
        <source>Color %1 ("%2") has a spectrum of %3 values instead of %4 from 380 to 730 nm.</source>
        <translation>Die Farbe %1 („%2“) hat ein Spektrum aus %3 Werten statt %4 von 380 bis 730 nm.</translation>
    </message>
    <message>
        <source>Color %1 ("%2") has a reflectance factor outside -0.1 to 3.</source>
        <translation>Die Farbe %1 („%2“) hat einen Remissionswert außerhalb von -0,1 bis 3.</translation>
    </message>
    <message>
        <source>The file %1 cannot be written: %2</source>
        <translation>Die Datei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>A note of color %1 holds a line break or another character that the file cannot hold.</source>
        <translation>Eine Notiz der Farbe %1 enthält einen Zeilenumbruch oder ein anderes Zeichen, das die Datei nicht aufnehmen kann.</translation>
    </message>
    <message>
        <source>A note of the file holds a line break or another character that the file cannot hold.</source>
        <translation>Eine Notiz der Datei enthält einen Zeilenumbruch oder ein anderes Zeichen, das die Datei nicht aufnehmen kann.</translation>
    </message>
</context>
<context>
    <name>ColorObjectWidget</name>
    <message>
        <source>Average of %1 readings; largest %2 of a reading from the average: %3</source>
        <translation>Mittelwert aus %1 Messungen; größtes %2 einer Messung zum Mittelwert: %3</translation>
    </message>
</context>
<context>
    <name>ColorFileReader</name>
    <message>
        <source>the file does not exist</source>
        <translation>die Datei gibt es nicht</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>the file is larger than %1 MiB</source>
        <translation>die Datei ist größer als %1 MiB</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Lab %1 %2 %3 is outside L* 0..100, a* and b* -128..128</source>
        <translation>Lab %1 %2 %3 liegt außerhalb von L* 0..100, a* und b* -128..128</translation>
    </message>
    <message>
        <source>a spectrum needs 2 to %1 values, this one has %2</source>
        <translation>ein Spektrum braucht 2 bis %1 Werte, dieses hat %2</translation>
    </message>
    <message>
        <source>the spectrum&apos;s wavelengths (from %1 nm in steps of %2 nm) are not usable</source>
        <translation>die Wellenlängen des Spektrums (ab %1 nm in Schritten von %2 nm) sind nicht verwendbar</translation>
    </message>
    <message>
        <source>the spectrum covers %1..%2 nm; at least %3..%4 nm are needed</source>
        <translation>das Spektrum reicht von %1 bis %2 nm; nötig sind mindestens %3..%4 nm</translation>
    </message>
    <message>
        <source>the reflectance %1 at %2 nm is not a reflectance factor (0..1)</source>
        <translation>die Remission %1 bei %2 nm ist kein Remissionsgrad (0..1)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1, line %2: %3</source>
        <translation>%1, Zeile %2: %3</translation>
    </message>
    <message>
        <source>%1, element %2 on line %3: %4</source>
        <translation>%1, Element %2 in Zeile %3: %4</translation>
    </message>
</context>
<context>
    <name>AseColorReader</name>
    <message>
        <source>not a swatch exchange file (no &quot;ASEF&quot; signature)</source>
        <translation>keine Farbfelder-Austauschdatei (keine Kennung „ASEF“)</translation>
    </message>
    <message>
        <source>a swatch exchange file of a version other than 1</source>
        <translation>eine Farbfelder-Austauschdatei einer anderen Version als 1</translation>
    </message>
    <message>
        <source>the file is cut short</source>
        <translation>die Datei ist abgeschnitten</translation>
    </message>
    <message>
        <source>a swatch is damaged</source>
        <translation>ein Farbfeld ist beschädigt</translation>
    </message>
    <message>
        <source>swatch %1 (&quot;%2&quot;): %3</source>
        <translation>Farbfeld %1 („%2“): %3</translation>
    </message>
    <message>
        <source>a value is not a finite number</source>
        <translation>ein Wert ist keine endliche Zahl</translation>
    </message>
    <message>
        <source>the value %1 is outside 0..1</source>
        <translation>der Wert %1 liegt außerhalb von 0..1</translation>
    </message>
    <message>
        <source>the file holds no swatches</source>
        <translation>die Datei enthält keine Farbfelder</translation>
    </message>
</context>
<context>
    <name>CgatsColorReader</name>
    <message>
        <source>a quoted text is not closed</source>
        <translation>ein Text in Anführungszeichen ist nicht abgeschlossen</translation>
    </message>
    <message>
        <source>%1 needs a whole number</source>
        <translation>%1 braucht eine ganze Zahl</translation>
    </message>
    <message>
        <source>not a CGATS text file (it holds binary data)</source>
        <translation>keine CGATS-Textdatei (sie enthält Binärdaten)</translation>
    </message>
    <message>
        <source>not a CGATS text file (the first line must name its kind, as CGATS.17 does)</source>
        <translation>keine CGATS-Textdatei (die erste Zeile muss ihre Art nennen, wie CGATS.17)</translation>
    </message>
    <message>
        <source>BEGIN_DATA comes before the data format (BEGIN_DATA_FORMAT)</source>
        <translation>BEGIN_DATA steht vor dem Datenformat (BEGIN_DATA_FORMAT)</translation>
    </message>
    <message>
        <source>NUMBER_OF_FIELDS says %1, the data format names %2</source>
        <translation>NUMBER_OF_FIELDS nennt %1, das Datenformat nennt %2</translation>
    </message>
    <message>
        <source>NUMBER_OF_SETS says %1, the data has %2 sets</source>
        <translation>NUMBER_OF_SETS nennt %1, die Daten haben %2 Sätze</translation>
    </message>
    <message>
        <source>%1 values, the data format names %2 fields</source>
        <translation>%1 Werte, das Datenformat nennt %2 Felder</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>the file ends inside the data format (END_DATA_FORMAT is missing)</source>
        <translation>die Datei endet im Datenformat (END_DATA_FORMAT fehlt)</translation>
    </message>
    <message>
        <source>the file ends inside the data (END_DATA is missing)</source>
        <translation>die Datei endet in den Daten (END_DATA fehlt)</translation>
    </message>
    <message>
        <source>the file has no data (BEGIN_DATA_FORMAT ... BEGIN_DATA ... END_DATA)</source>
        <translation>die Datei hat keine Daten (BEGIN_DATA_FORMAT ... BEGIN_DATA ... END_DATA)</translation>
    </message>
    <message>
        <source>LAB_L, LAB_A and LAB_B must come together</source>
        <translation>LAB_L, LAB_A und LAB_B müssen zusammen vorkommen</translation>
    </message>
    <message>
        <source>the SPECTRAL_ fields must name evenly spaced wavelengths in ascending order</source>
        <translation>die SPECTRAL_-Felder müssen gleichmäßig verteilte Wellenlängen in aufsteigender Reihenfolge nennen</translation>
    </message>
    <message>
        <source>the data format has neither LAB_L, LAB_A, LAB_B nor XYZ_X, XYZ_Y, XYZ_Z nor SPECTRAL_ fields</source>
        <translation>das Datenformat hat weder LAB_L, LAB_A, LAB_B noch XYZ_X, XYZ_Y, XYZ_Z noch SPECTRAL_-Felder</translation>
    </message>
    <message>
        <source>the XYZ values cannot be taken to Lab</source>
        <translation>die XYZ-Werte lassen sich nicht in Lab umrechnen</translation>
    </message>
    <message>
        <source>XYZ_X, XYZ_Y and XYZ_Z must come together</source>
        <translation>XYZ_X, XYZ_Y und XYZ_Z müssen zusammen vorkommen</translation>
    </message>
    <message>
        <source>its XYZ values are under an illuminant the program does not know (&quot;%1&quot;)</source>
        <translation>seine XYZ-Werte beziehen sich auf eine Lichtart, die das Programm nicht kennt („%1“)</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a number</source>
        <translation>%1 „%2“ ist keine Zahl</translation>
    </message>
    <message>
        <source>the Lab values are incomplete</source>
        <translation>die Lab-Werte sind unvollständig</translation>
    </message>
    <message>
        <source>the spectral values are incomplete</source>
        <translation>die Spektralwerte sind unvollständig</translation>
    </message>
    <message>
        <source>the row has neither Lab values nor a spectrum</source>
        <translation>die Zeile hat weder Lab-Werte noch ein Spektrum</translation>
    </message>
    <message>
        <source>the data holds no colours</source>
        <translation>die Daten enthalten keine Farben</translation>
    </message>
    <message>
        <source>RGB_R, RGB_G and RGB_B must come together</source>
        <translation>RGB_R, RGB_G und RGB_B müssen zusammen vorkommen</translation>
    </message>
    <message>
        <source>%1 %2 is outside 0 to %3</source>
        <translation>%1 %2 liegt außerhalb von 0 bis %3</translation>
    </message>
    <message>
        <source>the device values are incomplete</source>
        <translation>die Gerätewerte sind unvollständig</translation>
    </message>
</context>
<context>
    <name>ColorImport</name>
    <message>
        <source>Imported Color %1</source>
        <translation>Importierte Farbe %1</translation>
    </message>
    <message>
        <source>%1: %2 colors imported.</source>
        <translation>%1: %2 Farben importiert.</translation>
    </message>
    <message>
        <source>%1: %2 colors take their Lab values from their spectra under the profile&apos;s illuminant %3 (2° observer), as measured colors do.</source>
        <translation>%1: %2 Farben erhalten ihre Lab-Werte aus ihren Spektren unter der Lichtart %3 des Profils (2°-Beobachter), wie gemessene Farben.</translation>
    </message>
    <message>
        <source>%1: the file&apos;s own Lab values of %2 colors with a spectrum were not used.</source>
        <translation>%1: die Lab-Werte der Datei für %2 Farben mit Spektrum wurden nicht verwendet.</translation>
    </message>
    <message>
        <source>%1: the file gives its Lab values for illuminant %2, observer %3; they are taken as they stand.</source>
        <translation>%1: die Datei gibt ihre Lab-Werte für die Lichtart %2 und den Beobachter %3 an; sie werden unverändert übernommen.</translation>
    </message>
    <message>
        <source>%1: %2 RGB swatches converted to Lab through the profile %3.</source>
        <translation>%1: %2 RGB-Farbfelder über das Profil %3 in Lab umgerechnet.</translation>
    </message>
    <message>
        <source>%1: %2 CMYK swatches converted to Lab through the printer profile %3.</source>
        <translation>%1: %2 CMYK-Farbfelder über das Druckerprofil %3 in Lab umgerechnet.</translation>
    </message>
    <message>
        <source>%1: %2 colors of the file were left out: they have no Lab values, no spectrum and no RGB or CMYK values.</source>
        <translation>%1: %2 Farben der Datei wurden ausgelassen: sie haben keine Lab-Werte, kein Spektrum und keine RGB- oder CMYK-Werte.</translation>
    </message>
    <message>
        <source>%1: these colors could not be converted with the loaded profiles and were left out: %2</source>
        <translation>%1: diese Farben ließen sich mit den geladenen Profilen nicht umrechnen und wurden ausgelassen: %2</translation>
    </message>
    <message>
        <source>%1: the colors of %2 tables were read.</source>
        <translation>%1: Die Farben aus %2 Tabellen wurden gelesen.</translation>
    </message>
    <message>
        <source>%1: %2 colors keep the file&apos;s %3 values as their edited device values.</source>
        <translation>%1: %2 Farben behalten die %3-Werte der Datei als ihre bearbeiteten Gerätewerte.</translation>
    </message>
</context>
<context>
    <name>CxfColorReader</name>
    <message>
        <source>this element may only hold text (%1)</source>
        <translation>dieses Element darf nur Text enthalten (%1)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a finite number</source>
        <translation>„%1“ ist keine endliche Zahl</translation>
    </message>
    <message>
        <source>the document declares a DTD or entities, which are not read</source>
        <translation>das Dokument deklariert eine DTD oder Entitäten, die nicht gelesen werden</translation>
    </message>
    <message>
        <source>the XML is not well-formed (%1)</source>
        <translation>das XML ist nicht wohlgeformt (%1)</translation>
    </message>
    <message>
        <source>the document holds no Object with a ColorCIELab or a ReflectanceSpectrum</source>
        <translation>das Dokument enthält kein Object mit ColorCIELab oder ReflectanceSpectrum</translation>
    </message>
    <message>
        <source>not a CxF3 document (its root must be CxF in the namespace %1)</source>
        <translation>kein CxF3-Dokument (sein Wurzelelement muss CxF im Namensraum %1 sein)</translation>
    </message>
    <message>
        <source>the spectrum names no ColorSpecification</source>
        <translation>das Spektrum nennt keine ColorSpecification</translation>
    </message>
    <message>
        <source>the ColorSpecification has no Id</source>
        <translation>die ColorSpecification hat keine Id</translation>
    </message>
    <message>
        <source>a second ColorSpecification with the Id &quot;%1&quot;</source>
        <translation>eine zweite ColorSpecification mit der Id „%1“</translation>
    </message>
    <message>
        <source>ColorCIELab needs L, A and B</source>
        <translation>ColorCIELab braucht L, A und B</translation>
    </message>
    <message>
        <source>its ColorSpecification &quot;%1&quot; is not in the document</source>
        <translation>seine ColorSpecification „%1“ ist nicht im Dokument</translation>
    </message>
    <message>
        <source>its ColorSpecification &quot;%1&quot; has no WavelengthRange</source>
        <translation>seine ColorSpecification „%1“ hat keine WavelengthRange</translation>
    </message>
    <message>
        <source>the device value %1 is outside 0 to %2</source>
        <translation>der Gerätewert %1 liegt außerhalb von 0 bis %2</translation>
    </message>
    <message>
        <source>ColorCMYK needs Cyan, Magenta, Yellow and Black</source>
        <translation>ColorCMYK braucht Cyan, Magenta, Yellow und Black</translation>
    </message>
    <message>
        <source>ColorRGB needs R, G and B</source>
        <translation>ColorRGB braucht R, G und B</translation>
    </message>
</context>
<context>
    <name>SavedListBar</name>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>The color list of your last session holds %1 colors.</source>
        <translation>Die Farbliste Ihrer letzten Sitzung enthält %1 Farben.</translation>
    </message>
</context>
<context>
    <name>SessionFile</name>
    <message>
        <source>The color list cannot be kept in %1: %2</source>
        <translation>Die Farbliste kann nicht in %1 aufbewahrt werden: %2</translation>
    </message>
    <message>
        <source>its folder cannot be made</source>
        <translation>ihr Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The color list of the last session was restored: %1 colors.</source>
        <translation>Die Farbliste der letzten Sitzung wurde wiederhergestellt: %1 Farben.</translation>
    </message>
    <message>
        <source>%1 colors had device values edited for the printer profile %2; they show the values of the profile loaded now.</source>
        <translation>%1 Farben hatten für das Druckerprofil %2 bearbeitete Gerätewerte; sie zeigen die Werte des jetzt geladenen Profils.</translation>
    </message>
    <message>
        <source>%1 colors of the last session have no values under the loaded profiles and were not restored.</source>
        <translation>%1 Farben der letzten Sitzung haben unter den geladenen Profilen keine Werte und wurden nicht wiederhergestellt.</translation>
    </message>
</context>
<context>
    <name>PaletteReader</name>
    <message>
        <source>not a palette file (it holds binary data)</source>
        <translation>keine Palettendatei (sie enthält Binärdaten)</translation>
    </message>
    <message>
        <source>not a palette file (the first line must be &quot;GIMP Palette&quot;)</source>
        <translation>keine Palettendatei (die erste Zeile muss „GIMP Palette“ lauten)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a value from 0 to 255</source>
        <translation>„%1“ ist kein Wert von 0 bis 255</translation>
    </message>
    <message>
        <source>a color needs red, green and blue from 0 to 255, then its name</source>
        <translation>eine Farbe braucht Rot, Grün und Blau von 0 bis 255, dann ihren Namen</translation>
    </message>
    <message>
        <source>the palette holds no colors</source>
        <translation>die Palette enthält keine Farben</translation>
    </message>
</context>
<context>
    <name>PaletteWriter</name>
    <message>
        <source>The palette name holds a line break or another character that the file cannot hold.</source>
        <translation>Der Name der Palette enthält einen Zeilenumbruch oder ein anderes Zeichen, das die Datei nicht aufnehmen kann.</translation>
    </message>
</context>
<context>
    <name>NamedColorProfileWriter</name>
    <message>
        <source>The name &quot;%1&quot; is longer than a named color profile holds (%2 bytes in UTF-8); it is written as &quot;%3&quot;.</source>
        <translation>Der Name „%1“ ist länger, als ein Named-Color-Profil aufnehmen kann (%2 Bytes in UTF-8); er wird als „%3“ geschrieben.</translation>
    </message>
    <message>
        <source>The profile&apos;s description holds a line break or another character that the file cannot hold.</source>
        <translation>Die Beschreibung des Profils enthält einen Zeilenumbruch oder ein anderes Zeichen, das die Datei nicht aufnehmen kann.</translation>
    </message>
    <message>
        <source>The named color profile cannot be made.</source>
        <translation>Das Named-Color-Profil kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Color %1 has no name; a named color profile finds its colors by name.</source>
        <translation>Die Farbe %1 hat keinen Namen; ein Named-Color-Profil findet seine Farben über ihre Namen.</translation>
    </message>
    <message>
        <source>Color %1 (&quot;%2&quot;) has L* a* b* beyond what the profile holds (L* 0 to 100, a* and b* -128 to 127).</source>
        <translation>Die Farbe %1 („%2“) hat L* a* b* außerhalb dessen, was das Profil aufnehmen kann (L* 0 bis 100, a* und b* -128 bis 127).</translation>
    </message>
    <message>
        <source>Colors %1 and %2 would both be named &quot;%3&quot; in the profile, which finds its colors by name; rename one of them or leave it out.</source>
        <translation>Die Farben %1 und %2 hießen im Profil beide „%3“, doch das Profil findet seine Farben über ihre Namen; benennen Sie eine von ihnen um oder lassen Sie sie weg.</translation>
    </message>
</context>
</TS>
