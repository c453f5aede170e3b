<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>TFileTransferWindow</name>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 Mo/s</translation>
    </message>
    <message>
        <source>%1 kB/s</source>
        <translation>%1 ko/s</translation>
    </message>
    <message>
        <source>file:</source>
        <translation>fichier :</translation>
    </message>
    <message>
        <source>protocol:</source>
        <translation>protocole :</translation>
    </message>
    <message>
        <source>done:</source>
        <translation>transféré :</translation>
    </message>
    <message>
        <source>rate:</source>
        <translation>débit :</translation>
    </message>
    <message>
        <source>time left:</source>
        <translation>temps restant :</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>(named by the sender)</source>
        <translation>(nommé par l&apos;expéditeur)</translation>
    </message>
    <message>
        <source>%1, sending</source>
        <translation>%1, envoi</translation>
    </message>
    <message>
        <source>%1, receiving</source>
        <translation>%1, réception</translation>
    </message>
    <message>
        <source>%1 of %2 bytes</source>
        <translation>%1 sur %2 octets</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>inconnu</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>file transfer</source>
        <translation>transfert de fichier</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Failed to read options file</source>
        <translation>Impossible de lire le fichier d&apos;options</translation>
    </message>
    <message>
        <source>It is kept as it is: this run&apos;s changes to it will not be saved</source>
        <translation>Il est conservé tel quel : les modifications de cette session ne seront pas enregistrées</translation>
    </message>
    <message>
        <source>Select the text you want to copy using the mouse,
then press control-C to copy it to the clipboard.
When finished, press ENTER to exit this view.</source>
        <translation>Sélectionnez à la souris le texte à copier,
puis appuyez sur Ctrl+C pour le copier dans le presse-papiers.
Une fois terminé, appuyez sur ENTRÉE pour quitter cette vue.</translation>
    </message>
    <message>
        <source>Vantrel64: %1 was not read whole (%2): kept as it is, not saved
</source>
        <translation>Vantrel64 : %1 n&apos;a pas été lu en entier (%2) : conservé tel quel, non enregistré
</translation>
    </message>
    <message>
        <source>Failed to write to options file</source>
        <translation>Impossible d&apos;écrire le fichier d&apos;options</translation>
    </message>
    <message>
        <source>console mode</source>
        <translation>mode console</translation>
    </message>
    <message>
        <source>script: %1</source>
        <translation>script : %1</translation>
    </message>
    <message>
        <source>time since last Rx</source>
        <translation>temps depuis la dernière réception (Rx)</translation>
    </message>
    <message>
        <source>time since last Tx</source>
        <translation>temps depuis le dernier envoi (Tx)</translation>
    </message>
    <message>
        <source>Rx buffer usage</source>
        <translation>remplissage du tampon de réception</translation>
    </message>
    <message>
        <source>size of paste buffer</source>
        <translation>taille du tampon de collage</translation>
    </message>
    <message>
        <source>last byte received (hex), cursor row and column, code of the last key pressed</source>
        <translation>dernier octet reçu (hex), ligne et colonne du curseur, code de la dernière touche pressée</translation>
    </message>
    <message>
        <source>the link: online, or waiting for a device</source>
        <translation>la liaison : en ligne, ou en attente d&apos;un périphérique</translation>
    </message>
    <message>
        <source>logging to a file</source>
        <translation>journal dans un fichier</translation>
    </message>
    <message>
        <source>modem lines DTR RTS CTS DSR: capitals on, small letters off (### offline, ??? not known)</source>
        <translation>lignes du modem DTR RTS CTS DSR : majuscules actives, minuscules inactives (### hors ligne, ??? inconnu)</translation>
    </message>
    <message>
        <source>Text Files (*.TXT) (*.txt);;Basic Files (*.BAS) (*.bas);;All Files (*.*) (*)</source>
        <translation>Fichiers texte (*.TXT) (*.txt);;Fichiers Basic (*.BAS) (*.bas);;Tous les fichiers (*.*) (*)</translation>
    </message>
    <message>
        <source>Select screen font</source>
        <translation>Choisir la police de l&apos;écran</translation>
    </message>
    <message>
        <source>Selected font size is too small</source>
        <translation>La taille de police choisie est trop petite</translation>
    </message>
    <message>
        <source>Selected font size is too large</source>
        <translation>La taille de police choisie est trop grande</translation>
    </message>
    <message>
        <source>need: %1 x %2 pixels</source>
        <translation>nécessaire : %1 x %2 pixels</translation>
    </message>
    <message>
        <source>have: %1 x %2 pixels</source>
        <translation>disponible : %1 x %2 pixels</translation>
    </message>
    <message>
        <source>Macro Ctrl+F%1 not sent:</source>
        <translation>Macro Ctrl+F%1 non envoyée :</translation>
    </message>
    <message>
        <source>Macro Ctrl+F%1:</source>
        <translation>Macro Ctrl+F%1 :</translation>
    </message>
    <message>
        <source>run script</source>
        <translation>exécuter un script</translation>
    </message>
    <message>
        <source>Lua scripts (*.lua);;All Files (*.*) (*)</source>
        <translation>Scripts Lua (*.lua);;Tous les fichiers (*.*) (*)</translation>
    </message>
    <message>
        <source>Script failed:</source>
        <translation>Échec du script :</translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>échec : %1</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>arrêté</translation>
    </message>
    <message>
        <source>ended: status %1</source>
        <translation>terminé : état %1</translation>
    </message>
    <message>
        <source>save screen as PNG</source>
        <translation>enregistrer l&apos;écran en PNG</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>Images PNG (*.png)</translation>
    </message>
    <message>
        <source>Failed to save the screen picture</source>
        <translation>Impossible d&apos;enregistrer l&apos;image de l&apos;écran</translation>
    </message>
    <message>
        <source>Vantrel64: could not save the screen picture %1: %2
</source>
        <translation>Vantrel64 : impossible d&apos;enregistrer l&apos;image de l&apos;écran %1 : %2
</translation>
    </message>
    <message>
        <source>send file</source>
        <translation>envoyer un fichier</translation>
    </message>
    <message>
        <source>receive file</source>
        <translation>recevoir un fichier</translation>
    </message>
    <message>
        <source>protocol:</source>
        <translation>protocole :</translation>
    </message>
    <message>
        <source>A file transfer is running</source>
        <translation>Un transfert de fichier est en cours</translation>
    </message>
    <message>
        <source>A paste is running: cancel it first</source>
        <translation>Un collage est en cours : annulez-le d&apos;abord</translation>
    </message>
    <message>
        <source>Not connected: connect to the device first</source>
        <translation>Non connecté : connectez-vous d&apos;abord au périphérique</translation>
    </message>
    <message>
        <source>receive into folder</source>
        <translation>recevoir dans le dossier</translation>
    </message>
    <message>
        <source>The device starts a ZMODEM send.
Receive it into %1?</source>
        <translation>Le périphérique commence un envoi ZMODEM.
Le recevoir dans %1 ?</translation>
    </message>
    <message>
        <source>console mode (VT220 / xterm subset, UTF-8)</source>
        <translation>mode console (sous-ensemble VT220 / xterm, UTF-8)</translation>
    </message>
    <message>
        <source>CONNECT</source>
        <translation>CONNEXION</translation>
    </message>
    <message>
        <source>DISCONNECT</source>
        <translation>DÉCONNEXION</translation>
    </message>
    <message>
        <source>LOG to file</source>
        <translation>JOURNAL dans un fichier</translation>
    </message>
    <message>
        <source>STOP logging</source>
        <translation>ARRÊTER le journal</translation>
    </message>
    <message>
        <source>select/copy text</source>
        <translation>sélectionner/copier le texte</translation>
    </message>
    <message>
        <source>paste</source>
        <translation>coller</translation>
    </message>
    <message>
        <source>from clipboard</source>
        <translation>depuis le presse-papiers</translation>
    </message>
    <message>
        <source>from text file</source>
        <translation>depuis un fichier texte</translation>
    </message>
    <message>
        <source>CANCEL paste</source>
        <translation>ANNULER le collage</translation>
    </message>
    <message>
        <source>screen font</source>
        <translation>police de l&apos;écran</translation>
    </message>
    <message>
        <source>font colour</source>
        <translation>couleur du texte</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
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
        <translation>BLANC</translation>
    </message>
    <message>
        <source>swap B/W</source>
        <translation>inverser N/B</translation>
    </message>
    <message>
        <source>dimmable text</source>
        <translation>texte atténuable</translation>
    </message>
    <message>
        <source>enabled</source>
        <translation>activé</translation>
    </message>
    <message>
        <source>bright #1</source>
        <translation>clair nº 1</translation>
    </message>
    <message>
        <source>bright #2</source>
        <translation>clair nº 2</translation>
    </message>
    <message>
        <source>palette editor</source>
        <translation>éditeur de palette</translation>
    </message>
    <message>
        <source>clear/reset</source>
        <translation>effacer/réinitialiser</translation>
    </message>
    <message>
        <source>graphics layer</source>
        <translation>couche graphique</translation>
    </message>
    <message>
        <source>text layer</source>
        <translation>couche texte</translation>
    </message>
    <message>
        <source>ring buffer</source>
        <translation>tampon circulaire</translation>
    </message>
    <message>
        <source>RESET terminal</source>
        <translation>RÉINITIALISER le terminal</translation>
    </message>
    <message>
        <source>diagnostics</source>
        <translation>diagnostic</translation>
    </message>
    <message>
        <source>off</source>
        <translation>désactivé</translation>
    </message>
    <message>
        <source>Rx Data -&gt; console</source>
        <translation>données Rx -&gt; console</translation>
    </message>
    <message>
        <source>VT and GFX codes</source>
        <translation>codes VT et GFX</translation>
    </message>
    <message>
        <source>OPTIONS</source>
        <translation>OPTIONS</translation>
    </message>
    <message>
        <source>keys and about…</source>
        <translation>touches et à propos…</translation>
    </message>
    <message>
        <source>exit</source>
        <translation>quitter</translation>
    </message>
    <message>
        <source>Vantrel64 serial terminal</source>
        <translation>Vantrel64 – terminal série</translation>
    </message>
    <message>
        <source>auto-reconnect</source>
        <translation>reconnexion automatique</translation>
    </message>
    <message>
        <source>wait for a new device</source>
        <translation>attendre un nouveau périphérique</translation>
    </message>
    <message>
        <source>macros…</source>
        <translation>macros…</translation>
    </message>
    <message>
        <source>stop script</source>
        <translation>arrêter le script</translation>
    </message>
    <message>
        <source>clear history</source>
        <translation>effacer l&apos;historique</translation>
    </message>
    <message>
        <source>LF as CR LF</source>
        <translation>LF en CR LF</translation>
    </message>
    <message>
        <source>CR as CR LF</source>
        <translation>CR en CR LF</translation>
    </message>
    <message>
        <source>Enter sends CR</source>
        <translation>Entrée envoie CR</translation>
    </message>
    <message>
        <source>Enter sends LF</source>
        <translation>Entrée envoie LF</translation>
    </message>
    <message>
        <source>Enter sends CR LF</source>
        <translation>Entrée envoie CR LF</translation>
    </message>
    <message>
        <source>copy screen picture</source>
        <translation>copier l&apos;image de l&apos;écran</translation>
    </message>
    <message>
        <source>ZMODEM: offer to receive when the device sends</source>
        <translation>ZMODEM : proposer la réception quand le périphérique envoie</translation>
    </message>
    <message>
        <source>Extra wait after each echoed line (ms):</source>
        <translation>Attente supplémentaire après chaque ligne renvoyée (ms) :</translation>
    </message>
    <message>
        <source>Delay per byte for devices that do not echo (ms):</source>
        <translation>Délai par octet pour les périphériques sans écho (ms) :</translation>
    </message>
    <message>
        <source>link and console</source>
        <translation>liaison et console</translation>
    </message>
    <message>
        <source>keys and line endings</source>
        <translation>touches et fins de ligne</translation>
    </message>
    <message>
        <source>paste pacing</source>
        <translation>rythme du collage</translation>
    </message>
    <message>
        <source>log</source>
        <translation>journal</translation>
    </message>
    <message>
        <source>monitor and views</source>
        <translation>moniteur et vues</translation>
    </message>
    <message>
        <source>files</source>
        <translation>fichiers</translation>
    </message>
    <message>
        <source>traffic monitor…</source>
        <translation>moniteur de trafic…</translation>
    </message>
    <message>
        <source>send line…</source>
        <translation>envoyer une ligne…</translation>
    </message>
    <message>
        <source>time stamps</source>
        <translation>horodatage</translation>
    </message>
    <message>
        <source>raw log (every received byte)</source>
        <translation>journal brut (chaque octet reçu)</translation>
    </message>
    <message>
        <source>wait after each echoed line…</source>
        <translation>attente après chaque ligne renvoyée…</translation>
    </message>
    <message>
        <source>delay per byte in line mode…</source>
        <translation>délai par octet en mode ligne…</translation>
    </message>
    <message>
        <source>run script…</source>
        <translation>exécuter un script…</translation>
    </message>
    <message>
        <source>history view…</source>
        <translation>historique…</translation>
    </message>
    <message>
        <source>save screen as PNG…</source>
        <translation>enregistrer l&apos;écran en PNG…</translation>
    </message>
    <message>
        <source>send file…</source>
        <translation>envoyer un fichier…</translation>
    </message>
    <message>
        <source>receive file…</source>
        <translation>recevoir un fichier…</translation>
    </message>
    <message>
        <source>time stamps on screen</source>
        <translation>horodatage à l&apos;écran</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>BLACK</source>
        <translation>NOIR</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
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
        <translation>BLANC</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>dimmed</source>
        <translation>atténué</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>Red:</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Green:</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Blue:</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Reset ONE</source>
        <translation>Réinit. UNE</translation>
    </message>
    <message>
        <source>Reset ALL</source>
        <translation>Réinit. TOUT</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Palette Editor</source>
        <translation>Éditeur de palette</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>none</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>even</source>
        <translation>paire</translation>
    </message>
    <message>
        <source>odd</source>
        <translation>impaire</translation>
    </message>
    <message>
        <source>mark</source>
        <translation>marque</translation>
    </message>
    <message>
        <source>space</source>
        <translation>espace</translation>
    </message>
    <message>
        <source>Connect . . .</source>
        <translation>Connexion . . .</translation>
    </message>
    <message>
        <source>Serial port:</source>
        <translation>Port série :</translation>
    </message>
    <message>
        <source>Baud rate:</source>
        <translation>Débit en bauds :</translation>
    </message>
    <message>
        <source>edit</source>
        <translation>modifier</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Line:</source>
        <translation>Ligne :</translation>
    </message>
    <message>
        <source>data bits</source>
        <translation>bits de données</translation>
    </message>
    <message>
        <source>parity</source>
        <translation>parité</translation>
    </message>
    <message>
        <source>stop bits</source>
        <translation>bits d&apos;arrêt</translation>
    </message>
    <message>
        <source>flow control</source>
        <translation>contrôle de flux</translation>
    </message>
</context>
<context>
    <name>THistoryWindow</name>
    <message>
        <source>find (Ctrl+F)</source>
        <translation>rechercher (Ctrl+F)</translation>
    </message>
    <message>
        <source>previous</source>
        <translation>précédent</translation>
    </message>
    <message>
        <source>next</source>
        <translation>suivant</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>introuvable</translation>
    </message>
    <message>
        <source>line %1 of %2</source>
        <translation>ligne %1 sur %2</translation>
    </message>
    <message>
        <source>history</source>
        <translation>historique</translation>
    </message>
</context>
<context>
    <name>TKeysAboutBox</name>
    <message>
        <source>not written yet</source>
        <translation>pas encore écrit</translation>
    </message>
    <message>
        <source>A serial terminal. Licence: %1.</source>
        <translation>Un terminal série. Licence : %1.</translation>
    </message>
    <message>
        <source>Settings file:</source>
        <translation>Fichier de réglages :</translation>
    </message>
    <message>
        <source>Options file:</source>
        <translation>Fichier d&apos;options :</translation>
    </message>
    <message>
        <source>Palette file:</source>
        <translation>Fichier de palette :</translation>
    </message>
    <message>
        <source>none; looked for %1 and %2</source>
        <translation>aucun ; cherché %1 et %2</translation>
    </message>
    <message>
        <source>unreadable: default colours</source>
        <translation>illisible : couleurs par défaut</translation>
    </message>
    <message>
        <source>menu: %1</source>
        <translation>menu : %1</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>« %1 »</translation>
    </message>
    <message>
        <source>keys and about</source>
        <translation>touches et à propos</translation>
    </message>
</context>
<context>
    <name>TMacroDialog</name>
    <message>
        <source>key</source>
        <translation>touche</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nom</translation>
    </message>
    <message>
        <source>text (\r \n \t \\ \xNN)</source>
        <translation>texte (\r \n \t \\ \xNN)</translation>
    </message>
    <message>
        <source>Ctrl+F%1, %2</source>
        <translation>Ctrl+F%1, %2</translation>
    </message>
    <message>
        <source>macros</source>
        <translation>macros</translation>
    </message>
</context>
<context>
    <name>TNameOnlyFileIcons</name>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
</context>
<context>
    <name>TScriptOutputWindow</name>
    <message>
        <source>script output</source>
        <translation>sortie du script</translation>
    </message>
    <message>
        <source>script output: %1</source>
        <translation>sortie du script : %1</translation>
    </message>
</context>
<context>
    <name>TSendLineWindow</name>
    <message>
        <source>text to send: \r \n \t \\ \xNN</source>
        <translation>texte à envoyer : \r \n \t \\ \xNN</translation>
    </message>
    <message>
        <source>hex</source>
        <translation>hex</translation>
    </message>
    <message>
        <source>the text is hex bytes: 01 02 ff</source>
        <translation>le texte est en octets hexadécimaux : 01 02 ff</translation>
    </message>
    <message>
        <source>Not taken: the text would be longer than %1 characters, more than one send can hold.</source>
        <translation>Refusé : le texte dépasserait %1 caractères, plus qu&apos;un envoi ne peut contenir.</translation>
    </message>
    <message>
        <source>send line</source>
        <translation>envoyer une ligne</translation>
    </message>
</context>
<context>
    <name>TTrafficMonitorWindow</name>
    <message>
        <source>pause</source>
        <translation>pause</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>effacer</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>a quiet time longer than this starts a new line</source>
        <translation>un silence plus long commence une nouvelle ligne</translation>
    </message>
    <message>
        <source>keep </source>
        <translation>garder </translation>
    </message>
    <message>
        <source> MB</source>
        <translation> Mo</translation>
    </message>
    <message>
        <source>the memory the newest traffic may take; older lines go</source>
        <translation>la mémoire que peut occuper le trafic le plus récent ; les lignes plus anciennes partent</translation>
    </message>
    <message>
        <source>time of day</source>
        <translation>heure du jour</translation>
    </message>
    <message>
        <source>since connect</source>
        <translation>depuis la connexion</translation>
    </message>
    <message>
        <source>new line after</source>
        <translation>nouvelle ligne après</translation>
    </message>
    <message>
        <source>resume</source>
        <translation>reprendre</translation>
    </message>
    <message>
        <source>paused: recording goes on</source>
        <translation>en pause : l&apos;enregistrement continue</translation>
    </message>
    <message>
        <source>saving...</source>
        <translation>enregistrement...</translation>
    </message>
    <message>
        <source>could not save: %1</source>
        <translation>enregistrement impossible : %1</translation>
    </message>
    <message>
        <source>saved %1</source>
        <translation>enregistré : %1</translation>
    </message>
    <message>
        <source>traffic monitor</source>
        <translation>moniteur de trafic</translation>
    </message>
    <message>
        <source>save as text…</source>
        <translation>enregistrer en texte…</translation>
    </message>
    <message>
        <source>save the traffic as text</source>
        <translation>enregistrer le trafic en texte</translation>
    </message>
</context>
</TS>
