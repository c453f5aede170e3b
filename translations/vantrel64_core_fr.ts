<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
    <context>
        <name>BellVolume</name>
        <message>
            <source>BELL volume:</source>
            <translation>Volume de la sonnerie :</translation>
        </message>
    </context>
    <context>
        <name>CommandLine</name>
        <message>
            <source>Usage: Vantrel64 [OPTIONS] [PORT]</source>
            <translation>Utilisation : Vantrel64 [OPTIONS] [PORT]</translation>
        </message>
        <message>
            <source>Try 'Vantrel64 --help' for more.</source>
            <translation>Voir « Vantrel64 --help » pour en savoir plus.</translation>
        </message>
        <message>
            <source>--screenshot-on-exit needs a FILE</source>
            <translation>--screenshot-on-exit demande un FICHIER</translation>
        </message>
        <message>
            <source>Wait for a device that goes away and reconnect it (auto-reconnect).</source>
            <translation>Attendre le retour d'un appareil disparu et s'y reconnecter (reconnexion automatique).</translation>
        </message>
        <message>
            <source>Wait for the next serial device to appear and connect to it (at RATE and LINE).</source>
            <translation>Attendre le prochain périphérique série qui apparaît et s'y connecter (à RATE et LINE).</translation>
        </message>
        <message>
            <source>Show a message when the device goes away (the default).</source>
            <translation>Afficher un message quand l'appareil disparaît (par défaut).</translation>
        </message>
        <message>
            <source>Data bits, parity and stop bits at once, e.g. 8N1 or 7E1.</source>
            <translation>Bits de données, parité et bits d'arrêt d'un coup, par ex. 8N1 ou 7E1.</translation>
        </message>
        <message>
            <source>Data bits: 5, 6, 7 or 8 (default 8).</source>
            <translation>Bits de données : 5, 6, 7 ou 8 (8 par défaut).</translation>
        </message>
        <message>
            <source>Parity: none, even, odd, mark or space (default none).</source>
            <translation>Parité : none, even, odd, mark ou space (none par défaut).</translation>
        </message>
        <message>
            <source>Stop bits: 1 or 2 (default 1).</source>
            <translation>Bits d'arrêt : 1 ou 2 (1 par défaut).</translation>
        </message>
        <message>
            <source>Flow control: none, rtscts or xonxoff (default none).</source>
            <translation>Contrôle de flux : none, rtscts ou xonxoff (none par défaut).</translation>
        </message>
        <message>
            <source>Log to FILE from the moment the port connects.</source>
            <translation>Journaliser dans FICHIER dès que le port est connecté.</translation>
        </message>
        <message>
            <source>--log needs a FILE</source>
            <translation>--log demande un FICHIER</translation>
        </message>
        <message>
            <source>With --log: add to the end of FILE instead of emptying it.</source>
            <translation>Avec --log : ajouter à la fin de FICHIER au lieu de le vider.</translation>
        </message>
        <message>
            <source>Send FILE once the port is online: xmodem, xmodem-1k, ymodem, zmodem, kermit or raw.</source>
            <translation>Envoyer FICHIER dès que le port est connecté : xmodem, xmodem-1k, ymodem, zmodem, kermit ou raw.</translation>
        </message>
        <message>
            <source>Rewrite received line endings: lf-crlf, cr-crlf (comma-separated) or none.</source>
            <translation>Réécrire les fins de ligne reçues : lf-crlf, cr-crlf (séparés par des virgules) ou none.</translation>
        </message>
        <message>
            <source>What the Enter key sends.</source>
            <translation>Ce qu'envoie la touche Entrée.</translation>
        </message>
        <message>
            <source>Save the screen as a PNG picture in FILE at exit.</source>
            <translation>À la sortie, enregistrer l'écran en image PNG dans FICHIER.</translation>
        </message>
        <message>
            <source>Close the window after SECONDS (with --screenshot-on-exit: a picture of the screen after a given time).</source>
            <translation>Fermer la fenêtre après SECONDES (avec --screenshot-on-exit : une image de l'écran après un temps donné).</translation>
        </message>
        <message>
            <source>Console mode: the VT220 / xterm subset and UTF-8 that a board's Linux console and full-screen programs use (set TERM=xterm-256color on the board).</source>
            <translation>Mode console : le sous-ensemble VT220 / xterm et l'UTF-8 qu'utilisent la console Linux d'une carte et les programmes plein écran (régler TERM=xterm-256color sur la carte).</translation>
        </message>
        <message>
            <source>Run the Lua script FILE once the port is online (with --exit-after: end with it, its exit code the program's).</source>
            <translation>Exécuter le script Lua FICHIER dès que le port est connecté (avec --exit-after : finir avec lui, son code de sortie devenant celui du programme).</translation>
        </message>
        <message>
            <source>--script needs a FILE</source>
            <translation>--script demande un FICHIER</translation>
        </message>
        <message>
            <source>Keep every timer ticking at its interval, even with nothing to do (more CPU while idle).</source>
            <translation>Garder chaque minuterie à son rythme, même sans rien à faire (plus de processeur au repos).</translation>
        </message>
        <message>
            <source>A serial terminal: an 80 x 24 VT-style screen with a graphics layer the device draws on.</source>
            <translation>Un terminal série : un écran de 80 x 24 de style VT avec une couche graphique où dessine l'appareil.</translation>
        </message>
        <message>
            <source>Baud rate for PORT: any whole rate from 50 to 4000000.</source>
            <translation>Débit en bauds pour PORT : tout débit entier de 50 à 4000000.</translation>
        </message>
        <message>
            <source>Show this help and exit.</source>
            <translation>Afficher cette aide et quitter.</translation>
        </message>
        <message>
            <source>Show the version and exit.</source>
            <translation>Afficher la version et quitter.</translation>
        </message>
        <message>
            <source>Serial device to connect to at start, e.g. /dev/ttyUSB0.</source>
            <translation>Périphérique série auquel se connecter au démarrage, par ex. /dev/ttyUSB0.</translation>
        </message>
        <message>
            <source>only one PORT may be given</source>
            <translation>un seul PORT est permis</translation>
        </message>
        <message>
            <source>PORT is empty</source>
            <translation>PORT est vide</translation>
        </message>
        <message>
            <source>--new connects to the next device that appears: give no PORT with it</source>
            <translation>--new se connecte au prochain appareil qui apparaît : ne pas donner de PORT avec</translation>
        </message>
        <message>
            <source>--baud needs a PORT</source>
            <translation>--baud demande un PORT</translation>
        </message>
        <message>
            <source>data bits '%1' are not 5, 6, 7 or 8</source>
            <translation>les bits de données '%1' ne sont pas 5, 6, 7 ou 8</translation>
        </message>
        <message>
            <source>parity '%1' is not none, even, odd, mark or space</source>
            <translation>la parité '%1' n'est pas none, even, odd, mark ou space</translation>
        </message>
        <message>
            <source>stop bits '%1' are not 1 or 2</source>
            <translation>les bits d'arrêt '%1' ne sont pas 1 ou 2</translation>
        </message>
        <message>
            <source>flow control '%1' is not none, rtscts or xonxoff</source>
            <translation>le contrôle de flux '%1' n'est pas none, rtscts ou xonxoff</translation>
        </message>
        <message>
            <source>line '%1' is not data bits, parity and stop bits such as 8N1 or 7E1</source>
            <translation>la ligne '%1' ne donne pas bits de données, parité et bits d'arrêt, comme 8N1 ou 7E1</translation>
        </message>
        <message>
            <source>--map-in takes lf-crlf, cr-crlf (comma-separated) or none, not '%1'</source>
            <translation>--map-in prend lf-crlf, cr-crlf (séparés par des virgules) ou none, pas '%1'</translation>
        </message>
        <message>
            <source>--send-file takes PROTOCOL:FILE, PROTOCOL one of xmodem, xmodem-1k, ymodem, zmodem, kermit, raw; not '%1'</source>
            <translation>--send-file prend PROTOCOLE:FICHIER, PROTOCOLE parmi xmodem, xmodem-1k, ymodem, zmodem, kermit, raw ; pas '%1'</translation>
        </message>
        <message>
            <source>--enter takes cr, lf or crlf, not '%1'</source>
            <translation>--enter prend cr, lf ou crlf, pas '%1'</translation>
        </message>
        <message>
            <source>--exit-after takes 1 to 86400 seconds, not '%1'</source>
            <translation>--exit-after prend 1 à 86400 secondes, pas '%1'</translation>
        </message>
        <message>
            <source>baud rate '%1' is not a number</source>
            <translation>le débit '%1' n'est pas un nombre</translation>
        </message>
        <message>
            <source>baud rate %1 is not a whole rate from %2 to %3</source>
            <translation>le débit %1 n'est pas un débit entier de %2 à %3</translation>
        </message>
        <message>
            <source>Start each received line on the screen with the time of its first byte (hh:mm:ss.mmm).</source>
            <translation>Commencer chaque ligne reçue à l'écran par l'heure de son premier octet (hh:mm:ss.mmm).</translation>
        </message>
    </context>
    <context>
        <name>FileTransfer</name>
        <message>
            <source>A raw transfer can only send</source>
            <translation>Un transfert brut ne peut qu'envoyer</translation>
        </message>
        <message>
            <source>A file transfer is running</source>
            <translation>Un transfert de fichier est en cours</translation>
        </message>
        <message>
            <source>Not connected: connect to the device first</source>
            <translation>Non connecté : connectez-vous d'abord à l'appareil</translation>
        </message>
        <message>
            <source>not a file</source>
            <translation>pas un fichier</translation>
        </message>
        <message>
            <source>- not a folder</source>
            <translation>- pas un dossier</translation>
        </message>
        <message>
            <source>nothing</source>
            <translation>rien</translation>
        </message>
        <message>
            <source>%1 needs %2, which is not installed</source>
            <translation>%1 demande %2, qui n'est pas installé</translation>
        </message>
        <message>
            <source>install the Debian package %1: sudo apt install %1</source>
            <translation>installez le paquet Debian %1 : sudo apt install %1</translation>
        </message>
        <message>
            <source>Cannot send %1</source>
            <translation>Impossible d'envoyer %1</translation>
        </message>
        <message>
            <source>Cannot receive into %1</source>
            <translation>Impossible de recevoir dans %1</translation>
        </message>
        <message>
            <source>Cannot start %1</source>
            <translation>Impossible de lancer %1</translation>
        </message>
        <message>
            <source>cannot read %1: %2</source>
            <translation>impossible de lire %1 : %2</translation>
        </message>
        <message>
            <source>the port closed: %1 not sent (%2 bytes done)</source>
            <translation>le port s'est fermé : %1 non envoyé (%2 octets transférés)</translation>
        </message>
        <message>
            <source>the port closed: %1 not received (%2 bytes done)</source>
            <translation>le port s'est fermé : %1 non reçu (%2 octets transférés)</translation>
        </message>
        <message>
            <source>%1 was ended by signal %2</source>
            <translation>%1 a été arrêté par le signal %2</translation>
        </message>
        <message>
            <source>%1 ended with status %2</source>
            <translation>%1 s'est terminé avec le code %2</translation>
        </message>
        <message>
            <source>sent %1, %2 bytes in %3</source>
            <translation>%1 envoyé, %2 octets en %3</translation>
        </message>
        <message>
            <source>received %1, %2 bytes in %3</source>
            <translation>%1 reçu, %2 octets en %3</translation>
        </message>
        <message>
            <source>cancelled: %1, %2 bytes in %3</source>
            <translation>annulé : %1, %2 octets en %3</translation>
        </message>
    </context>
    <context>
        <name>HangUpReport</name>
        <message>
            <source>Serial device symlink missing:</source>
            <translation>Lien du périphérique série absent :</translation>
        </message>
        <message>
            <source>If you are using a USB to serial bridge,
please check that the USB cable has not
been unplugged.</source>
            <translation>Si vous utilisez un adaptateur USB-série,
vérifiez que le câble USB n'a pas
été débranché.</translation>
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
            <translation>Entrée</translation>
        </message>
        <message>
            <source>Escape</source>
            <translation>Échap</translation>
        </message>
        <message>
            <source>Space</source>
            <translation>Espace</translation>
        </message>
        <message>
            <source>Page Up</source>
            <translation>Page préc.</translation>
        </message>
        <message>
            <source>Page Down</source>
            <translation>Page suiv.</translation>
        </message>
        <message>
            <source>End</source>
            <translation>Fin</translation>
        </message>
        <message>
            <source>Home</source>
            <translation>Début</translation>
        </message>
        <message>
            <source>Left</source>
            <translation>Gauche</translation>
        </message>
        <message>
            <source>Up</source>
            <translation>Haut</translation>
        </message>
        <message>
            <source>Right</source>
            <translation>Droite</translation>
        </message>
        <message>
            <source>Down</source>
            <translation>Bas</translation>
        </message>
        <message>
            <source>Insert</source>
            <translation>Inser</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Suppr</translation>
        </message>
        <message>
            <source>Backspace</source>
            <translation>Retour arrière</translation>
        </message>
        <message>
            <source>comma</source>
            <translation>virgule</translation>
        </message>
        <message>
            <source>period</source>
            <translation>point</translation>
        </message>
        <message>
            <source>Shift</source>
            <translation>Maj</translation>
        </message>
        <message>
            <source>Alt</source>
            <translation>Alt</translation>
        </message>
        <message>
            <source>Ctrl</source>
            <translation>Ctrl</translation>
        </message>
    </context>
    <context>
        <name>KeyTable</name>
        <message>
            <source>letters, digits, punctuation</source>
            <translation>lettres, chiffres, ponctuation</translation>
        </message>
        <message>
            <source>the character, one byte (Latin-1)</source>
            <translation>le caractère, un octet (Latin-1)</translation>
        </message>
        <message>
            <source>Enter, Backspace, Escape</source>
            <translation>Entrée, Retour arrière, Échap</translation>
        </message>
        <message>
            <source>CR (0x0D), BS (0x08), ESC (0x1B)</source>
            <translation>CR (0x0D), BS (0x08), ESC (0x1B)</translation>
        </message>
        <message>
            <source>Ctrl+A … Ctrl+Z</source>
            <translation>Ctrl+A … Ctrl+Z</translation>
        </message>
        <message>
            <source>the control characters 0x01 … 0x1A</source>
            <translation>les caractères de contrôle 0x01 … 0x1A</translation>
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
            <translation>ESC[A, ESC[B, ESC[C, ESC[D, avec tout modificateur</translation>
        </message>
        <message>
            <source>ESC[1~, ESC[4~, ESC[2~, ESC[5~, ESC[6~</source>
            <translation>ESC[1~, ESC[4~, ESC[2~, ESC[5~, ESC[6~</translation>
        </message>
        <message>
            <source>ESC[11~ … ESC[24~, sent on release</source>
            <translation>ESC[11~ … ESC[24~, envoyés au relâchement</translation>
        </message>
        <message>
            <source>ESC[25~ … ESC[34~, sent on release</source>
            <translation>ESC[25~ … ESC[34~, envoyés au relâchement</translation>
        </message>
        <message>
            <source>connect (again to the last port at the last rate) or disconnect</source>
            <translation>connecter (à nouveau au dernier port au dernier débit) ou déconnecter</translation>
        </message>
        <message>
            <source>pause logging, or resume it at the end of the last log file</source>
            <translation>suspendre le journal, ou le reprendre à la fin du dernier fichier journal</translation>
        </message>
        <message>
            <source>paste the clipboard</source>
            <translation>coller le presse-papiers</translation>
        </message>
        <message>
            <source>cancel the paste</source>
            <translation>annuler le collage</translation>
        </message>
        <message>
            <source>clear the graphics layer</source>
            <translation>effacer la couche graphique</translation>
        </message>
        <message>
            <source>clear the text layer</source>
            <translation>effacer la couche de texte</translation>
        </message>
        <message>
            <source>empty the receive buffer</source>
            <translation>vider le tampon de réception</translation>
        </message>
        <message>
            <source>reset the terminal</source>
            <translation>réinitialiser le terminal</translation>
        </message>
        <message>
            <source>raise DTR (while connected)</source>
            <translation>activer DTR (une fois connecté)</translation>
        </message>
        <message>
            <source>drop DTR (while connected)</source>
            <translation>désactiver DTR (une fois connecté)</translation>
        </message>
        <message>
            <source>raise RTS (while connected)</source>
            <translation>activer RTS (une fois connecté)</translation>
        </message>
        <message>
            <source>drop RTS (while connected)</source>
            <translation>désactiver RTS (une fois connecté)</translation>
        </message>
        <message>
            <source>send a break (while connected)</source>
            <translation>envoyer un break (une fois connecté)</translation>
        </message>
        <message>
            <source>hide or show the text cursor</source>
            <translation>masquer ou afficher le curseur de texte</translation>
        </message>
        <message>
            <source>bell volume down</source>
            <translation>baisser le volume de la sonnerie</translation>
        </message>
        <message>
            <source>bell volume up</source>
            <translation>monter le volume de la sonnerie</translation>
        </message>
        <message>
            <source>open the popup menu at the mouse pointer</source>
            <translation>ouvrir le menu contextuel sous le pointeur</translation>
        </message>
        <message>
            <source>information: screen font, cell size, connection and paste times</source>
            <translation>information : police de l'écran, taille de cellule, durées de connexion et de collage</translation>
        </message>
        <message>
            <source>switch double buffering of the screen</source>
            <translation>basculer le double tampon de l'écran</translation>
        </message>
        <message>
            <source>switch the lamp test of the status line</source>
            <translation>basculer le test des voyants de la ligne d'état</translation>
        </message>
        <message>
            <source>this list of keys, the version and the files in use</source>
            <translation>cette liste des touches, la version et les fichiers utilisés</translation>
        </message>
        <message>
            <source>open the send line: a text (escapes \r \n \t \\ \xNN) or hex bytes, sent with Enter</source>
            <translation>ouvrir la ligne d'envoi : un texte (échappements \r \n \t \\ \xNN) ou des octets en hexadécimal, envoyés avec Entrée</translation>
        </message>
        <message>
            <source>open the traffic monitor: every byte sent and received</source>
            <translation>ouvrir le moniteur de trafic : chaque octet envoyé et reçu</translation>
        </message>
        <message>
            <source>send macro 1 … 12</source>
            <translation>envoyer la macro 1 … 12</translation>
        </message>
        <message>
            <source>the history view: the rows that scrolled away and the screen, with find</source>
            <translation>la vue de l'historique : les lignes défilées et l'écran, avec recherche</translation>
        </message>
        <message>
            <source>save the screen as a PNG picture</source>
            <translation>enregistrer l'écran en image PNG</translation>
        </message>
        <message>
            <source>copy the screen to the clipboard as a picture</source>
            <translation>copier l'écran dans le presse-papiers en image</translation>
        </message>
        <message>
            <source>send a file: XMODEM, XMODEM-1K, YMODEM, ZMODEM, Kermit or raw</source>
            <translation>envoyer un fichier : XMODEM, XMODEM-1K, YMODEM, ZMODEM, Kermit ou brut</translation>
        </message>
        <message>
            <source>receive a file: XMODEM, XMODEM-1K, YMODEM, ZMODEM or Kermit</source>
            <translation>recevoir un fichier : XMODEM, XMODEM-1K, YMODEM, ZMODEM ou Kermit</translation>
        </message>
        <message>
            <source>mouse, Ctrl+C</source>
            <translation>souris, Ctrl+C</translation>
        </message>
        <message>
            <source>select text, copy it to the clipboard</source>
            <translation>sélectionner du texte, le copier dans le presse-papiers</translation>
        </message>
        <message>
            <source>Enter, Escape</source>
            <translation>Entrée, Échap</translation>
        </message>
        <message>
            <source>close the copy view</source>
            <translation>fermer la vue de copie</translation>
        </message>
        <message>
            <source>right button</source>
            <translation>bouton droit</translation>
        </message>
        <message>
            <source>open the popup menu</source>
            <translation>ouvrir le menu contextuel</translation>
        </message>
        <message>
            <source>wheel up, down</source>
            <translation>molette haut, bas</translation>
        </message>
        <message>
            <source>ESC[A, ESC[B</source>
            <translation>ESC[A, ESC[B</translation>
        </message>
        <message>
            <source>Shift+wheel up, down</source>
            <translation>Maj+molette haut, bas</translation>
        </message>
        <message>
            <source>ESC[D, ESC[C</source>
            <translation>ESC[D, ESC[C</translation>
        </message>
        <message>
            <source>left button</source>
            <translation>bouton gauche</translation>
        </message>
        <message>
            <source>press and release reported to the device while it asks for them</source>
            <translation>appui et relâchement signalés à l'appareil tant qu'il les demande</translation>
        </message>
        <message>
            <source>Typed keys, sent to the device</source>
            <translation>Touches tapées, envoyées à l'appareil</translation>
        </message>
        <message>
            <source>Special keys, sent to the device</source>
            <translation>Touches spéciales, envoyées à l'appareil</translation>
        </message>
        <message>
            <source>Keys of the program</source>
            <translation>Touches du programme</translation>
        </message>
        <message>
            <source>In the copy view (select/copy text)</source>
            <translation>Dans la vue de copie (sélectionner/copier du texte)</translation>
        </message>
        <message>
            <source>Mouse, over the screen</source>
            <translation>Souris, au-dessus de l'écran</translation>
        </message>
    </context>
    <context>
        <name>Keyboard</name>
        <message>
            <source>lamp test is ON</source>
            <translation>test des voyants ACTIVÉ</translation>
        </message>
        <message>
            <source>lamp test is OFF</source>
            <translation>test des voyants DÉSACTIVÉ</translation>
        </message>
        <message>
            <source>Double Buffering is ON</source>
            <translation>Double tampon ACTIVÉ</translation>
        </message>
        <message>
            <source>Double Buffering is OFF</source>
            <translation>Double tampon DÉSACTIVÉ</translation>
        </message>
        <message>
            <source>connected for %1</source>
            <translation>connecté depuis %1</translation>
        </message>
        <message>
            <source>last RxD was %1 ago</source>
            <translation>dernier RxD il y a %1</translation>
        </message>
        <message>
            <source>last TxD was %1 ago</source>
            <translation>dernier TxD il y a %1</translation>
        </message>
        <message>
            <source>last paste took %1.%2 seconds</source>
            <translation>le dernier collage a duré %1,%2 secondes</translation>
        </message>
        <message>
            <source>%1 replies dropped</source>
            <translation>%1 réponses abandonnées</translation>
        </message>
    </context>
    <context>
        <name>LineSetting</name>
        <message>
            <source>- data bits %1 refused, the port runs %2</source>
            <translation>- bits de données %1 refusés, le port fonctionne en %2</translation>
        </message>
        <message>
            <source>- parity %1 refused, the port runs %2</source>
            <translation>- parité %1 refusée, le port fonctionne en %2</translation>
        </message>
        <message>
            <source>- stop bits %1 refused, the port runs %2</source>
            <translation>- bits d'arrêt %1 refusés, le port fonctionne en %2</translation>
        </message>
        <message>
            <source>- flow control %1 refused, the port runs %2</source>
            <translation>- contrôle de flux %1 refusé, le port fonctionne en %2</translation>
        </message>
    </context>
    <context>
        <name>LogFile</name>
        <message>
            <source>Could not open file:</source>
            <translation>Impossible d'ouvrir le fichier :</translation>
        </message>
        <message>
            <source>Failed to append to log file</source>
            <translation>Échec de l'ajout au fichier journal</translation>
        </message>
    </context>
    <context>
        <name>NetworkPort</name>
        <message>
            <source>connection refused</source>
            <translation>connexion refusée</translation>
        </message>
        <message>
            <source>no route to host</source>
            <translation>aucune route vers l'hôte</translation>
        </message>
        <message>
            <source>timed out</source>
            <translation>délai dépassé</translation>
        </message>
        <message>
            <source>connection closed by the server</source>
            <translation>connexion fermée par le serveur</translation>
        </message>
        <message>
            <source>name not found</source>
            <translation>nom introuvable</translation>
        </message>
    </context>
    <context>
        <name>Palette</name>
        <message>
            <source>Error reading .PAL file, using default VT palette</source>
            <translation>Erreur de lecture du fichier .PAL, palette VT par défaut utilisée</translation>
        </message>
    </context>
    <context>
        <name>PasteEngine</name>
        <message>
            <source>Could not read file:</source>
            <translation>Impossible de lire le fichier :</translation>
        </message>
        <message>
            <source>Clipboard text too large to paste</source>
            <translation>Texte du presse-papiers trop grand pour être collé</translation>
        </message>
        <message>
            <source>File too large to paste:</source>
            <translation>Fichier trop grand pour être collé :</translation>
        </message>
    </context>
    <context>
        <name>PortAddress</name>
        <message>
            <source>- an IPv6 address goes in brackets, followed by :PORT</source>
            <translation>- une adresse IPv6 se met entre crochets, suivie de :PORT</translation>
        </message>
        <message>
            <source>- the address is HOST:PORT (an IPv6 address in brackets)</source>
            <translation>- l'adresse est HÔTE:PORT (une adresse IPv6 entre crochets)</translation>
        </message>
        <message>
            <source>- the address is HOST:PORT, PORT from 1 to 65535</source>
            <translation>- l'adresse est HÔTE:PORT, PORT de 1 à 65535</translation>
        </message>
    </context>
    <context>
        <name>Screen</name>
        <message>
            <source>invalid screen scroll value (+1,-1 required)</source>
            <translation>valeur de défilement d'écran invalide (+1,-1 requis)</translation>
        </message>
        <message>
            <source>invalid line scroll value (+1,-1 required)</source>
            <translation>valeur de défilement de ligne invalide (+1,-1 requis)</translation>
        </message>
    </context>
    <context>
        <name>ScreenPicture</name>
        <message>
            <source>the picture could not be encoded</source>
            <translation>l'image n'a pas pu être encodée</translation>
        </message>
    </context>
    <context>
        <name>ScriptEngine</name>
        <message>
            <source>wait: a time below 0 ms</source>
            <translation>wait : une durée inférieure à 0 ms</translation>
        </message>
        <message>
            <source>no window to send it from</source>
            <translation>aucune fenêtre d'où l'envoyer</translation>
        </message>
        <message>
            <source>brk: a break lasts 1 to 10000 ms</source>
            <translation>brk : un break dure de 1 à 10000 ms</translation>
        </message>
        <message>
            <source>no window to take it from</source>
            <translation>aucune fenêtre à capturer</translation>
        </message>
        <message>
            <source>exit: a code from 0 to 255</source>
            <translation>exit : un code de 0 à 255</translation>
        </message>
        <message>
            <source>error in the pattern</source>
            <translation>erreur dans le motif</translation>
        </message>
        <message>
            <source>the script ran %1 instructions without waiting</source>
            <translation>le script a exécuté %1 instructions sans attendre</translation>
        </message>
        <message>
            <source>%1: call it from the script itself, not from a coroutine of its own</source>
            <translation>%1 : appelez-la depuis le script lui-même, pas depuis une de ses coroutines</translation>
        </message>
        <message>
            <source>%1: the port is offline</source>
            <translation>%1 : le port est hors ligne</translation>
        </message>
        <message>
            <source>%1: cannot read %2</source>
            <translation>%1 : impossible de lire %2</translation>
        </message>
        <message>
            <source>send_file: no protocol "%1" (xmodem, xmodem-1k, ymodem, zmodem, kermit or raw)</source>
            <translation>send_file : pas de protocole "%1" (xmodem, xmodem-1k, ymodem, zmodem, kermit ou raw)</translation>
        </message>
        <message>
            <source>%1: not enough memory for a script</source>
            <translation>%1 : pas assez de mémoire pour un script</translation>
        </message>
        <message>
            <source>the script ran %1 instructions without waiting and was stopped</source>
            <translation>le script a exécuté %1 instructions sans attendre et a été arrêté</translation>
        </message>
        <message>
            <source>not enough memory (a script may hold %1 MB)</source>
            <translation>pas assez de mémoire (un script peut occuper %1 Mo)</translation>
        </message>
        <message>
            <source>script %1</source>
            <translation>script %1</translation>
        </message>
    </context>
    <context>
        <name>SendText</name>
        <message>
            <source>a byte needs two hex digits</source>
            <translation>un octet demande deux chiffres hexadécimaux</translation>
        </message>
        <message>
            <source>a lone \ at the end (write \\ for one)</source>
            <translation>un \ seul à la fin (écrire \\ pour en avoir un)</translation>
        </message>
        <message>
            <source>\x needs two hex digits</source>
            <translation>\x demande deux chiffres hexadécimaux</translation>
        </message>
        <message>
            <source>A paste is running: nothing sent.</source>
            <translation>Un collage est en cours : rien n'a été envoyé.</translation>
        </message>
        <message>
            <source>The device is not taking bytes: nothing sent.</source>
            <translation>L'appareil ne prend pas d'octets : rien n'a été envoyé.</translation>
        </message>
        <message>
            <source>The link went down during the send: not all of it went.</source>
            <translation>La liaison est tombée pendant l'envoi : tout n'est pas parti.</translation>
        </message>
        <message>
            <source>Nothing to send.</source>
            <translation>Rien à envoyer.</translation>
        </message>
        <message>
            <source>column %1: %2</source>
            <translation>colonne %1 : %2</translation>
        </message>
        <message>
            <source>'%1' is not a hex digit</source>
            <translation>'%1' n'est pas un chiffre hexadécimal</translation>
        </message>
        <message>
            <source>unknown escape \%1 (known: \r \n \t \\ \xNN)</source>
            <translation>échappement inconnu \%1 (connus : \r \n \t \\ \xNN)</translation>
        </message>
        <message>
            <source>The text is longer than the %1 bytes one send can hold: nothing sent.</source>
            <translation>Le texte dépasse les %1 octets que peut contenir un envoi : rien n'a été envoyé.</translation>
        </message>
    </context>
    <context>
        <name>SerialPort</name>
        <message>
            <source>Error writing data to comm port</source>
            <translation>Erreur d'écriture sur le port série</translation>
        </message>
        <message>
            <source>Error reading data from comm port</source>
            <translation>Erreur de lecture sur le port série</translation>
        </message>
        <message>
            <source>add yourself to the dialout group: sudo adduser $USER dialout, then log in again</source>
            <translation>ajoutez-vous au groupe dialout : sudo adduser $USER dialout, puis reconnectez-vous</translation>
        </message>
        <message>
            <source>in use by another program</source>
            <translation>utilisé par un autre programme</translation>
        </message>
        <message>
            <source>timed out</source>
            <translation>délai dépassé</translation>
        </message>
        <message>
            <source>connection closed by the server</source>
            <translation>connexion fermée par le serveur</translation>
        </message>
        <message>
            <source>- in use by another program</source>
            <translation>- utilisé par un autre programme</translation>
        </message>
        <message>
            <source>the device refused %1 baud</source>
            <translation>l'appareil a refusé %1 bauds</translation>
        </message>
        <message>
            <source>- the device cannot run at %1 baud (it offers %2 baud)</source>
            <translation>- l'appareil ne peut pas fonctionner à %1 bauds (il propose %2 bauds)</translation>
        </message>
        <message>
            <source>Failed to open %1</source>
            <translation>Impossible d'ouvrir %1</translation>
        </message>
        <message>
            <source>- rate %1 refused, the port runs %2</source>
            <translation>- débit %1 refusé, le port fonctionne à %2</translation>
        </message>
        <message>
            <source>Line settings refused by %1</source>
            <translation>Réglages de ligne refusés par %1</translation>
        </message>
        <message>
            <source>Failed to configure %1</source>
            <translation>Impossible de configurer %1</translation>
        </message>
        <message>
            <source>- %1 baud is not a rate from %2 to %3</source>
            <translation>- %1 bauds n'est pas un débit de %2 à %3</translation>
        </message>
        <message>
            <source>- locked by process %1 (%2)</source>
            <translation>- verrouillé par le processus %1 (%2)</translation>
        </message>
        <message>
            <source>Failed to flush %1</source>
            <translation>Impossible de vider %1</translation>
        </message>
    </context>
    <context>
        <name>SettingsFile</name>
        <message>
            <source>Failed to create config directory</source>
            <translation>Impossible de créer le dossier de configuration</translation>
        </message>
        <message>
            <source>Failed to write to config file</source>
            <translation>Impossible d'écrire le fichier de configuration</translation>
        </message>
    </context>
    <context>
        <name>StatusLine</name>
        <message>
            <source>offline</source>
            <translation>hors ligne</translation>
        </message>
        <message>
            <source>1 second</source>
            <translation>1 seconde</translation>
        </message>
        <message>
            <source>waiting for %1</source>
            <translation>en attente de %1</translation>
        </message>
        <message>
            <source>%1 day, %2h %3m %4s</source>
            <translation>%1 jour, %2 h %3 min %4 s</translation>
        </message>
        <message>
            <source>%1 days, %2h %3m %4s</source>
            <translation>%1 jours, %2 h %3 min %4 s</translation>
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
            <translation>%1 secondes</translation>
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
            <translation>pas un fichier ordinaire</translation>
        </message>
    </context>
</TS>
