<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
    <context>
        <name>BellVolume</name>
        <message>
            <source>BELL volume:</source>
            <translation>Lautstärke der Glocke:</translation>
        </message>
    </context>
    <context>
        <name>CommandLine</name>
        <message>
            <source>Usage: Vantrel64 [OPTIONS] [PORT]</source>
            <translation>Aufruf: Vantrel64 [OPTIONEN] [PORT]</translation>
        </message>
        <message>
            <source>Try 'Vantrel64 --help' for more.</source>
            <translation>„Vantrel64 --help“ zeigt mehr.</translation>
        </message>
        <message>
            <source>--screenshot-on-exit needs a FILE</source>
            <translation>--screenshot-on-exit braucht eine DATEI</translation>
        </message>
        <message>
            <source>Wait for a device that goes away and reconnect it (auto-reconnect).</source>
            <translation>Auf ein Gerät warten, das verschwindet, und es wieder verbinden (automatisch neu verbinden).</translation>
        </message>
        <message>
            <source>Wait for the next serial device to appear and connect to it (at RATE and LINE).</source>
            <translation>Auf das nächste neue serielle Gerät warten und sich damit verbinden (mit RATE und LINE).</translation>
        </message>
        <message>
            <source>Show a message when the device goes away (the default).</source>
            <translation>Eine Meldung zeigen, wenn das Gerät verschwindet (Voreinstellung).</translation>
        </message>
        <message>
            <source>Data bits, parity and stop bits at once, e.g. 8N1 or 7E1.</source>
            <translation>Datenbits, Parität und Stoppbits auf einmal, z. B. 8N1 oder 7E1.</translation>
        </message>
        <message>
            <source>Data bits: 5, 6, 7 or 8 (default 8).</source>
            <translation>Datenbits: 5, 6, 7 oder 8 (Voreinstellung 8).</translation>
        </message>
        <message>
            <source>Parity: none, even, odd, mark or space (default none).</source>
            <translation>Parität: none, even, odd, mark oder space (Voreinstellung none).</translation>
        </message>
        <message>
            <source>Stop bits: 1 or 2 (default 1).</source>
            <translation>Stoppbits: 1 oder 2 (Voreinstellung 1).</translation>
        </message>
        <message>
            <source>Flow control: none, rtscts or xonxoff (default none).</source>
            <translation>Flusssteuerung: none, rtscts oder xonxoff (Voreinstellung none).</translation>
        </message>
        <message>
            <source>Log to FILE from the moment the port connects.</source>
            <translation>Ab der Verbindung des Ports in DATEI protokollieren.</translation>
        </message>
        <message>
            <source>--log needs a FILE</source>
            <translation>--log braucht eine DATEI</translation>
        </message>
        <message>
            <source>With --log: add to the end of FILE instead of emptying it.</source>
            <translation>Mit --log: an das Ende von DATEI anhängen, statt sie zu leeren.</translation>
        </message>
        <message>
            <source>Send FILE once the port is online: xmodem, xmodem-1k, ymodem, zmodem, kermit or raw.</source>
            <translation>DATEI senden, sobald der Port verbunden ist: xmodem, xmodem-1k, ymodem, zmodem, kermit oder raw.</translation>
        </message>
        <message>
            <source>Rewrite received line endings: lf-crlf, cr-crlf (comma-separated) or none.</source>
            <translation>Empfangene Zeilenenden umschreiben: lf-crlf, cr-crlf (durch Kommas getrennt) oder none.</translation>
        </message>
        <message>
            <source>What the Enter key sends.</source>
            <translation>Was die Eingabetaste sendet.</translation>
        </message>
        <message>
            <source>Save the screen as a PNG picture in FILE at exit.</source>
            <translation>Beim Beenden den Bildschirm als PNG-Bild in DATEI speichern.</translation>
        </message>
        <message>
            <source>Close the window after SECONDS (with --screenshot-on-exit: a picture of the screen after a given time).</source>
            <translation>Das Fenster nach SEKUNDEN schließen (mit --screenshot-on-exit: ein Bild des Bildschirms nach einer festen Zeit).</translation>
        </message>
        <message>
            <source>Console mode: the VT220 / xterm subset and UTF-8 that a board's Linux console and full-screen programs use (set TERM=xterm-256color on the board).</source>
            <translation>Konsolenmodus: der Teil von VT220 / xterm und UTF-8, den die Linux-Konsole einer Platine und Vollbildprogramme nutzen (auf der Platine TERM=xterm-256color setzen).</translation>
        </message>
        <message>
            <source>Run the Lua script FILE once the port is online (with --exit-after: end with it, its exit code the program's).</source>
            <translation>Das Lua-Skript DATEI ausführen, sobald der Port verbunden ist (mit --exit-after: mit ihm enden, sein Rückgabewert der des Programms).</translation>
        </message>
        <message>
            <source>--script needs a FILE</source>
            <translation>--script braucht eine DATEI</translation>
        </message>
        <message>
            <source>Keep every timer ticking at its interval, even with nothing to do (more CPU while idle).</source>
            <translation>Jeden Zeitgeber in seinem Takt laufen lassen, auch ohne Arbeit (mehr Rechenzeit im Leerlauf).</translation>
        </message>
        <message>
            <source>A serial terminal: an 80 x 24 VT-style screen with a graphics layer the device draws on.</source>
            <translation>Ein serielles Terminal: ein 80 x 24 großer Bildschirm im VT-Stil mit einer Grafikebene, auf die das Gerät zeichnet.</translation>
        </message>
        <message>
            <source>Baud rate for PORT: any whole rate from 50 to 4000000.</source>
            <translation>Baudrate für PORT: jede ganze Rate von 50 bis 4000000.</translation>
        </message>
        <message>
            <source>Show this help and exit.</source>
            <translation>Diese Hilfe zeigen und beenden.</translation>
        </message>
        <message>
            <source>Show the version and exit.</source>
            <translation>Die Version zeigen und beenden.</translation>
        </message>
        <message>
            <source>Serial device to connect to at start, e.g. /dev/ttyUSB0.</source>
            <translation>Serielles Gerät, mit dem beim Start verbunden wird, z. B. /dev/ttyUSB0.</translation>
        </message>
        <message>
            <source>only one PORT may be given</source>
            <translation>nur ein PORT ist erlaubt</translation>
        </message>
        <message>
            <source>PORT is empty</source>
            <translation>PORT ist leer</translation>
        </message>
        <message>
            <source>--new connects to the next device that appears: give no PORT with it</source>
            <translation>--new verbindet mit dem nächsten neuen Gerät: dazu keinen PORT angeben</translation>
        </message>
        <message>
            <source>--baud needs a PORT</source>
            <translation>--baud braucht einen PORT</translation>
        </message>
        <message>
            <source>data bits '%1' are not 5, 6, 7 or 8</source>
            <translation>Datenbits '%1' sind nicht 5, 6, 7 oder 8</translation>
        </message>
        <message>
            <source>parity '%1' is not none, even, odd, mark or space</source>
            <translation>Parität '%1' ist nicht none, even, odd, mark oder space</translation>
        </message>
        <message>
            <source>stop bits '%1' are not 1 or 2</source>
            <translation>Stoppbits '%1' sind nicht 1 oder 2</translation>
        </message>
        <message>
            <source>flow control '%1' is not none, rtscts or xonxoff</source>
            <translation>Flusssteuerung '%1' ist nicht none, rtscts oder xonxoff</translation>
        </message>
        <message>
            <source>line '%1' is not data bits, parity and stop bits such as 8N1 or 7E1</source>
            <translation>Leitungsangabe '%1' besteht nicht aus Datenbits, Parität und Stoppbits wie 8N1 oder 7E1</translation>
        </message>
        <message>
            <source>--map-in takes lf-crlf, cr-crlf (comma-separated) or none, not '%1'</source>
            <translation>--map-in nimmt lf-crlf, cr-crlf (durch Kommas getrennt) oder none, nicht '%1'</translation>
        </message>
        <message>
            <source>--send-file takes PROTOCOL:FILE, PROTOCOL one of xmodem, xmodem-1k, ymodem, zmodem, kermit, raw; not '%1'</source>
            <translation>--send-file nimmt PROTOKOLL:DATEI, PROTOKOLL eines von xmodem, xmodem-1k, ymodem, zmodem, kermit, raw; nicht '%1'</translation>
        </message>
        <message>
            <source>--enter takes cr, lf or crlf, not '%1'</source>
            <translation>--enter nimmt cr, lf oder crlf, nicht '%1'</translation>
        </message>
        <message>
            <source>--exit-after takes 1 to 86400 seconds, not '%1'</source>
            <translation>--exit-after nimmt 1 bis 86400 Sekunden, nicht '%1'</translation>
        </message>
        <message>
            <source>baud rate '%1' is not a number</source>
            <translation>Baudrate '%1' ist keine Zahl</translation>
        </message>
        <message>
            <source>baud rate %1 is not a whole rate from %2 to %3</source>
            <translation>Baudrate %1 ist keine ganze Rate von %2 bis %3</translation>
        </message>
        <message>
            <source>Start each received line on the screen with the time of its first byte (hh:mm:ss.mmm).</source>
            <translation>Jede empfangene Zeile auf dem Bildschirm mit der Zeit ihres ersten Bytes beginnen (hh:mm:ss.mmm).</translation>
        </message>
    </context>
    <context>
        <name>FileTransfer</name>
        <message>
            <source>A raw transfer can only send</source>
            <translation>Eine Rohübertragung kann nur senden</translation>
        </message>
        <message>
            <source>A file transfer is running</source>
            <translation>Eine Dateiübertragung läuft</translation>
        </message>
        <message>
            <source>Not connected: connect to the device first</source>
            <translation>Nicht verbunden: zuerst mit dem Gerät verbinden</translation>
        </message>
        <message>
            <source>not a file</source>
            <translation>keine Datei</translation>
        </message>
        <message>
            <source>- not a folder</source>
            <translation>- kein Ordner</translation>
        </message>
        <message>
            <source>nothing</source>
            <translation>nichts</translation>
        </message>
        <message>
            <source>%1 needs %2, which is not installed</source>
            <translation>%1 braucht %2, das nicht installiert ist</translation>
        </message>
        <message>
            <source>install the Debian package %1: sudo apt install %1</source>
            <translation>das Debian-Paket %1 installieren: sudo apt install %1</translation>
        </message>
        <message>
            <source>Cannot send %1</source>
            <translation>%1 kann nicht gesendet werden</translation>
        </message>
        <message>
            <source>Cannot receive into %1</source>
            <translation>In %1 kann nicht empfangen werden</translation>
        </message>
        <message>
            <source>Cannot start %1</source>
            <translation>%1 kann nicht gestartet werden</translation>
        </message>
        <message>
            <source>cannot read %1: %2</source>
            <translation>%1 kann nicht gelesen werden: %2</translation>
        </message>
        <message>
            <source>the port closed: %1 not sent (%2 bytes done)</source>
            <translation>der Port wurde geschlossen: %1 nicht gesendet (%2 Bytes übertragen)</translation>
        </message>
        <message>
            <source>the port closed: %1 not received (%2 bytes done)</source>
            <translation>der Port wurde geschlossen: %1 nicht empfangen (%2 Bytes übertragen)</translation>
        </message>
        <message>
            <source>%1 was ended by signal %2</source>
            <translation>%1 wurde durch Signal %2 beendet</translation>
        </message>
        <message>
            <source>%1 ended with status %2</source>
            <translation>%1 endete mit Status %2</translation>
        </message>
        <message>
            <source>sent %1, %2 bytes in %3</source>
            <translation>%1 gesendet, %2 Bytes in %3</translation>
        </message>
        <message>
            <source>received %1, %2 bytes in %3</source>
            <translation>%1 empfangen, %2 Bytes in %3</translation>
        </message>
        <message>
            <source>cancelled: %1, %2 bytes in %3</source>
            <translation>abgebrochen: %1, %2 Bytes in %3</translation>
        </message>
    </context>
    <context>
        <name>HangUpReport</name>
        <message>
            <source>Serial device symlink missing:</source>
            <translation>Verknüpfung des seriellen Geräts fehlt:</translation>
        </message>
        <message>
            <source>If you are using a USB to serial bridge,
please check that the USB cable has not
been unplugged.</source>
            <translation>Wenn Sie einen USB-seriell-Adapter nutzen,
prüfen Sie bitte, ob das USB-Kabel
noch eingesteckt ist.</translation>
        </message>
    </context>
    <context>
        <name>KeyNames</name>
        <message>
            <source>Tab</source>
            <translation>Tab</translation>
        </message>
        <message>
            <source>Enter</source>
            <translation>Eingabe</translation>
        </message>
        <message>
            <source>Escape</source>
            <translation>Esc</translation>
        </message>
        <message>
            <source>Space</source>
            <translation>Leertaste</translation>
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
            <source>End</source>
            <translation>Ende</translation>
        </message>
        <message>
            <source>Home</source>
            <translation>Pos1</translation>
        </message>
        <message>
            <source>Left</source>
            <translation>Links</translation>
        </message>
        <message>
            <source>Up</source>
            <translation>Hoch</translation>
        </message>
        <message>
            <source>Right</source>
            <translation>Rechts</translation>
        </message>
        <message>
            <source>Down</source>
            <translation>Runter</translation>
        </message>
        <message>
            <source>Insert</source>
            <translation>Einfg</translation>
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
            <source>comma</source>
            <translation>Komma</translation>
        </message>
        <message>
            <source>period</source>
            <translation>Punkt</translation>
        </message>
        <message>
            <source>Shift</source>
            <translation>Umschalt</translation>
        </message>
        <message>
            <source>Alt</source>
            <translation>Alt</translation>
        </message>
        <message>
            <source>Ctrl</source>
            <translation>Strg</translation>
        </message>
    </context>
    <context>
        <name>KeyTable</name>
        <message>
            <source>letters, digits, punctuation</source>
            <translation>Buchstaben, Ziffern, Satzzeichen</translation>
        </message>
        <message>
            <source>the character, one byte (Latin-1)</source>
            <translation>das Zeichen, ein Byte (Latin-1)</translation>
        </message>
        <message>
            <source>Enter, Backspace, Escape</source>
            <translation>Eingabe, Rücktaste, Esc</translation>
        </message>
        <message>
            <source>CR (0x0D), BS (0x08), ESC (0x1B)</source>
            <translation>CR (0x0D), BS (0x08), ESC (0x1B)</translation>
        </message>
        <message>
            <source>Ctrl+A … Ctrl+Z</source>
            <translation>Strg+A … Strg+Z</translation>
        </message>
        <message>
            <source>the control characters 0x01 … 0x1A</source>
            <translation>die Steuerzeichen 0x01 … 0x1A</translation>
        </message>
        <message>
            <source>NUL (0x00)</source>
            <translation>NUL (0x00)</translation>
        </message>
        <message>
            <source>CR LF</source>
            <translation>CR LF</translation>
        </message>
        <message>
            <source>LF</source>
            <translation>LF</translation>
        </message>
        <message>
            <source>TAB (0x09)</source>
            <translation>TAB (0x09)</translation>
        </message>
        <message>
            <source>DEL (0x7F)</source>
            <translation>DEL (0x7F)</translation>
        </message>
        <message>
            <source>ESC[A, ESC[B, ESC[C, ESC[D, with any modifier</source>
            <translation>ESC[A, ESC[B, ESC[C, ESC[D, mit jeder Zusatztaste</translation>
        </message>
        <message>
            <source>ESC[1~, ESC[4~, ESC[2~, ESC[5~, ESC[6~</source>
            <translation>ESC[1~, ESC[4~, ESC[2~, ESC[5~, ESC[6~</translation>
        </message>
        <message>
            <source>ESC[11~ … ESC[24~, sent on release</source>
            <translation>ESC[11~ … ESC[24~, beim Loslassen gesendet</translation>
        </message>
        <message>
            <source>ESC[25~ … ESC[34~, sent on release</source>
            <translation>ESC[25~ … ESC[34~, beim Loslassen gesendet</translation>
        </message>
        <message>
            <source>connect (again to the last port at the last rate) or disconnect</source>
            <translation>verbinden (wieder mit dem letzten Port bei der letzten Rate) oder trennen</translation>
        </message>
        <message>
            <source>pause logging, or resume it at the end of the last log file</source>
            <translation>das Protokoll anhalten oder am Ende der letzten Protokolldatei fortsetzen</translation>
        </message>
        <message>
            <source>paste the clipboard</source>
            <translation>die Zwischenablage einfügen</translation>
        </message>
        <message>
            <source>cancel the paste</source>
            <translation>das Einfügen abbrechen</translation>
        </message>
        <message>
            <source>clear the graphics layer</source>
            <translation>die Grafikebene löschen</translation>
        </message>
        <message>
            <source>clear the text layer</source>
            <translation>die Textebene löschen</translation>
        </message>
        <message>
            <source>empty the receive buffer</source>
            <translation>den Empfangspuffer leeren</translation>
        </message>
        <message>
            <source>reset the terminal</source>
            <translation>das Terminal zurücksetzen</translation>
        </message>
        <message>
            <source>raise DTR (while connected)</source>
            <translation>DTR setzen (wenn verbunden)</translation>
        </message>
        <message>
            <source>drop DTR (while connected)</source>
            <translation>DTR löschen (wenn verbunden)</translation>
        </message>
        <message>
            <source>raise RTS (while connected)</source>
            <translation>RTS setzen (wenn verbunden)</translation>
        </message>
        <message>
            <source>drop RTS (while connected)</source>
            <translation>RTS löschen (wenn verbunden)</translation>
        </message>
        <message>
            <source>send a break (while connected)</source>
            <translation>ein Break senden (wenn verbunden)</translation>
        </message>
        <message>
            <source>hide or show the text cursor</source>
            <translation>die Schreibmarke aus- oder einblenden</translation>
        </message>
        <message>
            <source>bell volume down</source>
            <translation>Glocke leiser</translation>
        </message>
        <message>
            <source>bell volume up</source>
            <translation>Glocke lauter</translation>
        </message>
        <message>
            <source>open the popup menu at the mouse pointer</source>
            <translation>das Kontextmenü am Mauszeiger öffnen</translation>
        </message>
        <message>
            <source>information: screen font, cell size, connection and paste times</source>
            <translation>Information: Bildschirmschrift, Zellengröße, Verbindungs- und Einfügezeiten</translation>
        </message>
        <message>
            <source>switch double buffering of the screen</source>
            <translation>die Doppelpufferung des Bildschirms umschalten</translation>
        </message>
        <message>
            <source>switch the lamp test of the status line</source>
            <translation>den Lampentest der Statuszeile umschalten</translation>
        </message>
        <message>
            <source>this list of keys, the version and the files in use</source>
            <translation>diese Liste der Tasten, die Version und die benutzten Dateien</translation>
        </message>
        <message>
            <source>open the send line: a text (escapes \r \n \t \\ \xNN) or hex bytes, sent with Enter</source>
            <translation>die Sendezeile öffnen: ein Text (Escapes \r \n \t \\ \xNN) oder Hex-Bytes, mit Eingabe gesendet</translation>
        </message>
        <message>
            <source>open the traffic monitor: every byte sent and received</source>
            <translation>den Verkehrsmonitor öffnen: jedes gesendete und empfangene Byte</translation>
        </message>
        <message>
            <source>send macro 1 … 12</source>
            <translation>Makro 1 … 12 senden</translation>
        </message>
        <message>
            <source>the history view: the rows that scrolled away and the screen, with find</source>
            <translation>die Verlaufsansicht: die hinausgerollten Zeilen und der Bildschirm, mit Suche</translation>
        </message>
        <message>
            <source>save the screen as a PNG picture</source>
            <translation>den Bildschirm als PNG-Bild speichern</translation>
        </message>
        <message>
            <source>copy the screen to the clipboard as a picture</source>
            <translation>den Bildschirm als Bild in die Zwischenablage kopieren</translation>
        </message>
        <message>
            <source>send a file: XMODEM, XMODEM-1K, YMODEM, ZMODEM, Kermit or raw</source>
            <translation>eine Datei senden: XMODEM, XMODEM-1K, YMODEM, ZMODEM, Kermit oder roh</translation>
        </message>
        <message>
            <source>receive a file: XMODEM, XMODEM-1K, YMODEM, ZMODEM or Kermit</source>
            <translation>eine Datei empfangen: XMODEM, XMODEM-1K, YMODEM, ZMODEM oder Kermit</translation>
        </message>
        <message>
            <source>mouse, Ctrl+C</source>
            <translation>Maus, Strg+C</translation>
        </message>
        <message>
            <source>select text, copy it to the clipboard</source>
            <translation>Text auswählen und in die Zwischenablage kopieren</translation>
        </message>
        <message>
            <source>Enter, Escape</source>
            <translation>Eingabe, Esc</translation>
        </message>
        <message>
            <source>close the copy view</source>
            <translation>die Kopieransicht schließen</translation>
        </message>
        <message>
            <source>right button</source>
            <translation>rechte Taste</translation>
        </message>
        <message>
            <source>open the popup menu</source>
            <translation>das Kontextmenü öffnen</translation>
        </message>
        <message>
            <source>wheel up, down</source>
            <translation>Rad hoch, runter</translation>
        </message>
        <message>
            <source>ESC[A, ESC[B</source>
            <translation>ESC[A, ESC[B</translation>
        </message>
        <message>
            <source>Shift+wheel up, down</source>
            <translation>Umschalt+Rad hoch, runter</translation>
        </message>
        <message>
            <source>ESC[D, ESC[C</source>
            <translation>ESC[D, ESC[C</translation>
        </message>
        <message>
            <source>left button</source>
            <translation>linke Taste</translation>
        </message>
        <message>
            <source>press and release reported to the device while it asks for them</source>
            <translation>Drücken und Loslassen werden dem Gerät gemeldet, solange es danach fragt</translation>
        </message>
        <message>
            <source>Typed keys, sent to the device</source>
            <translation>Getippte Tasten, an das Gerät gesendet</translation>
        </message>
        <message>
            <source>Special keys, sent to the device</source>
            <translation>Sondertasten, an das Gerät gesendet</translation>
        </message>
        <message>
            <source>Keys of the program</source>
            <translation>Tasten des Programms</translation>
        </message>
        <message>
            <source>In the copy view (select/copy text)</source>
            <translation>In der Kopieransicht (Text auswählen/kopieren)</translation>
        </message>
        <message>
            <source>Mouse, over the screen</source>
            <translation>Maus, über dem Bildschirm</translation>
        </message>
    </context>
    <context>
        <name>Keyboard</name>
        <message>
            <source>lamp test is ON</source>
            <translation>Lampentest ist AN</translation>
        </message>
        <message>
            <source>lamp test is OFF</source>
            <translation>Lampentest ist AUS</translation>
        </message>
        <message>
            <source>Double Buffering is ON</source>
            <translation>Doppelpufferung ist AN</translation>
        </message>
        <message>
            <source>Double Buffering is OFF</source>
            <translation>Doppelpufferung ist AUS</translation>
        </message>
        <message>
            <source>connected for %1</source>
            <translation>seit %1 verbunden</translation>
        </message>
        <message>
            <source>last RxD was %1 ago</source>
            <translation>letztes RxD vor %1</translation>
        </message>
        <message>
            <source>last TxD was %1 ago</source>
            <translation>letztes TxD vor %1</translation>
        </message>
        <message>
            <source>last paste took %1.%2 seconds</source>
            <translation>letztes Einfügen dauerte %1,%2 Sekunden</translation>
        </message>
        <message>
            <source>%1 replies dropped</source>
            <translation>%1 Antworten verworfen</translation>
        </message>
    </context>
    <context>
        <name>LineSetting</name>
        <message>
            <source>- data bits %1 refused, the port runs %2</source>
            <translation>- Datenbits %1 abgelehnt, der Port läuft mit %2</translation>
        </message>
        <message>
            <source>- parity %1 refused, the port runs %2</source>
            <translation>- Parität %1 abgelehnt, der Port läuft mit %2</translation>
        </message>
        <message>
            <source>- stop bits %1 refused, the port runs %2</source>
            <translation>- Stoppbits %1 abgelehnt, der Port läuft mit %2</translation>
        </message>
        <message>
            <source>- flow control %1 refused, the port runs %2</source>
            <translation>- Flusssteuerung %1 abgelehnt, der Port läuft mit %2</translation>
        </message>
    </context>
    <context>
        <name>LogFile</name>
        <message>
            <source>Could not open file:</source>
            <translation>Datei konnte nicht geöffnet werden:</translation>
        </message>
        <message>
            <source>Failed to append to log file</source>
            <translation>Anhängen an die Protokolldatei fehlgeschlagen</translation>
        </message>
    </context>
    <context>
        <name>NetworkPort</name>
        <message>
            <source>connection refused</source>
            <translation>Verbindung abgelehnt</translation>
        </message>
        <message>
            <source>no route to host</source>
            <translation>kein Weg zum Rechner</translation>
        </message>
        <message>
            <source>timed out</source>
            <translation>Zeitüberschreitung</translation>
        </message>
        <message>
            <source>connection closed by the server</source>
            <translation>Verbindung vom Server geschlossen</translation>
        </message>
        <message>
            <source>name not found</source>
            <translation>Name nicht gefunden</translation>
        </message>
    </context>
    <context>
        <name>Palette</name>
        <message>
            <source>Error reading .PAL file, using default VT palette</source>
            <translation>Fehler beim Lesen der .PAL-Datei, die VT-Standardpalette wird benutzt</translation>
        </message>
    </context>
    <context>
        <name>PasteEngine</name>
        <message>
            <source>Could not read file:</source>
            <translation>Datei konnte nicht gelesen werden:</translation>
        </message>
        <message>
            <source>Clipboard text too large to paste</source>
            <translation>Text der Zwischenablage zu groß zum Einfügen</translation>
        </message>
        <message>
            <source>File too large to paste:</source>
            <translation>Datei zu groß zum Einfügen:</translation>
        </message>
    </context>
    <context>
        <name>PortAddress</name>
        <message>
            <source>- an IPv6 address goes in brackets, followed by :PORT</source>
            <translation>- eine IPv6-Adresse steht in eckigen Klammern, gefolgt von :PORT</translation>
        </message>
        <message>
            <source>- the address is HOST:PORT (an IPv6 address in brackets)</source>
            <translation>- die Adresse ist RECHNER:PORT (eine IPv6-Adresse in eckigen Klammern)</translation>
        </message>
        <message>
            <source>- the address is HOST:PORT, PORT from 1 to 65535</source>
            <translation>- die Adresse ist RECHNER:PORT, PORT von 1 bis 65535</translation>
        </message>
    </context>
    <context>
        <name>Screen</name>
        <message>
            <source>invalid screen scroll value (+1,-1 required)</source>
            <translation>ungültiger Rollwert für den Bildschirm (+1,-1 verlangt)</translation>
        </message>
        <message>
            <source>invalid line scroll value (+1,-1 required)</source>
            <translation>ungültiger Rollwert für die Zeile (+1,-1 verlangt)</translation>
        </message>
    </context>
    <context>
        <name>ScreenPicture</name>
        <message>
            <source>the picture could not be encoded</source>
            <translation>das Bild konnte nicht kodiert werden</translation>
        </message>
    </context>
    <context>
        <name>ScriptEngine</name>
        <message>
            <source>wait: a time below 0 ms</source>
            <translation>wait: eine Zeit unter 0 ms</translation>
        </message>
        <message>
            <source>no window to send it from</source>
            <translation>kein Fenster, aus dem gesendet werden kann</translation>
        </message>
        <message>
            <source>brk: a break lasts 1 to 10000 ms</source>
            <translation>brk: ein Break dauert 1 bis 10000 ms</translation>
        </message>
        <message>
            <source>no window to take it from</source>
            <translation>kein Fenster für die Aufnahme</translation>
        </message>
        <message>
            <source>exit: a code from 0 to 255</source>
            <translation>exit: ein Code von 0 bis 255</translation>
        </message>
        <message>
            <source>error in the pattern</source>
            <translation>Fehler im Muster</translation>
        </message>
        <message>
            <source>the script ran %1 instructions without waiting</source>
            <translation>das Skript lief %1 Anweisungen lang, ohne zu warten</translation>
        </message>
        <message>
            <source>%1: call it from the script itself, not from a coroutine of its own</source>
            <translation>%1: aus dem Skript selbst aufrufen, nicht aus einer eigenen Koroutine</translation>
        </message>
        <message>
            <source>%1: the port is offline</source>
            <translation>%1: der Port ist nicht verbunden</translation>
        </message>
        <message>
            <source>%1: cannot read %2</source>
            <translation>%1: %2 kann nicht gelesen werden</translation>
        </message>
        <message>
            <source>send_file: no protocol "%1" (xmodem, xmodem-1k, ymodem, zmodem, kermit or raw)</source>
            <translation>send_file: kein Protokoll "%1" (xmodem, xmodem-1k, ymodem, zmodem, kermit oder raw)</translation>
        </message>
        <message>
            <source>%1: not enough memory for a script</source>
            <translation>%1: nicht genug Speicher für ein Skript</translation>
        </message>
        <message>
            <source>the script ran %1 instructions without waiting and was stopped</source>
            <translation>das Skript lief %1 Anweisungen lang, ohne zu warten, und wurde angehalten</translation>
        </message>
        <message>
            <source>not enough memory (a script may hold %1 MB)</source>
            <translation>nicht genug Speicher (ein Skript darf %1 MB belegen)</translation>
        </message>
        <message>
            <source>script %1</source>
            <translation>Skript %1</translation>
        </message>
    </context>
    <context>
        <name>SendText</name>
        <message>
            <source>a byte needs two hex digits</source>
            <translation>ein Byte braucht zwei Hex-Ziffern</translation>
        </message>
        <message>
            <source>a lone \ at the end (write \\ for one)</source>
            <translation>ein einzelnes \ am Ende (\\ für eines schreiben)</translation>
        </message>
        <message>
            <source>\x needs two hex digits</source>
            <translation>\x braucht zwei Hex-Ziffern</translation>
        </message>
        <message>
            <source>A paste is running: nothing sent.</source>
            <translation>Ein Einfügen läuft: nichts gesendet.</translation>
        </message>
        <message>
            <source>The device is not taking bytes: nothing sent.</source>
            <translation>Das Gerät nimmt keine Bytes an: nichts gesendet.</translation>
        </message>
        <message>
            <source>The link went down during the send: not all of it went.</source>
            <translation>Die Verbindung brach beim Senden ab: nicht alles wurde gesendet.</translation>
        </message>
        <message>
            <source>Nothing to send.</source>
            <translation>Nichts zu senden.</translation>
        </message>
        <message>
            <source>column %1: %2</source>
            <translation>Spalte %1: %2</translation>
        </message>
        <message>
            <source>'%1' is not a hex digit</source>
            <translation>'%1' ist keine Hex-Ziffer</translation>
        </message>
        <message>
            <source>unknown escape \%1 (known: \r \n \t \\ \xNN)</source>
            <translation>unbekanntes Escape \%1 (bekannt: \r \n \t \\ \xNN)</translation>
        </message>
        <message>
            <source>The text is longer than the %1 bytes one send can hold: nothing sent.</source>
            <translation>Der Text ist länger als die %1 Bytes, die ein Senden fassen kann: nichts gesendet.</translation>
        </message>
    </context>
    <context>
        <name>SerialPort</name>
        <message>
            <source>Error writing data to comm port</source>
            <translation>Fehler beim Schreiben auf den seriellen Port</translation>
        </message>
        <message>
            <source>Error reading data from comm port</source>
            <translation>Fehler beim Lesen vom seriellen Port</translation>
        </message>
        <message>
            <source>add yourself to the dialout group: sudo adduser $USER dialout, then log in again</source>
            <translation>sich selbst der Gruppe dialout hinzufügen: sudo adduser $USER dialout, dann neu anmelden</translation>
        </message>
        <message>
            <source>in use by another program</source>
            <translation>von einem anderen Programm belegt</translation>
        </message>
        <message>
            <source>timed out</source>
            <translation>Zeitüberschreitung</translation>
        </message>
        <message>
            <source>connection closed by the server</source>
            <translation>Verbindung vom Server geschlossen</translation>
        </message>
        <message>
            <source>- in use by another program</source>
            <translation>- von einem anderen Programm belegt</translation>
        </message>
        <message>
            <source>the device refused %1 baud</source>
            <translation>das Gerät lehnte %1 Baud ab</translation>
        </message>
        <message>
            <source>- the device cannot run at %1 baud (it offers %2 baud)</source>
            <translation>- das Gerät kann nicht mit %1 Baud laufen (es bietet %2 Baud)</translation>
        </message>
        <message>
            <source>Failed to open %1</source>
            <translation>%1 konnte nicht geöffnet werden</translation>
        </message>
        <message>
            <source>- rate %1 refused, the port runs %2</source>
            <translation>- Rate %1 abgelehnt, der Port läuft mit %2</translation>
        </message>
        <message>
            <source>Line settings refused by %1</source>
            <translation>Leitungseinstellungen von %1 abgelehnt</translation>
        </message>
        <message>
            <source>Failed to configure %1</source>
            <translation>%1 konnte nicht eingestellt werden</translation>
        </message>
        <message>
            <source>- %1 baud is not a rate from %2 to %3</source>
            <translation>- %1 Baud ist keine Rate von %2 bis %3</translation>
        </message>
        <message>
            <source>- locked by process %1 (%2)</source>
            <translation>- gesperrt von Prozess %1 (%2)</translation>
        </message>
        <message>
            <source>Failed to flush %1</source>
            <translation>%1 konnte nicht geleert werden</translation>
        </message>
    </context>
    <context>
        <name>SettingsFile</name>
        <message>
            <source>Failed to create config directory</source>
            <translation>Konfigurationsordner konnte nicht angelegt werden</translation>
        </message>
        <message>
            <source>Failed to write to config file</source>
            <translation>Konfigurationsdatei konnte nicht geschrieben werden</translation>
        </message>
    </context>
    <context>
        <name>StatusLine</name>
        <message>
            <source>offline</source>
            <translation>nicht verbunden</translation>
        </message>
        <message>
            <source>1 second</source>
            <translation>1 Sekunde</translation>
        </message>
        <message>
            <source>waiting for %1</source>
            <translation>warte auf %1</translation>
        </message>
        <message>
            <source>%1 day, %2h %3m %4s</source>
            <translation>%1 Tag, %2 h %3 min %4 s</translation>
        </message>
        <message>
            <source>%1 days, %2h %3m %4s</source>
            <translation>%1 Tage, %2 h %3 min %4 s</translation>
        </message>
        <message>
            <source>%1h %2m %3s</source>
            <translation>%1 h %2 min %3 s</translation>
        </message>
        <message>
            <source>%1m %2s</source>
            <translation>%1 min %2 s</translation>
        </message>
        <message>
            <source>%1 seconds</source>
            <translation>%1 Sekunden</translation>
        </message>
        <message>
            <source>%1 ms</source>
            <translation>%1 ms</translation>
        </message>
    </context>
    <context>
        <name>TextFile</name>
        <message>
            <source>not a regular file</source>
            <translation>keine reguläre Datei</translation>
        </message>
    </context>
</TS>
