<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>HostWindow</name>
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
        <translation>Workflows</translation>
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
        <source>Error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
    <message>
        <source>The generic Lab profile could not be copied from %1 to %2.</source>
        <translation>Das generische Lab-Profil konnte nicht von %1 nach %2 kopiert werden.</translation>
    </message>
    <message>
        <source>Generic Lab profile installed: %1</source>
        <translation>Generisches Lab-Profil installiert: %1</translation>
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
</context>
</TS>
