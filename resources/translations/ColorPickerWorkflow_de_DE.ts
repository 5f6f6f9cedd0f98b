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
</TS>
