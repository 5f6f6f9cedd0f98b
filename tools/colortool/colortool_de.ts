<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ColorTool</name>
    <message>
        <location filename="ColorTool.cpp" line="86"/>
        <source>No command given.</source>
        <translation>Kein Befehl angegeben.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="123"/>
        <source>Unknown command &quot;%1&quot;.</source>
        <translation>Unbekannter Befehl &quot;%1&quot;.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="210"/>
        <source>Try &quot;colortool --help&quot;.</source>
        <translation>Siehe &quot;colortool --help&quot;.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="255"/>
        <source>The option --%1 needs a value.</source>
        <translation>Die Option --%1 braucht einen Wert.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="259"/>
        <location filename="ColorToolBooks.cpp" line="276"/>
        <source>Unknown option --%1.</source>
        <translation>Unbekannte Option --%1.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="246"/>
        <source>The option --%1 takes no value.</source>
        <translation>Die Option --%1 nimmt keinen Wert.</translation>
    </message>
    <message>
        <location filename="ColorToolConvert.cpp" line="103"/>
        <source>--tolerance needs --gamut.</source>
        <translation>--tolerance braucht --gamut.</translation>
    </message>
    <message>
        <location filename="ColorToolConvert.cpp" line="107"/>
        <source>The tolerance must be a number of 0 or more.</source>
        <translation>Die Toleranz muss eine Zahl von 0 oder mehr sein.</translation>
    </message>
    <message>
        <location filename="ColorToolConvert.cpp" line="152"/>
        <source>Cannot convert from %1 back to %2 for the gamut check: %3.</source>
        <translation>Für die Gamut-Prüfung kann nicht von %1 zurück nach %2 umgerechnet werden: %3.</translation>
    </message>
    <message>
        <location filename="ColorToolConvert.cpp" line="223"/>
        <location filename="ColorToolConvert.cpp" line="243"/>
        <source>The gamut check failed: %1.</source>
        <translation>Die Gamut-Prüfung ist fehlgeschlagen: %1.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="237"/>
        <location filename="ColorTool.cpp" line="263"/>
        <source>The option --%1 is given twice.</source>
        <translation>Die Option --%1 ist doppelt angegeben.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="128"/>
        <source>Usage: colortool COMMAND [OPTIONS] [ARGUMENTS]

Commands:
  deltae [--formula 76|94|cmc|2000] L1 a1 b1 L2 a2 b2
      The colour difference of two Lab colours, the first the reference
      (default 2000; all weights 1).
  convert --from PROFILE --to PROFILE [--intent N] [--match table|closest]
          [--gamut [--tolerance D]] [V ...]
      Converts one colour, or without values one colour per line of the
      standard input. PROFILE is an ICC file or &quot;lab&quot; or &quot;srgb&quot;. Values:
      Lab as L* a* b*, XYZ with Y 100 for white, RGB 0..255, CMYK and extra
      inks in percent. Intent: 0 perceptual, 1 relative colorimetric
      (default), 2 saturation, 3 absolute colorimetric. The colour picker
      and export-ase use absolute colorimetric: give --intent 3 for the
      page&apos;s numbers. Results outside 0..255 (RGB) or 0..100 (inks) are
      clipped to that range; with --gamut each line ends with &quot;clipped&quot;
      or &quot;unclipped&quot;. From Lab to a CMYK or RGB printer profile,
      --match closest gives the device values whose colour through the
      profile&apos;s device -&gt; Lab direction (absolute colorimetric after
      --intent 3, else relative colorimetric) lies closest to the input
      by ΔE 2000, within the ink limit of the profile&apos;s table; the
      default, table, gives the values of its Lab -&gt; device table.
      There --gamut adds two more fields: the ΔE 2000 between the input
      and the printed values converted back to Lab, then &quot;out-of-gamut&quot;
      when even the closest match stays above the tolerance, else
      &quot;in-gamut&quot;. --tolerance D sets that tolerance (default 2).
      A PROFILE given by a bare name that is not in the current folder is
      looked for in the colour directory, where the page lists printer
      profiles.
  spectrum [--illuminant NAME] [--observer 2|10] R380 ... R730
      L* a* b* of 36 reflectance factors (0..1, 380 to 730 nm in 10 nm
      steps); by default under D50 and the 2 degree observer.
      Illuminants: D50 D55 D65 D75 Daylight Tungsten A StudioTungsten E
      F1 ... F12.
  profile FILE
      The profile&apos;s device class, colour space, description and viewing
      illuminant (&quot;none&quot; without printer parameters).
  make-profile --type cmyk|rgb [--illuminant NAME] OUT.icc
      Writes a printer profile of a model printer (a coated offset press
      or an RGB inkjet) with printer parameters for the illuminant
      (default D50).
  set-illuminant IN.icc NAME OUT.icc
      Copies a printer profile with printer parameters for the
      illuminant added or replaced; every other tag stays as it was.
  export-ase --profile PRINTER.icc [--display PROFILE]
             [--match table|closest] OUT.ase
      Writes a swatch file of the colours on the standard input, one per
      line as a name, a tab and L* a* b* (UTF-8), with the device values
      the colour picker gives a new colour: CMYK for a CMYK printer,
      device RGB otherwise. One swatch per name, the first line wins.
      The display profile (for device RGB of printers with extra inks)
      is by default the desktop&apos;s, else the installed sRGB profile.
      Without any colour on the standard input nothing is written.
      --match closest exports the closest match as convert gives it
      (printers with more than four inks keep the table&apos;s values).
  export-cxf --profile PRINTER.icc [--display PROFILE] [--match M] OUT.cxf
  export-cgats --profile PRINTER.icc [--display PROFILE] [--match M] OUT.txt
      The colours of the standard input as for export-ase, written as a
      CxF3 document or a CGATS.17 text with their names, L* a* b* (D50,
      2 degree observer) and device values. Every line is a colour of
      its own; names may repeat. The files hold no spectra.
  export-gpl --profile PRINTER.icc [--display PROFILE] OUT.gpl
      The colours of the standard input as a palette for painting and
      drawing programs (GIMP, Inkscape, Krita, Scribus): each with its
      name and the screen colour (0..255) the colour picker shows.
  export-icc --profile PRINTER.icc [--display PROFILE] [--match M] OUT.icc
      The colours of the standard input as for export-ase, written as an
      ICC named color profile (version 2.4) with their names, L* a* b*
      (D50) and device values, every line a colour of its own. A name
      longer than the profile holds (31 bytes in UTF-8) is shortened
      between two characters, with a message; two colours of one name
      in the profile are refused.
  --version
      The program&apos;s version.

Numbers are printed as plain decimals separated by blanks, one result per
line. Exit status: 0 success, 1 bad input, 2 bad usage.
</source>
        <translation>Aufruf: colortool BEFEHL [OPTIONEN] [ARGUMENTE]

Befehle:
  deltae [--formula 76|94|cmc|2000] L1 a1 b1 L2 a2 b2
      Der Farbabstand zweier Lab-Farben, die erste ist die Referenz
      (Vorgabe 2000; alle Gewichte 1).
  convert --from PROFIL --to PROFIL [--intent N] [--match table|closest]
          [--gamut [--tolerance D]] [W ...]
      Rechnet eine Farbe um, ohne Werte eine Farbe je Zeile der
      Standardeingabe. PROFIL ist eine ICC-Datei oder &quot;lab&quot; oder &quot;srgb&quot;.
      Werte: Lab als L* a* b*, XYZ mit Y 100 für Weiß, RGB 0..255, CMYK und
      Zusatzfarben in Prozent. Intent: 0 perzeptiv, 1 relativ farbmetrisch
      (Vorgabe), 2 Sättigung, 3 absolut farbmetrisch. Der Farbwähler und
      export-ase rechnen absolut farbmetrisch: --intent 3 gibt die Zahlen
      der Seite. Ergebnisse außerhalb von 0..255 (RGB) oder 0..100 (Farben)
      werden auf diesen Bereich begrenzt; mit --gamut endet jede Zeile mit
      &quot;clipped&quot; oder &quot;unclipped&quot;. Von Lab in ein CMYK- oder RGB-Druckerprofil
      gibt --match closest die Gerätewerte, deren Farbe in der Richtung
      Gerät -&gt; Lab des Profils (absolut farbmetrisch nach --intent 3, sonst
      relativ farbmetrisch) der Eingabe nach ΔE 2000 am nächsten liegt,
      innerhalb der Farbmengengrenze der Tabelle des Profils; die Vorgabe,
      table, gibt die Werte seiner Tabelle Lab -&gt; Gerät. Dort fügt --gamut
      zwei Felder an: das ΔE 2000 zwischen der Eingabe und den ausgegebenen
      Werten zurück in Lab, dann &quot;out-of-gamut&quot;, wenn selbst die nächste
      Entsprechung über der Toleranz bleibt, sonst &quot;in-gamut&quot;.
      --tolerance D setzt diese Toleranz (Vorgabe 2).
      Ein PROFIL, das mit bloßem Namen angegeben und nicht im aktuellen
      Ordner ist, wird im Farbverzeichnis gesucht, in dem die Seite
      Druckerprofile auflistet.
  spectrum [--illuminant NAME] [--observer 2|10] R380 ... R730
      L* a* b* von 36 Remissionswerten (0..1, 380 bis 730 nm in Schritten
      von 10 nm); als Vorgabe unter D50 und dem 2-Grad-Beobachter.
      Lichtarten: D50 D55 D65 D75 Daylight Tungsten A StudioTungsten E
      F1 ... F12.
  profile DATEI
      Geräteklasse, Farbraum, Beschreibung und Betrachtungslichtart des
      Profils (&quot;none&quot; ohne Druckerparameter).
  make-profile --type cmyk|rgb [--illuminant NAME] AUSGABE.icc
      Schreibt ein Druckerprofil eines Modelldruckers (eine Offsetmaschine
      auf gestrichenem Papier oder ein RGB-Tintenstrahldrucker) mit
      Druckerparametern für die Lichtart (Vorgabe D50).
  set-illuminant EIN.icc NAME AUSGABE.icc
      Kopiert ein Druckerprofil und fügt Druckerparameter für die Lichtart
      hinzu oder ersetzt sie; alle anderen Tags bleiben unverändert.
  export-ase --profile DRUCKER.icc [--display PROFIL]
             [--match table|closest] AUSGABE.ase
      Schreibt eine Farbfelddatei der Farben der Standardeingabe, je Zeile
      ein Name, ein Tabulator und L* a* b* (UTF-8), mit den Gerätewerten,
      die der Farbwähler einer neuen Farbe gibt: CMYK für einen
      CMYK-Drucker, sonst Geräte-RGB. Ein Farbfeld je Name, die erste Zeile
      gilt. Das Bildschirmprofil (für Geräte-RGB von Druckern mit
      Zusatzfarben) ist als Vorgabe das des Desktops, sonst das installierte
      sRGB-Profil. Ohne Farbe auf der Standardeingabe wird nichts
      geschrieben. --match closest exportiert die nächste Entsprechung, wie
      convert sie gibt (Drucker mit mehr als vier Farben behalten die Werte
      der Tabelle).
  export-cxf --profile DRUCKER.icc [--display PROFIL] [--match M] AUSGABE.cxf
  export-cgats --profile DRUCKER.icc [--display PROFIL] [--match M] AUSGABE.txt
      Die Farben der Standardeingabe wie bei export-ase, geschrieben als
      CxF3-Dokument oder CGATS.17-Text mit Namen, L* a* b* (D50,
      2-Grad-Beobachter) und Gerätewerten. Jede Zeile ist eine eigene
      Farbe; Namen dürfen sich wiederholen. Die Dateien enthalten keine
      Spektren.
  export-gpl --profile DRUCKER.icc [--display PROFIL] AUSGABE.gpl
      Die Farben der Standardeingabe als Palette für Mal- und
      Zeichenprogramme (GIMP, Inkscape, Krita, Scribus): jede mit ihrem
      Namen und der Bildschirmfarbe (0..255), die der Farbwähler zeigt.
  export-icc --profile DRUCKER.icc [--display PROFIL] [--match M] AUSGABE.icc
      Die Farben der Standardeingabe wie bei export-ase, geschrieben als
      ICC-Named-Color-Profil (Version 2.4) mit Namen, L* a* b* (D50) und
      Gerätewerten; jede Zeile ist eine eigene Farbe. Ein Name, der
      länger ist, als das Profil aufnehmen kann (31 Bytes in UTF-8), wird
      zwischen zwei Zeichen gekürzt, mit einer Meldung; zwei Farben
      desselben Namens im Profil werden abgelehnt.
  --version
      Die Version des Programms.

Zahlen werden als einfache Dezimalzahlen durch Leerzeichen getrennt ausgegeben,
ein Ergebnis je Zeile. Rückgabewert: 0 Erfolg, 1 fehlerhafte Eingabe,
2 falscher Aufruf.
</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="340"/>
        <source>Unknown formula &quot;%1&quot;; use 76, 94, cmc or 2000.</source>
        <translation>Unbekannte Formel &quot;%1&quot;; möglich sind 76, 94, cmc oder 2000.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="342"/>
        <source>deltae needs six numbers: L1 a1 b1 L2 a2 b2.</source>
        <translation>deltae braucht sechs Zahlen: L1 a1 b1 L2 a2 b2.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="346"/>
        <location filename="ColorTool.cpp" line="399"/>
        <location filename="ColorToolBooks.cpp" line="264"/>
        <location filename="ColorToolConvert.cpp" line="272"/>
        <location filename="ColorToolConvert.cpp" line="288"/>
        <location filename="ColorToolExports.cpp" line="107"/>
        <source>&quot;%1&quot; is not a number.</source>
        <translation>&quot;%1&quot; ist keine Zahl.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="351"/>
        <source>The colours cannot be made: %1.</source>
        <translation>Die Farben lassen sich nicht anlegen: %1.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="362"/>
        <source>The difference cannot be computed: %1.</source>
        <translation>Der Farbabstand lässt sich nicht berechnen: %1.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="371"/>
        <source>--match is &quot;table&quot; or &quot;closest&quot;.</source>
        <translation>--match ist &quot;table&quot; oder &quot;closest&quot;.</translation>
    </message>
    <message>
        <location filename="ColorToolConvert.cpp" line="110"/>
        <source>convert needs --from PROFILE and --to PROFILE.</source>
        <translation>convert braucht --from PROFIL und --to PROFIL.</translation>
    </message>
    <message>
        <location filename="ColorToolConvert.cpp" line="116"/>
        <source>The intent must be 0, 1, 2 or 3.</source>
        <translation>Der Intent muss 0, 1, 2 oder 3 sein.</translation>
    </message>
    <message>
        <location filename="ColorToolConvert.cpp" line="132"/>
        <source>Cannot convert from %1 to %2: %3.</source>
        <translation>Umrechnung von %1 nach %2 nicht möglich: %3.</translation>
    </message>
    <message>
        <location filename="ColorToolConvert.cpp" line="146"/>
        <source>--match closest needs Lab to a CMYK or RGB printer profile.</source>
        <translation>--match closest braucht Lab in ein CMYK- oder RGB-Druckerprofil.</translation>
    </message>
    <message>
        <location filename="ColorToolConvert.cpp" line="187"/>
        <source>%1 values expected for %2, got %3.</source>
        <translation>%1 Werte für %2 erwartet, %3 erhalten.</translation>
    </message>
    <message>
        <location filename="ColorToolConvert.cpp" line="201"/>
        <location filename="ColorToolConvert.cpp" line="215"/>
        <source>The conversion failed: %1.</source>
        <translation>Die Umrechnung ist fehlgeschlagen: %1.</translation>
    </message>
    <message>
        <location filename="ColorToolConvert.cpp" line="223"/>
        <source>the printer&apos;s values do not convert back to Lab</source>
        <translation>die Werte des Druckers lassen sich nicht zurück in Lab umrechnen</translation>
    </message>
    <message>
        <location filename="ColorToolConvert.cpp" line="281"/>
        <location filename="ColorToolExports.cpp" line="93"/>
        <location filename="ColorToolExports.cpp" line="142"/>
        <location filename="ColorToolExports.cpp" line="187"/>
        <source>line %1: </source>
        <translation>Zeile %1: </translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="387"/>
        <location filename="ColorTool.cpp" line="496"/>
        <location filename="ColorTool.cpp" line="529"/>
        <source>Unknown illuminant &quot;%1&quot;.</source>
        <translation>Unbekannte Lichtart &quot;%1&quot;.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="393"/>
        <source>The observer must be 2 or 10.</source>
        <translation>Der Beobachter muss 2 oder 10 sein.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="395"/>
        <source>spectrum needs 36 reflectance factors (380 to 730 nm), got %1.</source>
        <translation>spectrum braucht 36 Remissionswerte (380 bis 730 nm), erhalten: %1.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="409"/>
        <source>The spectrum cannot be converted: %1.</source>
        <translation>Das Spektrum lässt sich nicht umrechnen: %1.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="422"/>
        <source>profile needs one profile file.</source>
        <translation>profile braucht eine Profildatei.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="480"/>
        <source>Cannot write %1: %2.</source>
        <translation>%1 lässt sich nicht schreiben: %2.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="491"/>
        <source>make-profile needs --type cmyk or --type rgb.</source>
        <translation>make-profile braucht --type cmyk oder --type rgb.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="498"/>
        <source>make-profile needs one output file.</source>
        <translation>make-profile braucht eine Ausgabedatei.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="520"/>
        <source>set-illuminant needs IN.icc NAME OUT.icc.</source>
        <translation>set-illuminant braucht EIN.icc NAME AUSGABE.icc.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="538"/>
        <location filename="ColorToolExports.cpp" line="44"/>
        <source>%1 is not a printer profile (its class is &quot;%2&quot;).</source>
        <translation>%1 ist kein Druckerprofil (seine Klasse ist &quot;%2&quot;).</translation>
    </message>
    <message>
        <location filename="ColorToolExports.cpp" line="31"/>
        <source>%1 needs --profile PRINTER.icc and one output file.</source>
        <translation>%1 braucht --profile DRUCKER.icc und eine Ausgabedatei.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="545"/>
        <source>The path of the profile %1 is longer than %2 characters.</source>
        <translation>Der Pfad des Profils %1 ist länger als %2 Zeichen.</translation>
    </message>
    <message>
        <location filename="ColorToolExports.cpp" line="47"/>
        <source>The printer profile %1 is neither RGB nor CMYK (with up to four extra inks).</source>
        <translation>Das Druckerprofil %1 ist weder RGB noch CMYK (mit bis zu vier Zusatzfarben).</translation>
    </message>
    <message>
        <location filename="ColorToolExports.cpp" line="100"/>
        <source>Expected a name, a tab and the three numbers L* a* b*.</source>
        <translation>Erwartet werden ein Name, ein Tabulator und die drei Zahlen L* a* b*.</translation>
    </message>
    <message>
        <location filename="ColorToolConvert.cpp" line="33"/>
        <location filename="ColorToolExports.cpp" line="112"/>
        <source>L* must lie within 0 to 100, a* and b* within -128 to 127.</source>
        <translation>L* muss zwischen 0 und 100 liegen, a* und b* zwischen -128 und 127.</translation>
    </message>
    <message>
        <location filename="ColorToolConvert.cpp" line="37"/>
        <source>R, G and B must lie within 0 to 255.</source>
        <translation>R, G und B müssen zwischen 0 und 255 liegen.</translation>
    </message>
    <message>
        <location filename="ColorToolConvert.cpp" line="45"/>
        <source>Ink values must lie within 0 to 100 %.</source>
        <translation>Farbwerte der Tinten müssen zwischen 0 und 100 % liegen.</translation>
    </message>
    <message>
        <location filename="ColorToolExports.cpp" line="68"/>
        <source>The printer profile %1 has more than four inks: its table&apos;s values are kept.</source>
        <translation>Das Druckerprofil %1 hat mehr als vier Farben: die Werte seiner Tabelle bleiben.</translation>
    </message>
    <message>
        <location filename="ColorToolExports.cpp" line="118"/>
        <source>The colour cannot be converted through the profiles.</source>
        <translation>Die Farbe lässt sich über die Profile nicht umrechnen.</translation>
    </message>
    <message>
        <location filename="ColorToolExports.cpp" line="143"/>
        <source>The name &quot;%1&quot; is taken by line %2; this colour is left out.</source>
        <translation>Der Name &quot;%1&quot; ist schon in Zeile %2 vergeben; diese Farbe wird ausgelassen.</translation>
    </message>
    <message>
        <location filename="ColorToolExports.cpp" line="154"/>
        <source>The swatch file %1 cannot be written.</source>
        <translation>Die Farbfelddatei %1 lässt sich nicht schreiben.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="431"/>
        <location filename="ColorTool.cpp" line="462"/>
        <location filename="ColorTool.cpp" line="534"/>
        <location filename="ColorTool.cpp" line="553"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location filename="ColorToolExports.cpp" line="128"/>
        <source>No colours on the standard input; %1 is not written.</source>
        <translation>Keine Farben auf der Standardeingabe; %1 wird nicht geschrieben.</translation>
    </message>
    <message>
        <location filename="ColorTool.cpp" line="510"/>
        <location filename="ColorToolBooks.cpp" line="131"/>
        <location filename="ColorToolBooks.cpp" line="210"/>
        <source>Cannot write %1 (%2).</source>
        <translation>%1 lässt sich nicht schreiben (%2).</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="58"/>
        <source>
Colour books (JSON scrambled with the book key, as the colour picker reads them):
  book pack [--key KEY] IN.json OUT.json
      Scrambles a JSON book into a book file. The JSON text is an array of
      colours {&quot;code&quot;: NAME, &quot;lab&quot;: {&quot;l&quot;, &quot;a&quot;, &quot;b&quot;}, &quot;rgb&quot;: {&quot;r&quot;, &quot;g&quot;, &quot;b&quot;}}.
  book pack [--key KEY] --from FILE OUT.json
      Makes a book of the colours of a CxF3, CGATS, swatch (.ase) or
      palette (.gpl) file: their names and Lab (from a spectrum under D50,
      2 degrees; RGB swatches and palette colours through sRGB), with RGB
      from Lab through sRGB. Of a name given twice the first colour is
      kept; CMYK swatches are left out.
  book unpack [--key KEY] BOOK.json
      Writes the JSON text of a book file to the standard output.
  book list [--key KEY] BOOK.json
      One line per colour: name, tab, L* a* b*, tab, R G B.
  book find [--key KEY] [--folder DIR] TEXT
      The colours whose names contain TEXT (any letter case) in the books of
      DIR and its subfolders (by default the colour book folder): book,
      tab, name, tab, L* a* b*, tab, R G B.
  book nearest [--key KEY] [--folder DIR] [--count N] L a b
      The N (default 5) colours of those books closest to L* a* b* by
      Delta E 2000: Delta E, tab, book, tab, name, tab, L* a* b*.
  Without --key the program&apos;s own book key is used.
</source>
        <translation>
Farbbücher (JSON, mit dem Buchschlüssel verschlüsselt, wie der Color Picker sie liest):
  book pack [--key SCHLÜSSEL] EIN.json AUS.json
      Verschlüsselt ein JSON-Buch zu einer Buchdatei. Der JSON-Text ist ein
      Array von Farben {&quot;code&quot;: NAME, &quot;lab&quot;: {&quot;l&quot;, &quot;a&quot;, &quot;b&quot;}, &quot;rgb&quot;: {&quot;r&quot;, &quot;g&quot;, &quot;b&quot;}}.
  book pack [--key SCHLÜSSEL] --from DATEI AUS.json
      Macht ein Buch aus den Farben einer CxF3-, CGATS-, Farbfeld- (.ase)
      oder Palettendatei (.gpl): ihre Namen und Lab (aus einem Spektrum unter
      D50, 2 Grad; RGB-Farbfelder und Palettenfarben über sRGB), mit RGB aus
      Lab über sRGB. Von einem doppelten Namen bleibt die erste Farbe;
      CMYK-Farbfelder bleiben weg.
  book unpack [--key SCHLÜSSEL] BUCH.json
      Schreibt den JSON-Text einer Buchdatei in die Standardausgabe.
  book list [--key SCHLÜSSEL] BUCH.json
      Eine Zeile je Farbe: Name, Tabulator, L* a* b*, Tabulator, R G B.
  book find [--key SCHLÜSSEL] [--folder ORDNER] TEXT
      Die Farben, deren Namen TEXT enthalten (gleich welche Schreibung), in den
      Büchern von ORDNER und seinen Unterordnern (ohne Angabe im Farbbuchordner):
      Buch, Tabulator, Name, Tabulator, L* a* b*, Tabulator, R G B.
  book nearest [--key SCHLÜSSEL] [--folder ORDNER] [--count N] L a b
      Die N (ohne Angabe 5) Farben dieser Bücher, die L* a* b* nach Delta E 2000
      am nächsten sind: Delta E, Tabulator, Buch, Tabulator, Name, Tabulator, L* a* b*.
  Ohne --key gilt der eigene Buchschlüssel des Programms.
</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="86"/>
        <source>book needs pack, unpack, list, find or nearest.</source>
        <translation>book braucht pack, unpack, list, find oder nearest.</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="97"/>
        <source>The key must not be empty.</source>
        <translation>Der Schlüssel darf nicht leer sein.</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="109"/>
        <source>Unknown book command &quot;%1&quot;; use pack, unpack, list, find or nearest.</source>
        <translation>Unbekannter Buchbefehl &quot;%1&quot;; möglich sind pack, unpack, list, find und nearest.</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="117"/>
        <source>book pack needs IN.json and OUT.json.</source>
        <translation>book pack braucht EIN.json und AUS.json.</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="123"/>
        <location filename="ColorToolBooks.cpp" line="222"/>
        <source>Cannot read %1 (%2).</source>
        <translation>%1 lässt sich nicht lesen (%2).</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="138"/>
        <source>book pack --from FILE needs one OUT.json.</source>
        <translation>book pack --from DATEI braucht eine AUS.json.</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="156"/>
        <source>The conversions between Lab and sRGB cannot be made: %1.</source>
        <translation>Die Umrechnungen zwischen Lab und sRGB lassen sich nicht herstellen: %1.</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="174"/>
        <source>Colour %1</source>
        <translation>Farbe %1</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="187"/>
        <source>%1: the colour &quot;%2&quot; cannot be converted.</source>
        <translation>%1: die Farbe „%2“ lässt sich nicht umrechnen.</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="203"/>
        <source>Colours left out for a name given before: %1.</source>
        <translation>Weggelassene Farben mit einem schon vergebenen Namen: %1.</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="205"/>
        <source>CMYK swatches left out (their Lab needs a printer profile): %1.</source>
        <translation>Weggelassene CMYK-Farbfelder (ihr Lab braucht ein Druckerprofil): %1.</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="207"/>
        <source>%1 holds no colour for a book.</source>
        <translation>%1 enthält keine Farbe für ein Buch.</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="217"/>
        <source>book unpack needs one book file.</source>
        <translation>book unpack braucht eine Buchdatei.</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="239"/>
        <source>book list needs one book file.</source>
        <translation>book list braucht eine Buchdatei.</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="260"/>
        <source>book nearest needs three numbers: L a b.</source>
        <translation>book nearest braucht drei Zahlen: L a b.</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="270"/>
        <source>The count must be a whole number of at least 1.</source>
        <translation>Die Anzahl muss eine ganze Zahl von mindestens 1 sein.</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="274"/>
        <source>book find needs the text to look for.</source>
        <translation>book find braucht den gesuchten Text.</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="282"/>
        <source>There is no folder %1.</source>
        <translation>Es gibt keinen Ordner %1.</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="342"/>
        <source>There are no colours in the books of %1.</source>
        <translation>Die Bücher in %1 enthalten keine Farben.</translation>
    </message>
    <message>
        <location filename="ColorToolBooks.cpp" line="344"/>
        <source>No colour&apos;s name contains &quot;%1&quot;.</source>
        <translation>Kein Farbname enthält &quot;%1&quot;.</translation>
    </message>
</context>
</TS>
