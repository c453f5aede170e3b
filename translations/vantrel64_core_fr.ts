<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>BellVolume</name>
    <message>
        <source>BELL volume:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: Vantrel64 [OPTIONS] [PORT]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &apos;Vantrel64 --help&apos; for more.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--screenshot-on-exit needs a FILE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait for a device that goes away and reconnect it (auto-reconnect).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait for the next serial device to appear and connect to it (at RATE and LINE).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show a message when the device goes away (the default).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data bits, parity and stop bits at once, e.g. 8N1 or 7E1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data bits: 5, 6, 7 or 8 (default 8).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parity: none, even, odd, mark or space (default none).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop bits: 1 or 2 (default 1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flow control: none, rtscts or xonxoff (default none).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log to FILE from the moment the port connects.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--log needs a FILE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With --log: add to the end of FILE instead of emptying it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send FILE once the port is online: xmodem, xmodem-1k, ymodem, zmodem, kermit or raw.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rewrite received line endings: lf-crlf, cr-crlf (comma-separated) or none.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What the Enter key sends.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the screen as a PNG picture in FILE at exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the window after SECONDS (with --screenshot-on-exit: a picture of the screen after a given time).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Console mode: the VT220 / xterm subset and UTF-8 that a board&apos;s Linux console and full-screen programs use (set TERM=xterm-256color on the board).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run the Lua script FILE once the port is online (with --exit-after: end with it, its exit code the program&apos;s).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--script needs a FILE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep every timer ticking at its interval, even with nothing to do (more CPU while idle).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A serial terminal: an 80 x 24 VT-style screen with a graphics layer the device draws on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baud rate for PORT: any whole rate from 50 to 4000000.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial device to connect to at start, e.g. /dev/ttyUSB0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>only one PORT may be given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PORT is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--new connects to the next device that appears: give no PORT with it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--baud needs a PORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>data bits &apos;%1&apos; are not 5, 6, 7 or 8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>parity &apos;%1&apos; is not none, even, odd, mark or space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stop bits &apos;%1&apos; are not 1 or 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>flow control &apos;%1&apos; is not none, rtscts or xonxoff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line &apos;%1&apos; is not data bits, parity and stop bits such as 8N1 or 7E1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--map-in takes lf-crlf, cr-crlf (comma-separated) or none, not &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--send-file takes PROTOCOL:FILE, PROTOCOL one of xmodem, xmodem-1k, ymodem, zmodem, kermit, raw; not &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--enter takes cr, lf or crlf, not &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--exit-after takes 1 to 86400 seconds, not &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>baud rate &apos;%1&apos; is not a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>baud rate %1 is not a whole rate from %2 to %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileTransfer</name>
    <message>
        <source>A raw transfer can only send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file transfer is running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected: connect to the device first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 needs %2, which is not installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>install the Debian package %1: sudo apt install %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot send %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot receive into %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot start %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the port closed: %1 not sent (%2 bytes done)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the port closed: %1 not received (%2 bytes done)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was ended by signal %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ended with status %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sent %1, %2 bytes in %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>received %1, %2 bytes in %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cancelled: %1, %2 bytes in %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HangUpReport</name>
    <message>
        <source>Serial device symlink missing:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you are using a USB to serial bridge,
please check that the USB cable has not
been unplugged.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KeyNames</name>
    <message>
        <source>Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Escape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>comma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KeyTable</name>
    <message>
        <source>letters, digits, punctuation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the character, one byte (Latin-1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter, Backspace, Escape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CR (0x0D), BS (0x08), ESC (0x1B)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+A … Ctrl+Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the control characters 0x01 … 0x1A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NUL (0x00)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CR LF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TAB (0x09)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DEL (0x7F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ESC[A, ESC[B, ESC[C, ESC[D, with any modifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ESC[1~, ESC[4~, ESC[2~, ESC[5~, ESC[6~</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ESC[11~ … ESC[24~, sent on release</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ESC[25~ … ESC[34~, sent on release</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connect (again to the last port at the last rate) or disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pause logging, or resume it at the end of the last log file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>paste the clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cancel the paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>clear the graphics layer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>clear the text layer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>empty the receive buffer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reset the terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>raise DTR (while connected)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>drop DTR (while connected)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>raise RTS (while connected)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>drop RTS (while connected)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send a break (while connected)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hide or show the text cursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bell volume down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bell volume up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open the popup menu at the mouse pointer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>information: screen font, cell size, connection and paste times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch double buffering of the screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch the lamp test of the status line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this list of keys, the version and the files in use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open the send line: a text (escapes \r \n \t \\ \xNN) or hex bytes, sent with Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open the traffic monitor: every byte sent and received</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send macro 1 … 12</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the history view: the rows that scrolled away and the screen, with find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>save the screen as a PNG picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>copy the screen to the clipboard as a picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send a file: XMODEM, XMODEM-1K, YMODEM, ZMODEM, Kermit or raw</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>receive a file: XMODEM, XMODEM-1K, YMODEM, ZMODEM or Kermit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mouse, Ctrl+C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>select text, copy it to the clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter, Escape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close the copy view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>right button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open the popup menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wheel up, down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ESC[A, ESC[B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift+wheel up, down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ESC[D, ESC[C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>left button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>press and release reported to the device while it asks for them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typed keys, sent to the device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Special keys, sent to the device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keys of the program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In the copy view (select/copy text)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mouse, over the screen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Keyboard</name>
    <message>
        <source>lamp test is ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lamp test is OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double Buffering is ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double Buffering is OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connected for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>last RxD was %1 ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>last TxD was %1 ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>last paste took %1.%2 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 replies dropped</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LineSetting</name>
    <message>
        <source>- data bits %1 refused, the port runs %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- parity %1 refused, the port runs %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- stop bits %1 refused, the port runs %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- flow control %1 refused, the port runs %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogFile</name>
    <message>
        <source>Could not open file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to append to log file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NetworkPort</name>
    <message>
        <source>connection refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no route to host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>timed out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connection closed by the server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name not found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Palette</name>
    <message>
        <source>Error reading .PAL file, using default VT palette</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PasteEngine</name>
    <message>
        <source>Could not read file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clipboard text too large to paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File too large to paste:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortAddress</name>
    <message>
        <source>- an IPv6 address goes in brackets, followed by :PORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- the address is HOST:PORT (an IPv6 address in brackets)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- the address is HOST:PORT, PORT from 1 to 65535</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Screen</name>
    <message>
        <source>invalid screen scroll value (+1,-1 required)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>invalid line scroll value (+1,-1 required)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenPicture</name>
    <message>
        <source>the picture could not be encoded</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScriptEngine</name>
    <message>
        <source>wait: a time below 0 ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no window to send it from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>brk: a break lasts 1 to 10000 ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no window to take it from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>exit: a code from 0 to 255</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>error in the pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the script ran %1 instructions without waiting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: call it from the script itself, not from a coroutine of its own</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the port is offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: cannot read %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send_file: no protocol &quot;%1&quot; (xmodem, xmodem-1k, ymodem, zmodem, kermit or raw)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: not enough memory for a script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the script ran %1 instructions without waiting and was stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not enough memory (a script may hold %1 MB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>script %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SendText</name>
    <message>
        <source>a byte needs two hex digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a lone \ at the end (write \\ for one)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>\x needs two hex digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A paste is running: nothing sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device is not taking bytes: nothing sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The link went down during the send: not all of it went.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to send.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>column %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a hex digit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown escape \%1 (known: \r \n \t \\ \xNN)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text is longer than the %1 bytes one send can hold: nothing sent.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SerialPort</name>
    <message>
        <source>Error writing data to comm port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error reading data from comm port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>add yourself to the dialout group: sudo adduser $USER dialout, then log in again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in use by another program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>timed out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connection closed by the server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- in use by another program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the device refused %1 baud</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- the device cannot run at %1 baud (it offers %2 baud)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- rate %1 refused, the port runs %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line settings refused by %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to configure %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- %1 baud is not a rate from %2 to %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- locked by process %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to flush %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>Failed to create config directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to write to config file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>waiting for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 day, %2h %3m %4s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 days, %2h %3m %4s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1h %2m %3s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1m %2s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
