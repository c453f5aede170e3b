<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>TFileTransferWindow</name>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 MB/s</translation>
    </message>
    <message>
        <source>%1 kB/s</source>
        <translation>%1 kB/s</translation>
    </message>
    <message>
        <source>file:</source>
        <translation>Datei:</translation>
    </message>
    <message>
        <source>protocol:</source>
        <translation>Protokoll:</translation>
    </message>
    <message>
        <source>done:</source>
        <translation>übertragen:</translation>
    </message>
    <message>
        <source>rate:</source>
        <translation>Rate:</translation>
    </message>
    <message>
        <source>time left:</source>
        <translation>Restzeit:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>(named by the sender)</source>
        <translation>(vom Sender benannt)</translation>
    </message>
    <message>
        <source>%1, sending</source>
        <translation>%1, senden</translation>
    </message>
    <message>
        <source>%1, receiving</source>
        <translation>%1, empfangen</translation>
    </message>
    <message>
        <source>%1 of %2 bytes</source>
        <translation>%1 von %2 Bytes</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>file transfer</source>
        <translation>Dateiübertragung</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Failed to read options file</source>
        <translation>Die Optionsdatei konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>It is kept as it is: this run&apos;s changes to it will not be saved</source>
        <translation>Sie bleibt unverändert: Änderungen in dieser Sitzung werden nicht gespeichert</translation>
    </message>
    <message>
        <source>Select the text you want to copy using the mouse,
then press control-C to copy it to the clipboard.
When finished, press ENTER to exit this view.</source>
        <translation>Wählen Sie den zu kopierenden Text mit der Maus aus
und drücken Sie Strg+C, um ihn in die Zwischenablage zu kopieren.
Drücken Sie danach die EINGABETASTE, um diese Ansicht zu verlassen.</translation>
    </message>
    <message>
        <source>Vantrel64: %1 was not read whole (%2): kept as it is, not saved
</source>
        <translation>Vantrel64: %1 wurde nicht vollständig gelesen (%2): unverändert behalten, nicht gespeichert
</translation>
    </message>
    <message>
        <source>Failed to write to options file</source>
        <translation>Die Optionsdatei konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>console mode</source>
        <translation>Konsolenmodus</translation>
    </message>
    <message>
        <source>script: %1</source>
        <translation>Skript: %1</translation>
    </message>
    <message>
        <source>time since last Rx</source>
        <translation>Zeit seit dem letzten Empfang (Rx)</translation>
    </message>
    <message>
        <source>time since last Tx</source>
        <translation>Zeit seit dem letzten Senden (Tx)</translation>
    </message>
    <message>
        <source>Rx buffer usage</source>
        <translation>Belegung des Empfangspuffers</translation>
    </message>
    <message>
        <source>size of paste buffer</source>
        <translation>Größe des Einfügepuffers</translation>
    </message>
    <message>
        <source>last byte received (hex), cursor row and column, code of the last key pressed</source>
        <translation>zuletzt empfangenes Byte (hex), Zeile und Spalte des Cursors, Code der zuletzt gedrückten Taste</translation>
    </message>
    <message>
        <source>the link: online, or waiting for a device</source>
        <translation>die Verbindung: online oder wartet auf ein Gerät</translation>
    </message>
    <message>
        <source>logging to a file</source>
        <translation>Protokoll in eine Datei</translation>
    </message>
    <message>
        <source>modem lines DTR RTS CTS DSR: capitals on, small letters off (### offline, ??? not known)</source>
        <translation>Modemleitungen DTR RTS CTS DSR: Großbuchstaben an, Kleinbuchstaben aus (### offline, ??? unbekannt)</translation>
    </message>
    <message>
        <source>Text Files (*.TXT) (*.txt);;Basic Files (*.BAS) (*.bas);;All Files (*.*) (*)</source>
        <translation>Textdateien (*.TXT) (*.txt);;Basic-Dateien (*.BAS) (*.bas);;Alle Dateien (*.*) (*)</translation>
    </message>
    <message>
        <source>Select screen font</source>
        <translation>Bildschirmschrift wählen</translation>
    </message>
    <message>
        <source>Selected font size is too small</source>
        <translation>Die gewählte Schriftgröße ist zu klein</translation>
    </message>
    <message>
        <source>Selected font size is too large</source>
        <translation>Die gewählte Schriftgröße ist zu groß</translation>
    </message>
    <message>
        <source>need: %1 x %2 pixels</source>
        <translation>benötigt: %1 x %2 Pixel</translation>
    </message>
    <message>
        <source>have: %1 x %2 pixels</source>
        <translation>vorhanden: %1 x %2 Pixel</translation>
    </message>
    <message>
        <source>Macro Ctrl+F%1 not sent:</source>
        <translation>Makro Strg+F%1 nicht gesendet:</translation>
    </message>
    <message>
        <source>Macro Ctrl+F%1:</source>
        <translation>Makro Strg+F%1:</translation>
    </message>
    <message>
        <source>run script</source>
        <translation>Skript ausführen</translation>
    </message>
    <message>
        <source>Lua scripts (*.lua);;All Files (*.*) (*)</source>
        <translation>Lua-Skripte (*.lua);;Alle Dateien (*.*) (*)</translation>
    </message>
    <message>
        <source>Script failed:</source>
        <translation>Skript fehlgeschlagen:</translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>ended: status %1</source>
        <translation>beendet: Status %1</translation>
    </message>
    <message>
        <source>save screen as PNG</source>
        <translation>Bildschirm als PNG speichern</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>PNG-Bilder (*.png)</translation>
    </message>
    <message>
        <source>Failed to save the screen picture</source>
        <translation>Das Bildschirmbild konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Vantrel64: could not save the screen picture %1: %2
</source>
        <translation>Vantrel64: Das Bildschirmbild %1 konnte nicht gespeichert werden: %2
</translation>
    </message>
    <message>
        <source>send file</source>
        <translation>Datei senden</translation>
    </message>
    <message>
        <source>receive file</source>
        <translation>Datei empfangen</translation>
    </message>
    <message>
        <source>protocol:</source>
        <translation>Protokoll:</translation>
    </message>
    <message>
        <source>A file transfer is running</source>
        <translation>Eine Dateiübertragung läuft</translation>
    </message>
    <message>
        <source>A paste is running: cancel it first</source>
        <translation>Ein Einfügen läuft: brechen Sie es zuerst ab</translation>
    </message>
    <message>
        <source>Not connected: connect to the device first</source>
        <translation>Nicht verbunden: verbinden Sie sich zuerst mit dem Gerät</translation>
    </message>
    <message>
        <source>receive into folder</source>
        <translation>in Ordner empfangen</translation>
    </message>
    <message>
        <source>The device starts a ZMODEM send.
Receive it into %1?</source>
        <translation>Das Gerät beginnt eine ZMODEM-Sendung.
In %1 empfangen?</translation>
    </message>
    <message>
        <source>console mode (VT220 / xterm subset, UTF-8)</source>
        <translation>Konsolenmodus (VT220-/xterm-Teilmenge, UTF-8)</translation>
    </message>
    <message>
        <source>CONNECT</source>
        <translation>VERBINDEN</translation>
    </message>
    <message>
        <source>DISCONNECT</source>
        <translation>TRENNEN</translation>
    </message>
    <message>
        <source>LOG to file</source>
        <translation>PROTOKOLL in Datei</translation>
    </message>
    <message>
        <source>STOP logging</source>
        <translation>Protokoll BEENDEN</translation>
    </message>
    <message>
        <source>select/copy text</source>
        <translation>Text auswählen/kopieren</translation>
    </message>
    <message>
        <source>paste</source>
        <translation>einfügen</translation>
    </message>
    <message>
        <source>from clipboard</source>
        <translation>aus der Zwischenablage</translation>
    </message>
    <message>
        <source>from text file</source>
        <translation>aus einer Textdatei</translation>
    </message>
    <message>
        <source>CANCEL paste</source>
        <translation>Einfügen ABBRECHEN</translation>
    </message>
    <message>
        <source>screen font</source>
        <translation>Bildschirmschrift</translation>
    </message>
    <message>
        <source>font colour</source>
        <translation>Schriftfarbe</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>WHITE</source>
        <translation>WEISS</translation>
    </message>
    <message>
        <source>swap B/W</source>
        <translation>S/W tauschen</translation>
    </message>
    <message>
        <source>dimmable text</source>
        <translation>dimmbarer Text</translation>
    </message>
    <message>
        <source>enabled</source>
        <translation>aktiviert</translation>
    </message>
    <message>
        <source>bright #1</source>
        <translation>hell #1</translation>
    </message>
    <message>
        <source>bright #2</source>
        <translation>hell #2</translation>
    </message>
    <message>
        <source>palette editor</source>
        <translation>Palette bearbeiten</translation>
    </message>
    <message>
        <source>clear/reset</source>
        <translation>löschen/zurücksetzen</translation>
    </message>
    <message>
        <source>graphics layer</source>
        <translation>Grafikebene</translation>
    </message>
    <message>
        <source>text layer</source>
        <translation>Textebene</translation>
    </message>
    <message>
        <source>ring buffer</source>
        <translation>Ringpuffer</translation>
    </message>
    <message>
        <source>RESET terminal</source>
        <translation>Terminal ZURÜCKSETZEN</translation>
    </message>
    <message>
        <source>diagnostics</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>Rx Data -&gt; console</source>
        <translation>Rx-Daten -&gt; Konsole</translation>
    </message>
    <message>
        <source>VT and GFX codes</source>
        <translation>VT- und GFX-Codes</translation>
    </message>
    <message>
        <source>OPTIONS</source>
        <translation>OPTIONEN</translation>
    </message>
    <message>
        <source>keys and about…</source>
        <translation>Tasten und Info…</translation>
    </message>
    <message>
        <source>exit</source>
        <translation>beenden</translation>
    </message>
    <message>
        <source>Vantrel64 serial terminal</source>
        <translation>Vantrel64 – serielles Terminal</translation>
    </message>
    <message>
        <source>auto-reconnect</source>
        <translation>automatisch neu verbinden</translation>
    </message>
    <message>
        <source>wait for a new device</source>
        <translation>auf ein neues Gerät warten</translation>
    </message>
    <message>
        <source>macros…</source>
        <translation>Makros…</translation>
    </message>
    <message>
        <source>stop script</source>
        <translation>Skript anhalten</translation>
    </message>
    <message>
        <source>clear history</source>
        <translation>Verlauf löschen</translation>
    </message>
    <message>
        <source>LF as CR LF</source>
        <translation>LF als CR LF</translation>
    </message>
    <message>
        <source>CR as CR LF</source>
        <translation>CR als CR LF</translation>
    </message>
    <message>
        <source>Enter sends CR</source>
        <translation>Eingabe sendet CR</translation>
    </message>
    <message>
        <source>Enter sends LF</source>
        <translation>Eingabe sendet LF</translation>
    </message>
    <message>
        <source>Enter sends CR LF</source>
        <translation>Eingabe sendet CR LF</translation>
    </message>
    <message>
        <source>copy screen picture</source>
        <translation>Bildschirmbild kopieren</translation>
    </message>
    <message>
        <source>ZMODEM: offer to receive when the device sends</source>
        <translation>ZMODEM: Empfang anbieten, wenn das Gerät sendet</translation>
    </message>
    <message>
        <source>Extra wait after each echoed line (ms):</source>
        <translation>Zusätzliche Wartezeit nach jeder Echozeile (ms):</translation>
    </message>
    <message>
        <source>Delay per byte for devices that do not echo (ms):</source>
        <translation>Verzögerung je Byte für Geräte ohne Echo (ms):</translation>
    </message>
    <message>
        <source>link and console</source>
        <translation>Verbindung und Konsole</translation>
    </message>
    <message>
        <source>keys and line endings</source>
        <translation>Tasten und Zeilenenden</translation>
    </message>
    <message>
        <source>paste pacing</source>
        <translation>Einfügetempo</translation>
    </message>
    <message>
        <source>log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>monitor and views</source>
        <translation>Monitor und Ansichten</translation>
    </message>
    <message>
        <source>files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>traffic monitor…</source>
        <translation>Datenverkehr-Monitor…</translation>
    </message>
    <message>
        <source>send line…</source>
        <translation>Zeile senden…</translation>
    </message>
    <message>
        <source>time stamps</source>
        <translation>Zeitstempel</translation>
    </message>
    <message>
        <source>raw log (every received byte)</source>
        <translation>Rohprotokoll (jedes empfangene Byte)</translation>
    </message>
    <message>
        <source>wait after each echoed line…</source>
        <translation>Wartezeit nach jeder Echozeile…</translation>
    </message>
    <message>
        <source>delay per byte in line mode…</source>
        <translation>Verzögerung je Byte im Zeilenmodus…</translation>
    </message>
    <message>
        <source>run script…</source>
        <translation>Skript ausführen…</translation>
    </message>
    <message>
        <source>history view…</source>
        <translation>Verlauf anzeigen…</translation>
    </message>
    <message>
        <source>save screen as PNG…</source>
        <translation>Bildschirm als PNG speichern…</translation>
    </message>
    <message>
        <source>send file…</source>
        <translation>Datei senden…</translation>
    </message>
    <message>
        <source>receive file…</source>
        <translation>Datei empfangen…</translation>
    </message>
    <message>
        <source>time stamps on screen</source>
        <translation>Zeitstempel auf dem Bildschirm</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>BLACK</source>
        <translation>SCHWARZ</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>WHITE</source>
        <translation>WEISS</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>dimmed</source>
        <translation>gedimmt</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>Red:</source>
        <translation>Rot:</translation>
    </message>
    <message>
        <source>Green:</source>
        <translation>Grün:</translation>
    </message>
    <message>
        <source>Blue:</source>
        <translation>Blau:</translation>
    </message>
    <message>
        <source>Reset ONE</source>
        <translation>EINE zurück</translation>
    </message>
    <message>
        <source>Reset ALL</source>
        <translation>ALLE zurück</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Palette Editor</source>
        <translation>Paletteneditor</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>even</source>
        <translation>gerade</translation>
    </message>
    <message>
        <source>odd</source>
        <translation>ungerade</translation>
    </message>
    <message>
        <source>mark</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Connect . . .</source>
        <translation>Verbinden . . .</translation>
    </message>
    <message>
        <source>Serial port:</source>
        <translation>Serielle Schnittstelle:</translation>
    </message>
    <message>
        <source>Baud rate:</source>
        <translation>Baudrate:</translation>
    </message>
    <message>
        <source>edit</source>
        <translation>bearbeiten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Line:</source>
        <translation>Leitung:</translation>
    </message>
    <message>
        <source>data bits</source>
        <translation>Datenbits</translation>
    </message>
    <message>
        <source>parity</source>
        <translation>Parität</translation>
    </message>
    <message>
        <source>stop bits</source>
        <translation>Stoppbits</translation>
    </message>
    <message>
        <source>flow control</source>
        <translation>Flusssteuerung</translation>
    </message>
</context>
<context>
    <name>THistoryWindow</name>
    <message>
        <source>find (Ctrl+F)</source>
        <translation>suchen (Strg+F)</translation>
    </message>
    <message>
        <source>previous</source>
        <translation>vorheriger</translation>
    </message>
    <message>
        <source>next</source>
        <translation>nächster</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>nicht gefunden</translation>
    </message>
    <message>
        <source>line %1 of %2</source>
        <translation>Zeile %1 von %2</translation>
    </message>
    <message>
        <source>history</source>
        <translation>Verlauf</translation>
    </message>
</context>
<context>
    <name>TKeysAboutBox</name>
    <message>
        <source>not written yet</source>
        <translation>noch nicht geschrieben</translation>
    </message>
    <message>
        <source>A serial terminal. Licence: %1.</source>
        <translation>Ein serielles Terminal. Lizenz: %1.</translation>
    </message>
    <message>
        <source>Settings file:</source>
        <translation>Einstellungsdatei:</translation>
    </message>
    <message>
        <source>Options file:</source>
        <translation>Optionsdatei:</translation>
    </message>
    <message>
        <source>Palette file:</source>
        <translation>Palettendatei:</translation>
    </message>
    <message>
        <source>none; looked for %1 and %2</source>
        <translation>keine; gesucht wurden %1 und %2</translation>
    </message>
    <message>
        <source>unreadable: default colours</source>
        <translation>unlesbar: Standardfarben</translation>
    </message>
    <message>
        <source>menu: %1</source>
        <translation>Menü: %1</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>keys and about</source>
        <translation>Tasten und Info</translation>
    </message>
</context>
<context>
    <name>TMacroDialog</name>
    <message>
        <source>key</source>
        <translation>Taste</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>text (\r \n \t \\ \xNN)</source>
        <translation>Text (\r \n \t \\ \xNN)</translation>
    </message>
    <message>
        <source>Ctrl+F%1, %2</source>
        <translation>Strg+F%1, %2</translation>
    </message>
    <message>
        <source>macros</source>
        <translation>Makros</translation>
    </message>
</context>
<context>
    <name>TNameOnlyFileIcons</name>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
</context>
<context>
    <name>TScriptOutputWindow</name>
    <message>
        <source>script output</source>
        <translation>Skriptausgabe</translation>
    </message>
    <message>
        <source>script output: %1</source>
        <translation>Skriptausgabe: %1</translation>
    </message>
</context>
<context>
    <name>TSendLineWindow</name>
    <message>
        <source>text to send: \r \n \t \\ \xNN</source>
        <translation>zu sendender Text: \r \n \t \\ \xNN</translation>
    </message>
    <message>
        <source>hex</source>
        <translation>hex</translation>
    </message>
    <message>
        <source>the text is hex bytes: 01 02 ff</source>
        <translation>der Text sind Hex-Bytes: 01 02 ff</translation>
    </message>
    <message>
        <source>Not taken: the text would be longer than %1 characters, more than one send can hold.</source>
        <translation>Nicht übernommen: Der Text wäre länger als %1 Zeichen, mehr als ein Sendevorgang fasst.</translation>
    </message>
    <message>
        <source>send line</source>
        <translation>Zeile senden</translation>
    </message>
</context>
<context>
    <name>TTrafficMonitorWindow</name>
    <message>
        <source>pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>leeren</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>a quiet time longer than this starts a new line</source>
        <translation>eine längere Pause beginnt eine neue Zeile</translation>
    </message>
    <message>
        <source>keep </source>
        <translation>behalte </translation>
    </message>
    <message>
        <source> MB</source>
        <translation> MB</translation>
    </message>
    <message>
        <source>the memory the newest traffic may take; older lines go</source>
        <translation>der Speicher für den neuesten Verkehr; ältere Zeilen entfallen</translation>
    </message>
    <message>
        <source>time of day</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>since connect</source>
        <translation>seit Verbindung</translation>
    </message>
    <message>
        <source>new line after</source>
        <translation>neue Zeile nach</translation>
    </message>
    <message>
        <source>resume</source>
        <translation>fortsetzen</translation>
    </message>
    <message>
        <source>paused: recording goes on</source>
        <translation>angehalten: Aufzeichnung läuft weiter</translation>
    </message>
    <message>
        <source>saving...</source>
        <translation>wird gespeichert...</translation>
    </message>
    <message>
        <source>could not save: %1</source>
        <translation>konnte nicht speichern: %1</translation>
    </message>
    <message>
        <source>saved %1</source>
        <translation>gespeichert: %1</translation>
    </message>
    <message>
        <source>traffic monitor</source>
        <translation>Datenverkehr-Monitor</translation>
    </message>
    <message>
        <source>save as text…</source>
        <translation>als Text speichern…</translation>
    </message>
    <message>
        <source>save the traffic as text</source>
        <translation>Datenverkehr als Text speichern</translation>
    </message>
</context>
</TS>
