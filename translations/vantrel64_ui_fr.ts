<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>TFileTransferWindow</name>
    <message>
        <source>%1 MB/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 kB/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vantrel64 file transfer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>protocol:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>done:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time left:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(named by the sender)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, sending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, receiving</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Failed to read options file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is kept as it is: this run&apos;s changes to it will not be saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the text you want to copy using the mouse,
then press control-C to copy it to the clipboard.
When finished, press ENTER to exit this view.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vantrel64: %1 was not read whole (%2): kept as it is, not saved
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to write to options file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>console mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>script: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time since last Rx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time since last Tx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rx buffer usage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>size of paste buffer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>last byte received (hex), cursor row and column, code of the last key pressed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the link: online, or waiting for a device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>logging to a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>modem lines DTR RTS CTS DSR: capitals on, small letters off (### offline, ??? not known)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Files (*.TXT) (*.txt);;Basic Files (*.BAS) (*.bas);;All Files (*.*) (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select screen font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected font size is too small</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected font size is too large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>need: %1 x %2 pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>have: %1 x %2 pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Macro Ctrl+F%1 not sent:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Macro Ctrl+F%1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>run script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lua scripts (*.lua);;All Files (*.*) (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Script failed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ended: status %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>save screen as PNG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save the screen picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vantrel64: could not save the screen picture %1: %2
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>receive file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>protocol:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file transfer is running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A paste is running: cancel it first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected: connect to the device first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>receive into folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device starts a ZMODEM send.
Receive it into %1?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>BLACK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WHITE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dimmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset ONE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset ALL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>even</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>odd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect . . .</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baud rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>data bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>parity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stop bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>flow control</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>THistoryWindow</name>
    <message>
        <source>find (Ctrl+F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TKeysAboutBox</name>
    <message>
        <source>not written yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A serial terminal. Licence: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palette file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none; looked for %1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unreadable: default colours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>menu: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vantrel64: keys and about</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMacroDialog</name>
    <message>
        <source>key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>text (\r \n \t \\ \xNN)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+F%1, %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TNameOnlyFileIcons</name>
    <message>
        <source>Drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSendLineWindow</name>
    <message>
        <source>text to send: \r \n \t \\ \xNN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the text is hex bytes: 01 02 ff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not taken: the text would be longer than %1 characters, more than one send can hold.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTrafficMonitorWindow</name>
    <message>
        <source>pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>save as text...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a quiet time longer than this starts a new line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keep </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the memory the newest traffic may take; older lines go</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time of day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>since connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>new line after</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>paused: recording goes on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the traffic as text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>saving...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not save: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>saved %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
