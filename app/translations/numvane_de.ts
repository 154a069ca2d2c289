<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>numvane::TCalculatorAccessible</name>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Calculator</source>
        <translation>Rechner</translation>
    </message>
    <message>
        <source>display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>separator</source>
        <translation>Trennlinie</translation>
    </message>
    <message>
        <source>entry</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>total</source>
        <translation>Summe</translation>
    </message>
    <message>
        <source>item count</source>
        <translation>Postenzähler</translation>
    </message>
    <message>
        <source>blank</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>tape</source>
        <translation>Papierstreifen</translation>
    </message>
</context>
<context>
    <name>numvane::TCommandLine</name>
    <message>
        <source>show this help and exit</source>
        <translation>diese Hilfe anzeigen und beenden</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>die Version anzeigen und beenden</translation>
    </message>
    <message>
        <source>The adding-machine calculator with a printing paper tape: one small window that
stays on top. Only one copy runs in a session; starting it again brings the
running window to the front.
</source>
        <translation>Der Addierrechner mit druckendem Papierstreifen: ein kleines Fenster, das
immer im Vordergrund bleibt. Pro Sitzung läuft nur eine Instanz; ein erneuter
Start holt das laufende Fenster nach vorn.
</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>Other arguments are ignored, except the Qt toolkit&apos;s own options such as
-platform NAME. The keyboard map is in numvane(1); numvane-tape(1) is the same
adding machine on a terminal.
</source>
        <translation>Andere Argumente werden ignoriert, außer den Optionen des Qt-Toolkits wie
-platform NAME. Die Tastenbelegung steht in numvane(1); numvane-tape(1) ist
derselbe Addierrechner im Terminal.
</translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>Schreiben auf die Standardausgabe nicht möglich: %1</translation>
    </message>
    <message>
        <source>Usage: numvane [-h | --help | --version]</source>
        <translation>Aufruf: numvane [-h | --help | --version]</translation>
    </message>
</context>
<context>
    <name>numvane::TCustomCalculator</name>
    <message>
        <source>the clipboard did not answer within %1 seconds; nothing was pasted</source>
        <translation>die Zwischenablage hat nicht innerhalb von %1 Sekunden geantwortet; nichts wurde eingefügt</translation>
    </message>
</context>
<context>
    <name>numvane::TF1</name>
    <message>
        <source>no single-instance lock</source>
        <translation>keine Einzelinstanz-Sperre</translation>
    </message>
    <message>
        <source>&amp;Keep Tape</source>
        <translation>Streifen &amp;behalten</translation>
    </message>
    <message>
        <source>The tape is not being kept: %1</source>
        <translation>Der Papierstreifen wird nicht behalten: %1</translation>
    </message>
    <message>
        <source>Print Tape</source>
        <translation>Papierstreifen drucken</translation>
    </message>
    <message>
        <source>the printer could not be started</source>
        <translation>der Drucker konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>the file could not be written</source>
        <translation>die Datei konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Plain text (*.txt)</source>
        <translation>Reiner Text (*.txt)</translation>
    </message>
    <message>
        <source>CSV for spreadsheets (*.csv)</source>
        <translation>CSV für Tabellenkalkulationen (*.csv)</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>%1 fehlt</translation>
    </message>
    <message>
        <source>The print module could not be loaded: %1.</source>
        <translation>Das Druckmodul konnte nicht geladen werden: %1.</translation>
    </message>
    <message>
        <source>There is no tape.</source>
        <translation>Es gibt keinen Papierstreifen.</translation>
    </message>
    <message>
        <source>Save Tape As</source>
        <translation>Papierstreifen speichern unter</translation>
    </message>
    <message>
        <source>The tape could not be saved to %1:
%2</source>
        <translation>Der Papierstreifen konnte nicht in %1 gespeichert werden:
%2</translation>
    </message>
    <message>
        <source>Printing failed.</source>
        <translation>Das Drucken ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The tape could not be printed:
%1</source>
        <translation>Der Papierstreifen konnte nicht gedruckt werden:
%1</translation>
    </message>
    <message>
        <source>  Numvane</source>
        <translation>  Numvane</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Copy Tape</source>
        <translation>Streifen kopieren</translation>
    </message>
    <message>
        <source>Copy &amp;Number</source>
        <translation>&amp;Zahl kopieren</translation>
    </message>
    <message>
        <source>&amp;Save Tape As…</source>
        <translation>Streifen &amp;speichern unter…</translation>
    </message>
    <message>
        <source>&amp;Print Tape…</source>
        <translation>Streifen &amp;drucken…</translation>
    </message>
    <message>
        <source>&amp;Item Count</source>
        <translation>&amp;Postenzähler</translation>
    </message>
    <message>
        <source>&amp;Appearance</source>
        <translation>&amp;Aussehen</translation>
    </message>
    <message>
        <source>&amp;Classic</source>
        <translation>&amp;Klassisch</translation>
    </message>
    <message>
        <source>&amp;Dark</source>
        <translation>&amp;Dunkel</translation>
    </message>
    <message>
        <source>&amp;High Contrast</source>
        <translation>&amp;Hoher Kontrast</translation>
    </message>
    <message>
        <source>&amp;Follow Desktop</source>
        <translation>&amp;Wie der Desktop</translation>
    </message>
    <message>
        <source>Keyboard Ke&amp;ys</source>
        <translation>&amp;Tastaturbelegung</translation>
    </message>
    <message>
        <source>Click to visit Corvell Ltd Web Site for more freeware</source>
        <translation>Klicken, um die Website von Corvell Ltd mit weiterer Freeware zu besuchen</translation>
    </message>
    <message>
        <source>Numvane (c) 2026 Corvell Ltd</source>
        <translation>Numvane © 2026 Corvell Ltd</translation>
    </message>
    <message>
        <source>not kept: %1</source>
        <translation>nicht behalten: %1</translation>
    </message>
    <message>
        <source>not remembered: %1</source>
        <translation>nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>tape-%1</source>
        <translation>streifen-%1</translation>
    </message>
    <message>
        <source>Keep Tape</source>
        <translation>Streifen behalten</translation>
    </message>
    <message>
        <source>Stop keeping the tape and delete the kept tape?</source>
        <translation>Den Papierstreifen nicht mehr behalten und den behaltenen Papierstreifen löschen?</translation>
    </message>
    <message>
        <source>The tape on the screen stays until you close the calculator, but it will not come back at the next start.</source>
        <translation>Der Papierstreifen auf dem Bildschirm bleibt, bis Sie den Rechner schließen, kommt aber beim nächsten Start nicht wieder.</translation>
    </message>
    <message>
        <source>&amp;Delete Kept Tape</source>
        <translation>Behaltenen Streifen &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Go On Keeping</source>
        <translation>&amp;Weiter behalten</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>B&amp;eenden</translation>
    </message>
</context>
<context>
    <name>numvane::TKeptTape</name>
    <message>
        <source>disk full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>folder read-only</source>
        <translation>Ordner schreibgeschützt</translation>
    </message>
    <message>
        <source>no data folder</source>
        <translation>kein Datenordner</translation>
    </message>
    <message>
        <source>line too long</source>
        <translation>Zeile zu lang</translation>
    </message>
    <message>
        <source>cannot write</source>
        <translation>Schreiben nicht möglich</translation>
    </message>
    <message>
        <source>the kept tape %1 could not be read (%2); </source>
        <translation>der behaltene Papierstreifen %1 konnte nicht gelesen werden (%2); </translation>
    </message>
    <message>
        <source>it could not be moved aside either; </source>
        <translation>er konnte auch nicht beiseitegelegt werden; </translation>
    </message>
    <message>
        <source>it was moved aside to %1; </source>
        <translation>er wurde nach %1 verschoben; </translation>
    </message>
    <message>
        <source>starting with blank paper</source>
        <translation>es geht mit leerem Papier weiter</translation>
    </message>
    <message>
        <source>the kept tape %1 had %2 damaged bytes; the lines around them were put back</source>
        <translation>der behaltene Papierstreifen %1 hatte %2 beschädigte Bytes; die Zeilen um sie herum wurden wiederhergestellt</translation>
    </message>
    <message>
        <source>the tape is not being kept: %1; trying again at the next line</source>
        <translation>der Papierstreifen wird nicht behalten: %1; neuer Versuch bei der nächsten Zeile</translation>
    </message>
    <message>
        <source>the kept tape could not be deleted: %1</source>
        <translation>der behaltene Papierstreifen konnte nicht gelöscht werden: %1</translation>
    </message>
    <message>
        <source>the tape is being kept again in %1</source>
        <translation>der Papierstreifen wird wieder in %1 behalten</translation>
    </message>
    <message>
        <source>in use by another copy</source>
        <translation>von einer anderen Instanz belegt</translation>
    </message>
    <message>
        <source>folder not private</source>
        <translation>Ordner nicht privat</translation>
    </message>
    <message>
        <source>file not private</source>
        <translation>Datei nicht privat</translation>
    </message>
    <message>
        <source>the tape is not being kept: %1; it stays in memory only</source>
        <translation>der Papierstreifen wird nicht behalten: %1; er bleibt nur im Arbeitsspeicher</translation>
    </message>
    <message>
        <source> and the damaged journal was moved aside to %1</source>
        <translation> und das beschädigte Journal wurde nach %1 verschoben</translation>
    </message>
    <message>
        <source>a kept tape found at %1 was moved aside to %2, not written over</source>
        <translation>ein in %1 gefundener behaltener Papierstreifen wurde nach %2 verschoben, nicht überschrieben</translation>
    </message>
</context>
<context>
    <name>numvane::TKeyHelp</name>
    <message>
        <source>clear tape</source>
        <translation>Streifen löschen</translation>
    </message>
    <message>
        <source>backspace</source>
        <translation>Rückschritt</translation>
    </message>
    <message>
        <source>clear entry</source>
        <translation>Eingabe löschen</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>alles löschen</translation>
    </message>
    <message>
        <source>plus</source>
        <translation>plus</translation>
    </message>
    <message>
        <source>minus</source>
        <translation>minus</translation>
    </message>
    <message>
        <source>times</source>
        <translation>mal</translation>
    </message>
    <message>
        <source>divided by</source>
        <translation>geteilt durch</translation>
    </message>
    <message>
        <source>decimal point</source>
        <translation>Dezimaltrennzeichen</translation>
    </message>
    <message>
        <source>equals</source>
        <translation>gleich</translation>
    </message>
    <message>
        <source>reciprocal</source>
        <translation>Kehrwert</translation>
    </message>
    <message>
        <source>change sign</source>
        <translation>Vorzeichenwechsel</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>square root</source>
        <translation>Quadratwurzel</translation>
    </message>
    <message>
        <source>memory clear</source>
        <translation>Speicher löschen</translation>
    </message>
    <message>
        <source>memory recall</source>
        <translation>Speicher abrufen</translation>
    </message>
    <message>
        <source>memory store</source>
        <translation>in Speicher ablegen</translation>
    </message>
    <message>
        <source>memory add</source>
        <translation>zum Speicher addieren</translation>
    </message>
    <message>
        <source>memory subtract</source>
        <translation>vom Speicher subtrahieren</translation>
    </message>
    <message>
        <source>scroll the tape up a page</source>
        <translation>den Streifen eine Seite nach oben rollen</translation>
    </message>
    <message>
        <source>scroll the tape down a page</source>
        <translation>den Streifen eine Seite nach unten rollen</translation>
    </message>
    <message>
        <source>the top of the tape</source>
        <translation>zum Anfang des Streifens</translation>
    </message>
    <message>
        <source>the end of the tape</source>
        <translation>zum Ende des Streifens</translation>
    </message>
    <message>
        <source>open the pop-up menu</source>
        <translation>das Kontextmenü öffnen</translation>
    </message>
    <message>
        <source>copy the display</source>
        <translation>die Anzeige kopieren</translation>
    </message>
    <message>
        <source>paste a calculation</source>
        <translation>eine Rechnung einfügen</translation>
    </message>
</context>
<context>
    <name>numvane::TKeyNames</name>
    <message>
        <source>Ctrl</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Umschalt</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Entf</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Rücktaste</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Page Up</source>
        <translation>Bild auf</translation>
    </message>
    <message>
        <source>Page Down</source>
        <translation>Bild ab</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
</context>
<context>
    <name>numvane::TKeyboardKeysWindow</name>
    <message>
        <source>Keyboard Keys</source>
        <translation>Tastaturbelegung</translation>
    </message>
    <message>
        <source>Keyboard keys</source>
        <translation>Tastaturbelegung</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Taste</translation>
    </message>
    <message>
        <source>Does</source>
        <translation>Funktion</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Tastatur</translation>
    </message>
</context>
<context>
    <name>numvane::TSingleInstance</name>
    <message>
        <source>%1 is not a directory</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>%1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>%1 is not below %2</source>
        <translation>%1 liegt nicht unterhalb von %2</translation>
    </message>
    <message>
        <source>no folder to try</source>
        <translation>kein Ordner zum Versuchen</translation>
    </message>
    <message>
        <source>no private folder for the single-instance lock: %1</source>
        <translation>kein privater Ordner für die Einzelinstanz-Sperre: %1</translation>
    </message>
    <message>
        <source>cannot open the single-instance lock %1: %2</source>
        <translation>die Einzelinstanz-Sperre %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>cannot lock %1: %2</source>
        <translation>%1 kann nicht gesperrt werden: %2</translation>
    </message>
    <message>
        <source>cannot listen on %1: the path is too long for a socket</source>
        <translation>an %1 kann nicht gelauscht werden: der Pfad ist für einen Socket zu lang</translation>
    </message>
    <message>
        <source>cannot listen on %1: %2</source>
        <translation>an %1 kann nicht gelauscht werden: %2</translation>
    </message>
</context>
<context>
    <name>numvane::TUserSettings</name>
    <message>
        <source>cannot make the settings folder %1</source>
        <translation>der Einstellungsordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>cannot write the settings file %1</source>
        <translation>die Einstellungsdatei %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the settings file %1 has %2 bytes, more than %3: not read (the defaults are used) and left as it is</source>
        <translation>die Einstellungsdatei %1 hat %2 Bytes, mehr als %3: nicht gelesen (die Standardwerte gelten) und unverändert gelassen</translation>
    </message>
    <message>
        <source>the settings file %1 is too large to be changed; the change holds until the program ends</source>
        <translation>die Einstellungsdatei %1 ist zu groß, um geändert zu werden; die Änderung gilt bis zum Ende des Programms</translation>
    </message>
    <message>
        <source>settings file too large</source>
        <translation>Einstellungsdatei zu groß</translation>
    </message>
    <message>
        <source>cannot write</source>
        <translation>Schreiben nicht möglich</translation>
    </message>
</context>
<context>
    <name>numvane::TWindowSystemStart</name>
    <message>
        <source>cannot open a window: %1</source>
        <translation>Fenster kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>Qt&apos;s Wayland platform plugin is not installed; install the package qt6-wayland</source>
        <translation>das Wayland-Plattform-Plugin von Qt ist nicht installiert; installieren Sie das Paket qt6-wayland</translation>
    </message>
    <message>
        <source>cannot connect to the Wayland display &quot;%1&quot; (WAYLAND_DISPLAY)</source>
        <translation>keine Verbindung zur Wayland-Anzeige „%1“ (WAYLAND_DISPLAY)</translation>
    </message>
    <message>
        <source>no display: neither WAYLAND_DISPLAY nor DISPLAY is set (numvane --help needs none)</source>
        <translation>keine Anzeige: weder WAYLAND_DISPLAY noch DISPLAY ist gesetzt (numvane --help braucht keine)</translation>
    </message>
    <message>
        <source>cannot connect to the X display &quot;%1&quot; (DISPLAY)</source>
        <translation>keine Verbindung zur X-Anzeige „%1“ (DISPLAY)</translation>
    </message>
    <message>
        <source>Qt&apos;s platform plugin &quot;%1&quot; could not start; check QT_QPA_PLATFORM or -platform</source>
        <translation>das Plattform-Plugin „%1“ von Qt konnte nicht starten; prüfen Sie QT_QPA_PLATFORM oder -platform</translation>
    </message>
</context>
<context>
    <name>numvane::main</name>
    <message>
        <source>the main form&apos;s description is refused: %1</source>
        <translation>die Beschreibung des Hauptfensters wird abgelehnt: %1</translation>
    </message>
    <message>
        <source>%1 (a second start cannot bring this window forward)</source>
        <translation>%1 (ein zweiter Start kann dieses Fenster nicht nach vorn holen)</translation>
    </message>
    <message>
        <source>running without the single-instance guard: %1</source>
        <translation>läuft ohne Einzelinstanz-Schutz: %1</translation>
    </message>
</context>
</TS>
