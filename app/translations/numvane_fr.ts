<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>numvane::TCalculatorAccessible</name>
    <message>
        <source>error</source>
        <translation>erreur</translation>
    </message>
    <message>
        <source>Calculator</source>
        <translation>Calculatrice</translation>
    </message>
    <message>
        <source>display</source>
        <translation>affichage</translation>
    </message>
    <message>
        <source>separator</source>
        <translation>séparateur</translation>
    </message>
    <message>
        <source>entry</source>
        <translation>saisie</translation>
    </message>
    <message>
        <source>total</source>
        <translation>total</translation>
    </message>
    <message>
        <source>item count</source>
        <translation>compteur d&apos;articles</translation>
    </message>
    <message>
        <source>blank</source>
        <translation>vide</translation>
    </message>
    <message>
        <source>tape</source>
        <translation>bande</translation>
    </message>
</context>
<context>
    <name>numvane::TCommandLine</name>
    <message>
        <source>show this help and exit</source>
        <translation>afficher cette aide et quitter</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>afficher la version et quitter</translation>
    </message>
    <message>
        <source>The adding-machine calculator with a printing paper tape: one small window that
stays on top. Only one copy runs in a session; starting it again brings the
running window to the front.
</source>
        <translation>La calculatrice imprimante à bande de papier&#xa0;: une petite fenêtre qui reste
au premier plan. Une seule instance tourne par session&#xa0;; la relancer ramène
la fenêtre ouverte au premier plan.
</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options&#xa0;:</translation>
    </message>
    <message>
        <source>Other arguments are ignored, except the Qt toolkit&apos;s own options such as
-platform NAME. The keyboard map is in numvane(1); numvane-tape(1) is the same
adding machine on a terminal.
</source>
        <translation>Les autres arguments sont ignorés, sauf les options propres à Qt, comme
-platform NOM. Les touches du clavier sont décrites dans numvane(1)&#xa0;;
numvane-tape(1) est la même calculatrice imprimante dans un terminal.
</translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>impossible d&apos;écrire sur la sortie standard&#xa0;: %1</translation>
    </message>
    <message>
        <source>Usage: numvane [-h | --help | --version]</source>
        <translation>Utilisation&#xa0;: numvane [-h | --help | --version]</translation>
    </message>
</context>
<context>
    <name>numvane::TCustomCalculator</name>
    <message>
        <source>the clipboard did not answer within %1 seconds; nothing was pasted</source>
        <translation>le presse-papiers n&apos;a pas répondu dans les %1 secondes&#xa0;; rien n&apos;a été collé</translation>
    </message>
</context>
<context>
    <name>numvane::TF1</name>
    <message>
        <source>no single-instance lock</source>
        <translation>pas de verrou d&apos;instance unique</translation>
    </message>
    <message>
        <source>&amp;Keep Tape</source>
        <translation>&amp;Conserver la bande</translation>
    </message>
    <message>
        <source>The tape is not being kept: %1</source>
        <translation>La bande n&apos;est pas conservée&#xa0;: %1</translation>
    </message>
    <message>
        <source>Print Tape</source>
        <translation>Imprimer la bande</translation>
    </message>
    <message>
        <source>the printer could not be started</source>
        <translation>l&apos;imprimante n&apos;a pas pu être démarrée</translation>
    </message>
    <message>
        <source>the file could not be written</source>
        <translation>le fichier n&apos;a pas pu être écrit</translation>
    </message>
    <message>
        <source>Plain text (*.txt)</source>
        <translation>Texte brut (*.txt)</translation>
    </message>
    <message>
        <source>CSV for spreadsheets (*.csv)</source>
        <translation>CSV pour tableurs (*.csv)</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>%1 est introuvable</translation>
    </message>
    <message>
        <source>The print module could not be loaded: %1.</source>
        <translation>Le module d&apos;impression n&apos;a pas pu être chargé&#xa0;: %1.</translation>
    </message>
    <message>
        <source>There is no tape.</source>
        <translation>Il n&apos;y a pas de bande.</translation>
    </message>
    <message>
        <source>Save Tape As</source>
        <translation>Enregistrer la bande sous</translation>
    </message>
    <message>
        <source>The tape could not be saved to %1:
%2</source>
        <translation>La bande n&apos;a pas pu être enregistrée dans %1&#xa0;:
%2</translation>
    </message>
    <message>
        <source>Printing failed.</source>
        <translation>L&apos;impression a échoué.</translation>
    </message>
    <message>
        <source>The tape could not be printed:
%1</source>
        <translation>La bande n&apos;a pas pu être imprimée&#xa0;:
%1</translation>
    </message>
    <message>
        <source>  Numvane</source>
        <translation>  Numvane</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Copy Tape</source>
        <translation>Copier la bande</translation>
    </message>
    <message>
        <source>Copy &amp;Number</source>
        <translation>Copier le &amp;nombre</translation>
    </message>
    <message>
        <source>&amp;Save Tape As…</source>
        <translation>&amp;Enregistrer la bande sous…</translation>
    </message>
    <message>
        <source>&amp;Print Tape…</source>
        <translation>&amp;Imprimer la bande…</translation>
    </message>
    <message>
        <source>&amp;Item Count</source>
        <translation>Compteur d&apos;&amp;articles</translation>
    </message>
    <message>
        <source>&amp;Appearance</source>
        <translation>A&amp;pparence</translation>
    </message>
    <message>
        <source>&amp;Classic</source>
        <translation>&amp;Classique</translation>
    </message>
    <message>
        <source>&amp;Dark</source>
        <translation>&amp;Sombre</translation>
    </message>
    <message>
        <source>&amp;High Contrast</source>
        <translation>Contraste é&amp;levé</translation>
    </message>
    <message>
        <source>&amp;Follow Desktop</source>
        <translation>Suivre le &amp;bureau</translation>
    </message>
    <message>
        <source>Keyboard Ke&amp;ys</source>
        <translation>&amp;Touches du clavier</translation>
    </message>
    <message>
        <source>Click to visit Corvell Ltd Web Site for more freeware</source>
        <translation>Cliquer pour visiter le site web de Corvell Ltd et d&apos;autres logiciels gratuits</translation>
    </message>
    <message>
        <source>Numvane (c) 2026 Corvell Ltd</source>
        <translation>Numvane © 2026 Corvell Ltd</translation>
    </message>
    <message>
        <source>not kept: %1</source>
        <translation>non conservée&#xa0;: %1</translation>
    </message>
    <message>
        <source>not remembered: %1</source>
        <translation>non mémorisé&#xa0;: %1</translation>
    </message>
    <message>
        <source>tape-%1</source>
        <translation>bande-%1</translation>
    </message>
    <message>
        <source>Keep Tape</source>
        <translation>Conserver la bande</translation>
    </message>
    <message>
        <source>Stop keeping the tape and delete the kept tape?</source>
        <translation>Ne plus conserver la bande et supprimer la bande conservée&#xa0;?</translation>
    </message>
    <message>
        <source>The tape on the screen stays until you close the calculator, but it will not come back at the next start.</source>
        <translation>La bande à l&apos;écran reste jusqu&apos;à la fermeture de la calculatrice, mais elle ne reviendra pas au prochain démarrage.</translation>
    </message>
    <message>
        <source>&amp;Delete Kept Tape</source>
        <translation>&amp;Supprimer la bande conservée</translation>
    </message>
    <message>
        <source>&amp;Go On Keeping</source>
        <translation>&amp;Continuer à conserver</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
</context>
<context>
    <name>numvane::TKeptTape</name>
    <message>
        <source>disk full</source>
        <translation>disque plein</translation>
    </message>
    <message>
        <source>folder read-only</source>
        <translation>dossier en lecture seule</translation>
    </message>
    <message>
        <source>no data folder</source>
        <translation>aucun dossier de données</translation>
    </message>
    <message>
        <source>line too long</source>
        <translation>ligne trop longue</translation>
    </message>
    <message>
        <source>cannot write</source>
        <translation>écriture impossible</translation>
    </message>
    <message>
        <source>the kept tape %1 could not be read (%2); </source>
        <translation>la bande conservée %1 n&apos;a pas pu être lue (%2)&#xa0;; </translation>
    </message>
    <message>
        <source>it could not be moved aside either; </source>
        <translation>elle n&apos;a pas non plus pu être mise de côté&#xa0;; </translation>
    </message>
    <message>
        <source>it was moved aside to %1; </source>
        <translation>elle a été mise de côté dans %1&#xa0;; </translation>
    </message>
    <message>
        <source>starting with blank paper</source>
        <translation>reprise sur papier vierge</translation>
    </message>
    <message>
        <source>the kept tape %1 had %2 damaged bytes; the lines around them were put back</source>
        <translation>la bande conservée %1 avait %2 octets endommagés&#xa0;; les lignes autour ont été rétablies</translation>
    </message>
    <message>
        <source>the tape is not being kept: %1; trying again at the next line</source>
        <translation>la bande n&apos;est pas conservée&#xa0;: %1&#xa0;; nouvel essai à la ligne suivante</translation>
    </message>
    <message>
        <source>the kept tape could not be deleted: %1</source>
        <translation>la bande conservée n&apos;a pas pu être supprimée&#xa0;: %1</translation>
    </message>
    <message>
        <source>the tape is being kept again in %1</source>
        <translation>la bande est de nouveau conservée dans %1</translation>
    </message>
    <message>
        <source>in use by another copy</source>
        <translation>utilisée par une autre instance</translation>
    </message>
    <message>
        <source>folder not private</source>
        <translation>dossier non privé</translation>
    </message>
    <message>
        <source>file not private</source>
        <translation>fichier non privé</translation>
    </message>
    <message>
        <source>the tape is not being kept: %1; it stays in memory only</source>
        <translation>la bande n&apos;est pas conservée&#xa0;: %1&#xa0;; elle reste en mémoire seulement</translation>
    </message>
    <message>
        <source> and the damaged journal was moved aside to %1</source>
        <translation> et le journal endommagé a été mis de côté dans %1</translation>
    </message>
    <message>
        <source>a kept tape found at %1 was moved aside to %2, not written over</source>
        <translation>une bande conservée trouvée dans %1 a été mise de côté dans %2, sans être écrasée</translation>
    </message>
</context>
<context>
    <name>numvane::TKeyHelp</name>
    <message>
        <source>clear tape</source>
        <translation>effacer la bande</translation>
    </message>
    <message>
        <source>backspace</source>
        <translation>retour arrière</translation>
    </message>
    <message>
        <source>clear entry</source>
        <translation>effacer l&apos;entrée</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>tout effacer</translation>
    </message>
    <message>
        <source>plus</source>
        <translation>plus</translation>
    </message>
    <message>
        <source>minus</source>
        <translation>moins</translation>
    </message>
    <message>
        <source>times</source>
        <translation>multiplié par</translation>
    </message>
    <message>
        <source>divided by</source>
        <translation>divisé par</translation>
    </message>
    <message>
        <source>decimal point</source>
        <translation>séparateur décimal</translation>
    </message>
    <message>
        <source>equals</source>
        <translation>égal</translation>
    </message>
    <message>
        <source>reciprocal</source>
        <translation>inverse</translation>
    </message>
    <message>
        <source>change sign</source>
        <translation>changer de signe</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>pourcentage</translation>
    </message>
    <message>
        <source>square root</source>
        <translation>racine carrée</translation>
    </message>
    <message>
        <source>memory clear</source>
        <translation>effacer la mémoire</translation>
    </message>
    <message>
        <source>memory recall</source>
        <translation>rappel de la mémoire</translation>
    </message>
    <message>
        <source>memory store</source>
        <translation>mise en mémoire</translation>
    </message>
    <message>
        <source>memory add</source>
        <translation>ajouter à la mémoire</translation>
    </message>
    <message>
        <source>memory subtract</source>
        <translation>soustraire de la mémoire</translation>
    </message>
    <message>
        <source>scroll the tape up a page</source>
        <translation>remonter la bande d&apos;une page</translation>
    </message>
    <message>
        <source>scroll the tape down a page</source>
        <translation>descendre la bande d&apos;une page</translation>
    </message>
    <message>
        <source>the top of the tape</source>
        <translation>le début de la bande</translation>
    </message>
    <message>
        <source>the end of the tape</source>
        <translation>la fin de la bande</translation>
    </message>
    <message>
        <source>open the pop-up menu</source>
        <translation>ouvrir le menu contextuel</translation>
    </message>
    <message>
        <source>copy the display</source>
        <translation>copier l&apos;affichage</translation>
    </message>
    <message>
        <source>paste a calculation</source>
        <translation>coller un calcul</translation>
    </message>
</context>
<context>
    <name>numvane::TKeyNames</name>
    <message>
        <source>Ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Maj</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Entrée</translation>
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
        <source>Esc</source>
        <translation>Échap</translation>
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
        <source>Home</source>
        <translation>Origine</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source> or </source>
        <translation> ou </translation>
    </message>
</context>
<context>
    <name>numvane::TKeyboardKeysWindow</name>
    <message>
        <source>Keyboard Keys</source>
        <translation>Touches du clavier</translation>
    </message>
    <message>
        <source>Keyboard keys</source>
        <translation>Touches du clavier</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Touche</translation>
    </message>
    <message>
        <source>Does</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Clavier</translation>
    </message>
</context>
<context>
    <name>numvane::TSingleInstance</name>
    <message>
        <source>%1 is not a directory</source>
        <translation>%1 n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>impossible de créer %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 is not below %2</source>
        <translation>%1 n&apos;est pas sous %2</translation>
    </message>
    <message>
        <source>no folder to try</source>
        <translation>aucun dossier à essayer</translation>
    </message>
    <message>
        <source>no private folder for the single-instance lock: %1</source>
        <translation>aucun dossier privé pour le verrou d&apos;instance unique&#xa0;: %1</translation>
    </message>
    <message>
        <source>cannot open the single-instance lock %1: %2</source>
        <translation>impossible d&apos;ouvrir le verrou d&apos;instance unique %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>cannot lock %1: %2</source>
        <translation>impossible de verrouiller %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>cannot listen on %1: the path is too long for a socket</source>
        <translation>impossible d&apos;écouter sur %1&#xa0;: le chemin est trop long pour un socket</translation>
    </message>
    <message>
        <source>cannot listen on %1: %2</source>
        <translation>impossible d&apos;écouter sur %1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>numvane::TUserSettings</name>
    <message>
        <source>cannot make the settings folder %1</source>
        <translation>impossible de créer le dossier des réglages %1</translation>
    </message>
    <message>
        <source>cannot write the settings file %1</source>
        <translation>impossible d&apos;écrire le fichier des réglages %1</translation>
    </message>
    <message>
        <source>the settings file %1 has %2 bytes, more than %3: not read (the defaults are used) and left as it is</source>
        <translation>le fichier des réglages %1 fait %2 octets, plus de %3&#xa0;: non lu (les valeurs par défaut sont utilisées) et laissé tel quel</translation>
    </message>
    <message>
        <source>the settings file %1 is too large to be changed; the change holds until the program ends</source>
        <translation>le fichier des réglages %1 est trop gros pour être modifié&#xa0;; la modification vaut jusqu&apos;à la fin du programme</translation>
    </message>
    <message>
        <source>settings file too large</source>
        <translation>fichier des réglages trop gros</translation>
    </message>
    <message>
        <source>cannot write</source>
        <translation>écriture impossible</translation>
    </message>
</context>
<context>
    <name>numvane::TWindowSystemStart</name>
    <message>
        <source>cannot open a window: %1</source>
        <translation>impossible d&apos;ouvrir une fenêtre&#xa0;: %1</translation>
    </message>
    <message>
        <source>Qt&apos;s Wayland platform plugin is not installed; install the package qt6-wayland</source>
        <translation>le greffon de plateforme Wayland de Qt n&apos;est pas installé&#xa0;; installez le paquet qt6-wayland</translation>
    </message>
    <message>
        <source>cannot connect to the Wayland display &quot;%1&quot; (WAYLAND_DISPLAY)</source>
        <translation>impossible de se connecter à l&apos;affichage Wayland «&#xa0;%1&#xa0;» (WAYLAND_DISPLAY)</translation>
    </message>
    <message>
        <source>no display: neither WAYLAND_DISPLAY nor DISPLAY is set (numvane --help needs none)</source>
        <translation>aucun affichage&#xa0;: ni WAYLAND_DISPLAY ni DISPLAY n&apos;est défini (numvane --help n&apos;en a pas besoin)</translation>
    </message>
    <message>
        <source>cannot connect to the X display &quot;%1&quot; (DISPLAY)</source>
        <translation>impossible de se connecter à l&apos;affichage X «&#xa0;%1&#xa0;» (DISPLAY)</translation>
    </message>
    <message>
        <source>Qt&apos;s platform plugin &quot;%1&quot; could not start; check QT_QPA_PLATFORM or -platform</source>
        <translation>le greffon de plateforme «&#xa0;%1&#xa0;» de Qt n&apos;a pas pu démarrer&#xa0;; vérifiez QT_QPA_PLATFORM ou -platform</translation>
    </message>
</context>
<context>
    <name>numvane::main</name>
    <message>
        <source>the main form&apos;s description is refused: %1</source>
        <translation>la description de la fenêtre principale est refusée&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1 (a second start cannot bring this window forward)</source>
        <translation>%1 (un second lancement ne peut pas ramener cette fenêtre au premier plan)</translation>
    </message>
    <message>
        <source>running without the single-instance guard: %1</source>
        <translation>exécution sans la protection d&apos;instance unique&#xa0;: %1</translation>
    </message>
</context>
</TS>
