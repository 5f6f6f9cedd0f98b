<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>HostWindow</name>
    <message>
        <source>Show log</source>
        <translation>Protokoll zeigen</translation>
    </message>
    <message>
        <source>Hide log</source>
        <translation>Protokoll ausblenden</translation>
    </message>
    <message>
        <source>Show or hide the host&apos;s log</source>
        <translation>Das Protokoll des Programms zeigen oder ausblenden</translation>
    </message>
    <message>
        <source>No workflow</source>
        <translation>Kein Workflow</translation>
    </message>
    <message>
        <source>The workflow plug-in could not be loaded.
%1</source>
        <translation>Das Workflow-Plug-in konnte nicht geladen werden.
%1</translation>
    </message>
    <message>
        <source>Loaded workflow plug-in %1</source>
        <translation>Workflow-Plug-in %1 geladen</translation>
    </message>
    <message>
        <source>Pravix</source>
        <translation>Pravix</translation>
    </message>
    <message>
        <source>Workflows</source>
        <translation>Arbeitsabläufe</translation>
    </message>
    <message>
        <source>Host log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>The workflow&apos;s selector button could not be connected.</source>
        <translation>Die Auswahlschaltfläche des Workflows konnte nicht verbunden werden.</translation>
    </message>
    <message>
        <source>Workflow selected: %1 (type %2)</source>
        <translation>Workflow gewählt: %1 (Typ %2)</translation>
    </message>
    <message>
        <source>Display profile: %1</source>
        <translation>Bildschirmprofil: %1</translation>
    </message>
    <message>
        <source>The generic Lab profile could not be copied from %1 to %2.</source>
        <translation>Das generische Lab-Profil konnte nicht von %1 nach %2 kopiert werden.</translation>
    </message>
    <message>
        <source>Generic Lab profile installed: %1</source>
        <translation>Generisches Lab-Profil installiert: %1</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
    <message>
        <source>The step cannot be shown: %1</source>
        <translation>Der Schritt kann nicht angezeigt werden: %1</translation>
    </message>
    <message>
        <source>The folder %1 could not be made for the demo files.</source>
        <translation>Der Ordner %1 für die Demo-Dateien konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The demo file %1 could not be copied to %2.</source>
        <translation>Die Demo-Datei %1 konnte nicht nach %2 kopiert werden.</translation>
    </message>
    <message>
        <source>Demo printer profiles copied to %1: %2</source>
        <translation>Demo-Druckerprofile nach %1 kopiert: %2</translation>
    </message>
    <message>
        <source>Demo colour books copied to %1: %2</source>
        <translation>Demo-Farbbücher nach %1 kopiert: %2</translation>
    </message>
    <message>
        <source>No colour books in %1</source>
        <translation>Keine Farbbücher in %1</translation>
    </message>
    <message>
        <source>Colour books in %1: %2</source>
        <translation>Farbbücher in %1: %2</translation>
    </message>
</context>
<context>
    <name>InstrumentsPanel</name>
    <message>
        <source>Vireo 3</source>
        <translation>Vireo 3</translation>
    </message>
    <message>
        <source>Vireo 3 PLUS</source>
        <translation>Vireo 3 PLUS</translation>
    </message>
    <message>
        <source>Vireo 3 PLUS M3</source>
        <translation>Vireo 3 PLUS M3</translation>
    </message>
    <message>
        <source>Vireo (2nd generation)</source>
        <translation>Vireo (2. Generation)</translation>
    </message>
    <message>
        <source>Pocketa</source>
        <translation>Pocketa</translation>
    </message>
    <message>
        <source>Standard head</source>
        <translation>Standardmesskopf</translation>
    </message>
    <message>
        <source>M3 head</source>
        <translation>M3-Messkopf</translation>
    </message>
    <message>
        <source>Ambient light head</source>
        <translation>Umgebungslicht-Messkopf</translation>
    </message>
    <message>
        <source>28 hardware error</source>
        <translation>28 Hardwarefehler</translation>
    </message>
    <message>
        <source>62 lamp failure</source>
        <translation>62 Lampenausfall</translation>
    </message>
    <message>
        <source>65 sensor failure</source>
        <translation>65 Sensorausfall</translation>
    </message>
    <message>
        <source>41 not on the plate</source>
        <translation>41 nicht auf der Platte</translation>
    </message>
    <message>
        <source>80 measure again</source>
        <translation>80 erneut messen</translation>
    </message>
    <message>
        <source>White paper</source>
        <translation>Weißes Papier</translation>
    </message>
    <message>
        <source>Saturated red</source>
        <translation>Sattes Rot</translation>
    </message>
    <message>
        <source>Light blue</source>
        <translation>Hellblau</translation>
    </message>
    <message>
        <source>Leaf green</source>
        <translation>Blattgrün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Mid grey</source>
        <translation>Mittelgrau</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Messgerät</translation>
    </message>
    <message>
        <source>Instruments</source>
        <translation>Messgeräte</translation>
    </message>
    <message>
        <source>Plug in</source>
        <translation>Anschließen</translation>
    </message>
    <message>
        <source>Unplug</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>On the calibration plate</source>
        <translation>Auf der Kalibrierplatte</translation>
    </message>
    <message>
        <source>Sample under the aperture</source>
        <translation>Probe unter der Messöffnung</translation>
    </message>
    <message>
        <source>Use Lab</source>
        <translation>Lab übernehmen</translation>
    </message>
    <message>
        <source>Pick a screen colour...</source>
        <translation>Bildschirmfarbe wählen...</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Stored sample</source>
        <translation>Gespeicherte Probe</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>Press the instrument&apos;s button</source>
        <translation>Taste am Messgerät drücken</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Wechseln</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>Messkopf</translation>
    </message>
    <message>
        <source>Next command fails</source>
        <translation>Nächster Befehl scheitert</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Vanish during the next command</source>
        <translation>Beim nächsten Befehl verschwinden</translation>
    </message>
    <message>
        <source>%1: the instrument is no longer plugged in.</source>
        <translation>%1: Das Messgerät ist nicht mehr angeschlossen.</translation>
    </message>
    <message>
        <source>%1: no surface colour has these Lab values.</source>
        <translation>%1: Keine Oberflächenfarbe hat diese Lab-Werte.</translation>
    </message>
    <message>
        <source>%1: this instrument cannot do that.</source>
        <translation>%1: Das kann dieses Messgerät nicht.</translation>
    </message>
    <message>
        <source>%1: refused (%2).</source>
        <translation>%1: abgelehnt (%2).</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>connecting...</source>
        <translation>verbindet...</translation>
    </message>
    <message>
        <source>on the plate</source>
        <translation>auf der Platte</translation>
    </message>
    <message>
        <source>No instrument plugged in</source>
        <translation>Kein Messgerät angeschlossen</translation>
    </message>
    <message>
        <source>%1 (the white tile is under the aperture)</source>
        <translation>%1 (die weiße Kachel liegt unter der Messöffnung)</translation>
    </message>
    <message>
        <source>Calibration plate</source>
        <translation>Kalibrierplatte</translation>
    </message>
    <message>
        <source>Sample colour</source>
        <translation>Probenfarbe</translation>
    </message>
    <message>
        <source>Sample: the screen colour cannot be converted to Lab.</source>
        <translation>Probe: Die Bildschirmfarbe lässt sich nicht in Lab umrechnen.</translation>
    </message>
    <message>
        <source>Screen colour %1</source>
        <translation>Bildschirmfarbe %1</translation>
    </message>
    <message>
        <source>Button</source>
        <translation>Taste</translation>
    </message>
    <message>
        <source>Vanish</source>
        <translation>Verschwinden</translation>
    </message>
    <message>
        <source>Tabula (Vireo 2nd generation head)</source>
        <translation>Tabula (Vireo-Messkopf der 2. Generation)</translation>
    </message>
    <message>
        <source>Tabula 3</source>
        <translation>Tabula 3</translation>
    </message>
    <message>
        <source>Tabula 3 PLUS</source>
        <translation>Tabula 3 PLUS</translation>
    </message>
    <message>
        <source>Strator</source>
        <translation>Strator</translation>
    </message>
    <message>
        <source>Lay a 3 x 4 chart</source>
        <translation>Testchart 3 x 4 auflegen</translation>
    </message>
    <message>
        <source>On a table: top-left patch at x 40, y 30 mm, rows 20 mm and columns 25 mm apart. Into the Strator: fed in.</source>
        <translation>Auf einem Tisch: Feld oben links bei x 40, y 30 mm, Zeilen 20 mm und Spalten 25 mm voneinander entfernt. Beim Strator: eingezogen.</translation>
    </message>
    <message>
        <source>Take the chart out</source>
        <translation>Testchart entnehmen</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>Testchart</translation>
    </message>
    <message>
        <source>Move the head</source>
        <translation>Messkopf bewegen</translation>
    </message>
    <message>
        <source>Table head (mm)</source>
        <translation>Messkopf des Tisches (mm)</translation>
    </message>
    <message>
        <source>%1: no chart was set up.</source>
        <translation>%1: Es wurde kein Testchart angelegt.</translation>
    </message>
    <message>
        <source>chart in the reader</source>
        <translation>Testchart im Gerät</translation>
    </message>
    <message>
        <source>chart on the table</source>
        <translation>Testchart auf dem Tisch</translation>
    </message>
    <message>
        <source>head at %1, %2</source>
        <translation>Messkopf bei %1, %2</translation>
    </message>
    <message>
        <source>Table head</source>
        <translation>Messkopf des Tisches</translation>
    </message>
    <message>
        <source>White paper with brightener</source>
        <translation>Weißes Papier mit Aufheller</translation>
    </message>
</context>
<context>
    <name>SpotreadInstruments</name>
    <message>
        <source>Instruments through spotread</source>
        <translation>Messgeräte über spotread</translation>
    </message>
    <message>
        <source>Take a reading</source>
        <translation>Messung auslösen</translation>
    </message>
    <message>
        <source>End spotread</source>
        <translation>spotread beenden</translation>
    </message>
    <message>
        <source>Takes a reading as the instrument&apos;s button does; the instrument must be on the sample.</source>
        <translation>Löst eine Messung aus wie die Taste des Messgeräts; das Messgerät muss auf der Probe stehen.</translation>
    </message>
    <message>
        <source>spotread cannot be started for port %1.</source>
        <translation>spotread kann für Anschluss %1 nicht gestartet werden.</translation>
    </message>
    <message>
        <source>looking for the instrument...</source>
        <translation>sucht das Messgerät...</translation>
    </message>
    <message>
        <source>ready</source>
        <translation>bereit</translation>
    </message>
    <message>
        <source>calibration needed</source>
        <translation>Kalibrierung nötig</translation>
    </message>
    <message>
        <source>measuring or calibrating...</source>
        <translation>misst oder kalibriert...</translation>
    </message>
    <message>
        <source>ended</source>
        <translation>beendet</translation>
    </message>
    <message>
        <source>ended: no instrument at the port</source>
        <translation>beendet: kein Messgerät an diesem Anschluss</translation>
    </message>
    <message>
        <source>ended: the program %1 cannot be started</source>
        <translation>beendet: das Programm %1 kann nicht gestartet werden</translation>
    </message>
    <message>
        <source>ended: no answer within the time limit</source>
        <translation>beendet: keine Antwort innerhalb der Frist</translation>
    </message>
    <message>
        <source>ended: the instrument takes no reflective spot readings</source>
        <translation>beendet: das Messgerät misst keine einzelnen Farben in Remission</translation>
    </message>
    <message>
        <source>ended: spotread stopped</source>
        <translation>beendet: spotread hat aufgehört</translation>
    </message>
    <message>
        <source>%1 (serial number %2) is connected through spotread (port %3).</source>
        <translation>%1 (Seriennummer %2) ist über spotread angeschlossen (Anschluss %3).</translation>
    </message>
    <message>
        <source>%1 (serial number %2) is connected through spotread (port %3) and needs calibrating.</source>
        <translation>%1 (Seriennummer %2) ist über spotread angeschlossen (Anschluss %3) und muss kalibriert werden.</translation>
    </message>
    <message>
        <source>spotread (port %1) %2.</source>
        <translation>spotread (Anschluss %1) %2.</translation>
    </message>
    <message>
        <source>spotread (port %1) %2. It printed last: %3</source>
        <translation>spotread (Anschluss %1) %2. Zuletzt ausgegeben: %3</translation>
    </message>
    <message>
        <source>#%1 spotread, port %2: %3</source>
        <translation>#%1 spotread, Anschluss %2: %3</translation>
    </message>
    <message>
        <source>#%1 %2 (serial number %3), port %4: %5</source>
        <translation>#%1 %2 (Seriennummer %3), Anschluss %4: %5</translation>
    </message>
</context>
<context>
    <name>WorkflowPluginLoader</name>
    <message>
        <source>Cannot load %1: %2</source>
        <translation>%1 kann nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>%1 has no workflow factory.</source>
        <translation>%1 enthält keine Workflow-Fabrik.</translation>
    </message>
    <message>
        <source>The factory of %1 made no workflow.</source>
        <translation>Die Fabrik von %1 hat keinen Workflow erzeugt.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Host application of the Color Picker workflow.</source>
        <translation>Host-Anwendung des Farbwähler-Workflows.</translation>
    </message>
    <message>
        <source>Render the window to the PNG &lt;file&gt; and exit.</source>
        <translation>Das Fenster als PNG in &lt;file&gt; speichern und beenden.</translation>
    </message>
    <message>
        <source>Load the workflow plug-in from &lt;path&gt; instead of the program&apos;s folder.</source>
        <translation>Das Workflow-Plug-in aus &lt;path&gt; statt aus dem Programmordner laden.</translation>
    </message>
    <message>
        <source>Screenshot written to %1</source>
        <translation>Bildschirmfoto gespeichert unter %1</translation>
    </message>
    <message>
        <source>Cannot write the screenshot %1</source>
        <translation>Das Bildschirmfoto %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Plug in a simulated instrument at start: %1. May be given more than once.</source>
        <translation>Beim Start ein simuliertes Messgerät anschließen: %1. Darf mehrfach angegeben werden.</translation>
    </message>
    <message>
        <source>Unknown instrument &quot;%1&quot; for --simulate; known are: %2</source>
        <translation>Unbekanntes Messgerät „%1“ für --simulate; bekannt sind: %2</translation>
    </message>
    <message>
        <source>Connect a real instrument at start through Argyll&apos;s spotread; &lt;program&gt; may be left out (spotread from PATH).</source>
        <translation>Beim Start ein echtes Messgerät über spotread von Argyll anschließen; &lt;program&gt; kann entfallen (dann spotread aus PATH).</translation>
    </message>
    <message>
        <source>The instrument&apos;s port for spotread (its -c), 1 unless given.</source>
        <translation>Der Anschluss des Messgeräts für spotread (dessen -c), sonst 1.</translation>
    </message>
    <message>
        <source>--spotread-port takes a port number from 1 on, not &quot;%1&quot;</source>
        <translation>--spotread-port erwartet eine Anschlussnummer ab 1, nicht „%1“</translation>
    </message>
</context>
</TS>
