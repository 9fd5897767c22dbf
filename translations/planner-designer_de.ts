<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TArrangeActions</name>
    <message>
        <location filename="../ide/window/ArrangeActions.cpp" line="+13"/>
        <source>A&amp;lign</source>
        <translation>A&amp;usrichten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Size</source>
        <translation>&amp;Größe</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Align &amp;Lefts</source>
        <translation>&amp;Links ausrichten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Align &amp;Rights</source>
        <translation>&amp;Rechts ausrichten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Align &amp;Tops</source>
        <translation>&amp;Oben ausrichten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Align &amp;Bottoms</source>
        <translation>&amp;Unten ausrichten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Align &amp;Horizontal Centres</source>
        <translation>&amp;Horizontal mittig ausrichten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Align &amp;Vertical Centres</source>
        <translation>&amp;Vertikal mittig ausrichten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Space Evenly &amp;Across</source>
        <translation>&amp;Waagerecht gleichmäßig verteilen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Space Evenly &amp;Down</source>
        <translation>&amp;Senkrecht gleichmäßig verteilen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Centre Hori&amp;zontally in Form</source>
        <translation>Im Formular hori&amp;zontal zentrieren</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Centre Verti&amp;cally in Form</source>
        <translation>Im Formular verti&amp;kal zentrieren</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Make Same &amp;Width</source>
        <translation>Gleiche &amp;Breite</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Make Same &amp;Height</source>
        <translation>Gleiche &amp;Höhe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Make Same &amp;Size</source>
        <translation>Gleiche &amp;Größe</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Bring to &amp;Front</source>
        <translation>In den &amp;Vordergrund</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Bring to Front</source>
        <translation>In den Vordergrund</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Send to &amp;Back</source>
        <translation>In den &amp;Hintergrund</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Send to Back</source>
        <translation>In den Hintergrund</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Tab &amp;Order...</source>
        <translation>&amp;Tabulatorreihenfolge...</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>Tab Order</source>
        <translation>Tabulatorreihenfolge</translation>
    </message>
</context>
<context>
    <name>TCollectionEditor</name>
    <message>
        <location filename="../ide/dialogs/CollectionEditor.cpp" line="+18"/>
        <source>Editing %1</source>
        <translation>%1 bearbeiten</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Items of %1</source>
        <translation>Einträge von %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The collection&apos;s items in order; the selected one is shown in the Object Inspector. Insert adds an item and Delete removes the selected one.</source>
        <translation>Die Einträge der Sammlung in ihrer Reihenfolge; der ausgewählte wird im Objektinspektor gezeigt. Einfg fügt einen Eintrag hinzu, Entf löscht den ausgewählten.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move &amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move Do&amp;wn</source>
        <translation>Nach &amp;unten</translation>
    </message>
</context>
<context>
    <name>TComponentPalette</name>
    <message>
        <location filename="../ide/palette/ComponentPalette.cpp" line="+56"/>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Component palette</source>
        <translation>Komponentenpalette</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The components the loaded packages offer, grouped by package. Choose one, then click on the form where it goes; a double-click places one in the middle of the form.</source>
        <translation>Die Komponenten der geladenen Pakete, nach Paket gruppiert. Wählen Sie eine aus und klicken Sie dann auf die Stelle im Formular, an die sie kommt; ein Doppelklick setzt eine in die Mitte des Formulars.</translation>
    </message>
</context>
<context>
    <name>TComponentTree</name>
    <message>
        <location filename="../ide/tree/ComponentTree.cpp" line="+23"/>
        <source>%1: %2 (not loaded)</source>
        <translation>%1: %2 (nicht geladen)</translation>
    </message>
    <message>
        <location line="+74"/>
        <location line="+1"/>
        <source>Components</source>
        <translation>Komponenten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The form and its components. Selecting one here selects it on the form; a double-click opens its editor.</source>
        <translation>Das Formular und seine Komponenten. Was hier ausgewählt wird, ist auch auf dem Formular ausgewählt; ein Doppelklick öffnet den Editor der Komponente.</translation>
    </message>
</context>
<context>
    <name>TContextMenus</name>
    <message>
        <location filename="../ide/window/ContextMenus.cpp" line="+143"/>
        <source>&amp;Edit...</source>
        <translation>&amp;Bearbeiten...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>P&amp;roperties</source>
        <translation>&amp;Eigenschaften</translation>
    </message>
</context>
<context>
    <name>TDesignSurface</name>
    <message>
        <location filename="../ide/surface/SurfaceAccessible.cpp" line="+157"/>
        <source>%1: %2 (not loaded)</source>
        <translation>%1: %2 (nicht geladen)</translation>
    </message>
    <message>
        <location line="-90"/>
        <source>The form: its page and title bar.</source>
        <translation>Das Formular: seine Seite und Titelleiste.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The data module.</source>
        <translation>Das Datenmodul.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>A control on the page.</source>
        <translation>Ein Steuerelement auf der Seite.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>A component without a place on the page, in the tray.</source>
        <translation>Eine Komponente ohne Platz auf der Seite, in der Ablage.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The designer has no code for its class; the properties its file states are kept as they are.</source>
        <translation>Der Designer hat keinen Code für ihre Klasse; die Eigenschaften, die ihre Datei angibt, bleiben, wie sie sind.</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Design surface</source>
        <translation>Entwurfsfläche</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The form as it will look, with a list item for each of its components. Ctrl+arrow keys move the selected controls, Shift+arrow keys resize them, Delete removes the selection.</source>
        <translation>Das Formular, wie es aussehen wird, mit einem Listeneintrag für jede seiner Komponenten. Strg+Pfeiltasten verschieben die ausgewählten Steuerelemente, Umschalt+Pfeiltasten ändern ihre Größe, Entf entfernt die Auswahl.</translation>
    </message>
</context>
<context>
    <name>TDesignerWindow</name>
    <message>
        <location filename="../ide/app/DesignerMain.cpp" line="+39"/>
        <location filename="../ide/app/RecoveryOffer.cpp" line="+18"/>
        <location line="+19"/>
        <location filename="../ide/window/DesignerWindow.cpp" line="+79"/>
        <location line="+83"/>
        <location filename="../ide/window/DesignerWindowPrompts.cpp" line="+26"/>
        <location line="+49"/>
        <location line="+33"/>
        <source>Designer</source>
        <translation>Designer</translation>
    </message>
    <message>
        <location filename="../ide/app/RecoveryOffer.cpp" line="-23"/>
        <source>a new form</source>
        <translation>ein neues Formular</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the new form %1</source>
        <translation>das neue Formular %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The designer ended without saving %1.

Restore the unsaved changes?</source>
        <translation>Der Designer wurde beendet, ohne %1 zu speichern.

Die ungespeicherten Änderungen wiederherstellen?</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../ide/window/DesignerWindowPrompts.cpp" line="-76"/>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Later</source>
        <translation>&amp;Später</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>%1 could not be restored: %2</source>
        <translation>%1 konnte nicht wiederhergestellt werden: %2</translation>
    </message>
    <message>
        <location filename="../ide/window/DesignerWindowTabs.cpp" line="+42"/>
        <source>Open forms</source>
        <translation>Offene Formulare</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>One tab per open form; Ctrl+Tab goes to the next, Ctrl+W closes the current one.</source>
        <translation>Ein Reiter je offenem Formular; Strg+Tab wechselt zum nächsten, Strg+W schließt das aktuelle.</translation>
    </message>
    <message>
        <location line="+131"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The design surface of the open form.</source>
        <translation>Die Entwurfsfläche des geöffneten Formulars.</translation>
    </message>
    <message>
        <location filename="../ide/window/DesignerWindow.cpp" line="-105"/>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>What the last action did, or why it failed.</source>
        <translation>Was die letzte Aktion getan hat oder warum sie fehlschlug.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&lt;opened&gt;</source>
        <translation>&lt;geöffnet&gt;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Undo History</source>
        <translation>Änderungsverlauf</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Object Inspector</source>
        <translation>Objektinspektor</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../ide/window/DesignerWindowPrompts.cpp" line="-1"/>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Save A&amp;ll</source>
        <translation>A&amp;lles speichern</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Close</source>
        <translation>Sch&amp;ließen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Re&amp;fresh Data</source>
        <translation>Daten neu &amp;lesen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Preview in &amp;Browser</source>
        <translation>Vorschau im &amp;Browser</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>E&amp;xit</source>
        <translation>B&amp;eenden</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Component</source>
        <translation>&amp;Komponente</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Packages...</source>
        <translation>&amp;Packages...</translation>
    </message>
    <message>
        <location filename="../ide/window/DesignerWindowTabs.cpp" line="+26"/>
        <source>Event %1 has no code to show here</source>
        <translation>Zum Ereignis %1 gibt es hier keinen Code zu zeigen</translation>
    </message>
    <message>
        <location filename="../ide/window/DesignerWindowFiles.cpp" line="+47"/>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <location filename="../ide/window/DesignerWindow.cpp" line="+38"/>
        <source>%1 (binary, saved as text)[*] - Designer</source>
        <translation>%1 (binär, wird als Text gespeichert)[*] - Designer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1[*] - Designer</source>
        <translation>%1[*] - Designer</translation>
    </message>
    <message>
        <location filename="../ide/window/DesignerWindowPrompts.cpp" line="+27"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location filename="../ide/window/DesignerWindow.cpp" line="+28"/>
        <location filename="../ide/window/DesignerWindowPrompts.cpp" line="+3"/>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <location line="-57"/>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <location line="+72"/>
        <source>Open Form</source>
        <translation>Formular öffnen</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../ide/window/DesignerWindowFiles.cpp" line="+11"/>
        <source>Form files (*.dfm);;All files (*)</source>
        <translation>Formulardateien (*.dfm);;Alle Dateien (*)</translation>
    </message>
    <message>
        <location line="+5"/>
        <location filename="../ide/window/DesignerWindowFiles.cpp" line="+11"/>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <location filename="../ide/window/DesignerWindowPrompts.cpp" line="-34"/>
        <source>Save changes to %1?</source>
        <translation>Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save changes to these forms?

%1</source>
        <translation>Änderungen an diesen Formularen speichern?

%1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Save &amp;All</source>
        <translation>&amp;Alle speichern</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+52"/>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>%1 was changed on disk since it was opened or last saved.</source>
        <translation>%1 wurde auf dem Datenträger geändert, seit es geöffnet oder zuletzt gespeichert wurde.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Overwrite it with your version, or reload it and lose your unsaved changes?</source>
        <translation>Mit Ihrer Fassung überschreiben, oder neu laden und die ungespeicherten Änderungen verlieren?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Overwrite it with this form, or reload it?</source>
        <translation>Mit diesem Formular überschreiben, oder neu laden?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Overwrite</source>
        <translation>Ü&amp;berschreiben</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+31"/>
        <source>&amp;Reload</source>
        <translation>&amp;Neu laden</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>%1 was changed on disk by another program.</source>
        <translation>%1 wurde von einem anderen Programm auf dem Datenträger geändert.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Reload it and lose your unsaved changes, or keep your version?</source>
        <translation>Neu laden und die ungespeicherten Änderungen verlieren, oder Ihre Fassung behalten?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reload it, or keep the form as it is here?</source>
        <translation>Neu laden, oder das Formular so behalten, wie es hier ist?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Keep My Version</source>
        <translation>Meine Fassung &amp;behalten</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Reloaded %1</source>
        <translation>%1 neu geladen</translation>
    </message>
    <message>
        <location filename="../ide/window/DesignerWindowFiles.cpp" line="-11"/>
        <source>Save Form As</source>
        <translation>Formular speichern unter</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Data read again</source>
        <translation>Daten neu gelesen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Preview in Browser</source>
        <translation>Vorschau im Browser</translation>
    </message>
    <message>
        <location filename="../ide/window/DesignerWindow.cpp" line="-85"/>
        <source>&amp;Arrange</source>
        <translation>An&amp;ordnen</translation>
    </message>
    <message>
        <location filename="../ide/window/Preferences.cpp" line="+77"/>
        <source>&amp;Options...</source>
        <translation>&amp;Optionen...</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The preferences hold until the designer ends: they could not be stored</source>
        <translation>Die Einstellungen gelten, bis der Designer endet: Sie konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <location filename="../ide/window/WindowPalette.cpp" line="+14"/>
        <source>Click on the form to place a %1; Escape cancels</source>
        <translation>Klicken Sie auf das Formular, um ein %1 zu setzen; Escape bricht ab</translation>
    </message>
</context>
<context>
    <name>TEditActions</name>
    <message>
        <location filename="../ide/window/EditActions.cpp" line="+19"/>
        <location line="+53"/>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <location line="-53"/>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+52"/>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <location line="-50"/>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Select &amp;All</source>
        <translation>Alles a&amp;uswählen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederholen: %1</translation>
    </message>
</context>
<context>
    <name>TFormDocument</name>
    <message>
        <location filename="../ide/document/ComponentState.cpp" line="+316"/>
        <location filename="../ide/document/ItemChange.cpp" line="+81"/>
        <source>The earlier state of %1 could not be restored completely</source>
        <translation>Der frühere Zustand von %1 konnte nicht vollständig wiederhergestellt werden</translation>
    </message>
    <message>
        <location line="+16"/>
        <location filename="../ide/document/ItemChange.cpp" line="-21"/>
        <source>A %1 cannot be restored: its class has no factory</source>
        <translation>Ein %1 kann nicht wiederhergestellt werden: seine Klasse hat keine Fabrik</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../ide/document/ItemChange.cpp" line="+4"/>
        <source>A %1 cannot be restored</source>
        <translation>Ein %1 kann nicht wiederhergestellt werden</translation>
    </message>
    <message>
        <location filename="../ide/document/FileAccess.cpp" line="+26"/>
        <source>%1 MiB</source>
        <translation>%1 MiB</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>it is a folder</source>
        <translation>das ist ein Ordner</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>it is not a regular file (a pipe, a socket or a device)</source>
        <translation>das ist keine gewöhnliche Datei (eine Pipe, ein Socket oder ein Gerät)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>it is a symbolic link</source>
        <translation>das ist eine symbolische Verknüpfung</translation>
    </message>
    <message>
        <location line="+98"/>
        <source>Cannot open %1 %2: %3</source>
        <translation>%1 %2 kann nicht geöffnet werden: %3</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>it is larger than the %1 a %2 may have</source>
        <translation>sie ist größer als die %1, die eine %2 haben darf</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Cannot read %1 %2: %3</source>
        <translation>%1 %2 kann nicht gelesen werden: %3</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>not enough memory to open %1</source>
        <translation>nicht genug Speicher, um %1 zu öffnen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Cannot save %1 %2: %3</source>
        <translation>%1 %2 kann nicht gespeichert werden: %3</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>it was replaced by another file while saving</source>
        <translation>sie wurde beim Speichern durch eine andere Datei ersetzt</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Cannot make the %1 %2: %3</source>
        <translation>%1 %2 kann nicht angelegt werden: %3</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cannot use the %1 %2: %3</source>
        <translation>%1 %2 kann nicht verwendet werden: %3</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>it is not a folder</source>
        <translation>das ist kein Ordner</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>it belongs to another user</source>
        <translation>das gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cannot make the %1 %2 private: %3</source>
        <translation>%1 %2 kann nicht privat gemacht werden: %3</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Neither %1 nor HOME names a folder</source>
        <translation>Weder %1 noch HOME nennt einen Ordner</translation>
    </message>
    <message>
        <location filename="../ide/document/FormDocument.cpp" line="+100"/>
        <source>The form has no file yet; save it with Save As</source>
        <translation>Das Formular hat noch keine Datei; speichern Sie es mit „Speichern unter“</translation>
    </message>
    <message>
        <location filename="../ide/document/FormEdits.cpp" line="+87"/>
        <source>Size</source>
        <translation>Größe ändern</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>A %1 cannot be placed on a form</source>
        <translation>Ein %1 kann nicht auf ein Formular gesetzt werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>null class</source>
        <translation>keine Klasse</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Place %1</source>
        <translation>%1 platzieren</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>The clipboard holds %1 bytes, more than a form file may (%2)</source>
        <translation>Die Zwischenablage enthält %1 Bytes, mehr als eine Formulardatei darf (%2)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the clipboard</source>
        <translation>die Zwischenablage</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A %1 cannot be pasted into a form</source>
        <translation>Ein %1 kann nicht in ein Formular eingefügt werden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The clipboard holds no components</source>
        <translation>Die Zwischenablage enthält keine Komponenten</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Edit %1</source>
        <translation>%1 bearbeiten</translation>
    </message>
    <message>
        <location filename="../ide/document/FormFile.cpp" line="+11"/>
        <location line="+18"/>
        <source>form file</source>
        <translation>Formulardatei</translation>
    </message>
    <message>
        <location line="-12"/>
        <source>Cannot save form file %1: it would not open again: %2</source>
        <translation>Formulardatei %1 kann nicht gespeichert werden: sie ließe sich nicht wieder öffnen: %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the form is larger than the %1 MiB a form file may have</source>
        <translation>das Formular ist größer als die %1 MiB, die eine Formulardatei haben darf</translation>
    </message>
    <message>
        <location filename="../ide/document/FormHistory.cpp" line="+809"/>
        <source>A change is still open</source>
        <translation>Eine Änderung ist noch offen</translation>
    </message>
    <message>
        <location line="-485"/>
        <location line="+526"/>
        <source>%1 is no longer on the form</source>
        <translation>%1 ist nicht mehr auf dem Formular</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Class %1 of %2 not found</source>
        <translation>Klasse %1 von %2 nicht gefunden</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 is not a component class</source>
        <translation>%1 ist keine Komponentenklasse</translation>
    </message>
    <message>
        <location filename="../ide/document/PagePreview.cpp" line="+17"/>
        <source>%1 is not a web form: its root is a %2, which has no page</source>
        <translation>%1 ist kein Webformular: seine Wurzel ist ein %2, das keine Seite hat</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 is not a web form, which has no page</source>
        <translation>%1 ist kein Webformular und hat keine Seite</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>preview folder</source>
        <translation>Vorschauordner</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <location filename="../ide/document/RecoveryKeeper.cpp" line="+44"/>
        <source>The recovery copy could not be written: %1</source>
        <translation>Die Wiederherstellungskopie konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <location filename="../ide/document/RecoveryStore.cpp" line="+28"/>
        <source>recovery copy</source>
        <translation>Wiederherstellungskopie</translation>
    </message>
    <message>
        <location line="+94"/>
        <source>recovery folder</source>
        <translation>Wiederherstellungsordner</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cannot start a recovery session in %1: %2</source>
        <translation>In %1 kann keine Wiederherstellungssitzung gestartet werden: %2</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Cannot start a recovery session in %1: its lock file keeps being removed</source>
        <translation>In %1 kann keine Wiederherstellungssitzung gestartet werden: ihre Sperrdatei wird immer wieder entfernt</translation>
    </message>
    <message>
        <location filename="../ide/document/ItemChange.cpp" line="-16"/>
        <source>%1 no longer has %2</source>
        <translation>%1 hat %2 nicht mehr</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>The item of %1 did not read back</source>
        <translation>Der Eintrag von %1 ließ sich nicht zurücklesen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 has no item %2</source>
        <translation>%1 hat kein Element %2</translation>
    </message>
</context>
<context>
    <name>TInspectorPane</name>
    <message>
        <location filename="../ide/inspector/InspectorPane.cpp" line="+15"/>
        <source>Filter properties (Ctrl+F)</source>
        <translation>Eigenschaften filtern (Strg+F)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Property filter</source>
        <translation>Eigenschaftsfilter</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Shows only the properties whose name, or a sub-property&apos;s, holds the text. Escape clears it; Down or Enter goes to the properties; Ctrl+F comes back here.</source>
        <translation>Zeigt nur die Eigenschaften, deren Name oder der einer Untereigenschaft den Text enthält. Esc leert ihn; Unten oder Eingabe führt zu den Eigenschaften; Strg+F kehrt hierher zurück.</translation>
    </message>
</context>
<context>
    <name>TInspectorView</name>
    <message>
        <location filename="../ide/inspector/InspectorEditing.cpp" line="+101"/>
        <location filename="../ide/inspector/InspectorView.cpp" line="+288"/>
        <source>Value of %1</source>
        <translation>Wert von %1</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Value of %1; Alt+Down opens the list of values.</source>
        <translation>Wert von %1; Alt+Unten öffnet die Werteliste.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Enter commits the value, Escape takes back what was typed.</source>
        <translation>Eingabe übernimmt den Wert, Esc nimmt das Getippte zurück.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Edit %1</source>
        <translation>%1 bearbeiten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Opens the property&apos;s editor, as Ctrl+Enter does.</source>
        <translation>Öffnet den Editor der Eigenschaft, wie Strg+Eingabe.</translation>
    </message>
    <message>
        <location filename="../ide/inspector/InspectorRowMenu.cpp" line="+39"/>
        <location filename="../ide/inspector/InspectorView.cpp" line="-267"/>
        <source>Property %1</source>
        <translation>Eigenschaft %1</translation>
    </message>
    <message>
        <location filename="../ide/inspector/InspectorView.cpp" line="+1"/>
        <source>read-only</source>
        <translation>schreibgeschützt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>a list of values (Alt+Down)</source>
        <translation>eine Werteliste (Alt+Unten)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>an editor (Ctrl+Enter)</source>
        <translation>ein Editor (Strg+Eingabe)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>sub-properties (Right)</source>
        <translation>Untereigenschaften (Rechts)</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Property</source>
        <translation>Eigenschaft</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+311"/>
        <source>Object Inspector</source>
        <translation>Objektinspektor</translation>
    </message>
    <message>
        <location line="-309"/>
        <source>The properties of the selection, a row each with its name and value. F2, Enter or typing edits a value, Enter commits it and Escape takes it back; Alt+Down opens its list, Ctrl+Enter its editor; Right and Left expand and collapse.</source>
        <translation>Die Eigenschaften der Auswahl, je eine Zeile mit Name und Wert. F2, Eingabe oder Tippen bearbeitet einen Wert, Eingabe übernimmt ihn und Esc nimmt ihn zurück; Alt+Unten öffnet seine Liste, Strg+Eingabe seinen Editor; Rechts und Links klappen auf und zu.</translation>
    </message>
    <message>
        <location filename="../ide/inspector/InspectorRowMenu.cpp" line="-27"/>
        <source>Reset %1</source>
        <translation>%1 zurücksetzen</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>&amp;Reset to Default</source>
        <translation>Auf &amp;Standard zurücksetzen</translation>
    </message>
</context>
<context>
    <name>TPackagesDialog</name>
    <message>
        <location filename="../ide/packages/PackagesDialog.cpp" line="+16"/>
        <source>Installed Packages</source>
        <translation>Installierte Packages</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Package</source>
        <translation>Package</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Installed packages</source>
        <translation>Installierte Packages</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The packages loaded into the designer: name, description and file.</source>
        <translation>Die in den Designer geladenen Packages: Name, Beschreibung und Datei.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Package information</source>
        <translation>Package-Informationen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>What the selected package says of itself: its name, description, flags, required packages and units.</source>
        <translation>Was das ausgewählte Package über sich sagt: Name, Beschreibung, Flags, benötigte Packages und Units.</translation>
    </message>
</context>
<context>
    <name>TPalettePane</name>
    <message>
        <location filename="../ide/palette/PalettePane.cpp" line="+12"/>
        <location line="+1"/>
        <source>Filter components</source>
        <translation>Komponenten filtern</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Shows only the components whose class name contains the text.</source>
        <translation>Zeigt nur die Komponenten, deren Klassenname den Text enthält.</translation>
    </message>
</context>
<context>
    <name>TPreferencesDialog</name>
    <message>
        <location filename="../ide/dialogs/PreferencesDialog.cpp" line="+21"/>
        <source>&amp;Snap to grid</source>
        <translation>Am &amp;Raster ausrichten</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Grid size</source>
        <translation>Rastergröße</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Controls placed, moved and sized with the mouse keep to the grid; Shift or Alt held places them freely.</source>
        <translation>Mit der Maus gesetzte, verschobene und in der Größe geänderte Steuerelemente halten sich an das Raster; mit gedrückter Umschalt- oder Alt-Taste frei.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source> MiB</source>
        <translation> MiB</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Undo memory</source>
        <translation>Speicher für Rückgängig</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Past this much memory a form&apos;s oldest changes are forgotten, the newest kept.</source>
        <translation>Über diesem Speicher werden die ältesten Änderungen eines Formulars vergessen, die neuesten behalten.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Design surface</source>
        <translation>Entwurfsfläche</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Grid size:</source>
        <translation>&amp;Rastergröße:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Memory for each form&apos;s undo history:</source>
        <translation>&amp;Speicher für den Rückgängig-Verlauf jedes Formulars:</translation>
    </message>
</context>
<context>
    <name>TTabOrderDialog</name>
    <message>
        <location filename="../ide/dialogs/TabOrderDialog.cpp" line="+29"/>
        <source>Tab Order</source>
        <translation>Tabulatorreihenfolge</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Controls of %1, in the order Tab visits them:</source>
        <translation>&amp;Steuerelemente von %1 in der Reihenfolge der Tabulatortaste:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Tab order</source>
        <translation>Tabulatorreihenfolge</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The controls in their tab order. Ctrl+Up and Ctrl+Down move the current one.</source>
        <translation>Die Steuerelemente in ihrer Tabulatorreihenfolge. Strg+Oben und Strg+Unten verschieben das aktuelle.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Move &amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move &amp;Down</source>
        <translation>Nach &amp;unten</translation>
    </message>
</context>
<context>
    <name>TZoomActions</name>
    <message>
        <location filename="../ide/window/ZoomActions.cpp" line="+27"/>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Actual Size</source>
        <translation>&amp;Originalgröße</translation>
    </message>
</context>
</TS>
