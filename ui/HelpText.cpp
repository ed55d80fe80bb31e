/*
 * Holds the whole user help as one German HTML page in a raw string literal and hands it out as a
 * QString. Quotes, line breaks and the backslash in the command example stand in it literally, and
 * only the closing delimiter with "html" ends it. The links at the top jump to named anchors
 * further down, so a section's name must be changed in both places. The page repeats facts that
 * are decided elsewhere, such as key shortcuts, level limits, line rates and captions, and nothing
 * here ties them together: whoever changes one of those has to change the wording too.
 */
#include "ui/HelpText.h"

namespace Tessarin {

namespace {

// What each control does, as the figures and the window do it; kept apart from the window
// so that the text can be read and changed as one piece.
constexpr char HelpHtml[] = R"html(
<h1>Tessarin</h1>
<p>Tessarin zeichnet vier rekursive Figuren Linie für Linie. Wählen Sie oben eine Figur,
links das maximale Level und die Farbgebung, und drücken Sie „Zeichnen“.</p>
<p><a href="#figuren">Figuren und Einstellungen</a> ·
<a href="#farben">Farbgebung</a> ·
<a href="#zeichnen">Zeichnen und Abbrechen</a> ·
<a href="#tempo">Tempo und Fortschritt</a> ·
<a href="#speichern">Speichern und Kopieren</a> ·
<a href="#lupe">Lupe</a> ·
<a href="#tasten">Tasten</a> ·
<a href="#export">Export ohne Fenster</a></p>

<h2><a name="figuren"></a>Figuren und Einstellungen</h2>
<ul>
<li><b>Binärer Baum</b>: ein Stamm, der sich in jedem Level in zwei kürzere Äste teilt.</li>
<li><b>Sierpinski-Dreiecke</b>: ein Dreieck, das in jedem Level in drei kleinere geteilt wird.</li>
<li><b>Hilbert-Kurve</b>: die Hilbert-Kurven der Ordnungen 1 bis zum Level, übereinander gezeichnet.</li>
<li><b>Kochsche Schneeflocke</b>: ein Dreieck, dessen Strecken in jedem Level durch vier kürzere
mit einer Spitze nach außen ersetzt werden.</li>
</ul>
<p><b>Maximales Level</b> (1 bis 20): wie tief die Figur geteilt wird. <b>Farbe ändern</b>
wählt die Linienfarbe; das Feld daneben zeigt sie.</p>
<p>Nur für den Baum (<b>Baumkonfiguration</b>):</p>
<ul>
<li><b>Anfangslänge</b>: die Länge des Stamms in Pixeln.</li>
<li><b>Winkel (0=Zufall)</b>: um wie viel Grad die beiden Äste einer Gabelung nach links und nach
rechts abzweigen. Bei 0 (oder weniger) zweigt jeder Ast um einen zufälligen Winkel von 1 bis
90 Grad ab.</li>
<li><b>Verkürzungsfaktor</b>: jeder Ast ist so lang wie der vorige mal diesen Faktor, von 0,01
(links) bis 1,00 (rechts). Beim Verschieben zeigt der Regler den Wert an.</li>
<li><b>zufällige Verkürzung</b>: jeder Ast wird statt mit dem Regler mit einem zufälligen Faktor
zwischen 0 und 1 verkürzt.</li>
<li><b>Baumaussehen</b>: ein kastanienbrauner Stamm, der nach oben dünner wird, und eine grüne Krone
(das oberste Fünftel der Level), statt der Linienfarbe.</li>
</ul>
<p>Farbgebung, „Baumaussehen“ und „zufällige Verkürzung“ wirken sofort, auch mitten in einer
Zeichnung: der Rest wird mit der neuen Einstellung gezeichnet. Eine neue Linienfarbe nimmt der
Baum ebenfalls sofort an, die anderen Figuren erst beim nächsten „Zeichnen“. Zufallsfarben und
zufällige Winkel sind bei jedem „Zeichnen“ neu.</p>

<h2><a name="farben"></a>Farbgebung</h2>
<table border="1" cellspacing="0" cellpadding="4">
<tr><th></th><th>Einfarbig</th><th>Eine Farbe pro Level</th><th>Komplett bunt</th></tr>
<tr><td><b>Binärer Baum</b></td>
<td>in der Linienfarbe (mit „Baumaussehen“: Stamm und Krone)</td>
<td>jeder Ast in einer eigenen Zufallsfarbe; „Baumaussehen“ wirkt hier nicht, alle Äste
sind dünn</td>
<td>wie „Einfarbig“: der ganze Baum in der Linienfarbe (mit „Baumaussehen“: Stamm und
Krone)</td></tr>
<tr><td><b>Sierpinski-Dreiecke</b></td>
<td>in der Linienfarbe</td>
<td>jedes Dreieck in der Farbe seines Levels; jedes Level hat eine eigene Zufallsfarbe</td>
<td>jedes Dreieck in einer eigenen Zufallsfarbe</td></tr>
<tr><td><b>Hilbert-Kurve</b></td>
<td>alle Kurven in der Linienfarbe</td>
<td>jede Ordnung, also jede der übereinanderliegenden Kurven, in einer eigenen
Zufallsfarbe</td>
<td>jedes kleinste Kurvenstück in einer eigenen Zufallsfarbe</td></tr>
<tr><td><b>Kochsche Schneeflocke</b></td>
<td>in der Linienfarbe</td>
<td>die ganze Schneeflocke in einer Farbe: der Zufallsfarbe des vorletzten Levels (bei Level
1 in der Linienfarbe)</td>
<td>je vier aufeinanderfolgende Strecken in einer eigenen Zufallsfarbe (bei Level 1 in der
Linienfarbe)</td></tr>
</table>

<h2><a name="zeichnen"></a>Zeichnen und Abbrechen</h2>
<p><b>Zeichnen</b> (Enter) leert die Zeichenfläche und zeichnet die gewählte Figur.
<b>Abbrechen</b> (Esc) hält sie sofort an. Das Fenster bleibt während des Zeichnens
bedienbar.</p>
<ul>
<li>Enter drückt die Schaltfläche, die den Fokus hat, und von jedem anderen Element aus
„Zeichnen“. Esc drückt „Abbrechen“, wo auch immer der Fokus ist.</li>
<li>In den Zahlenfeldern gehören beide Tasten dem Feld: Enter piept nur, Esc tut nichts.
Mit Umschalt, Strg oder Alt wirken Enter und Esc nicht.</li>
<li><b>„Zeichnen“ während einer Zeichnung</b> beginnt mitten in ihr eine neue: die Fläche wird
geleert und die Figur mit den aktuellen Einstellungen gezeichnet. Danach zeichnet die
unterbrochene Figur dort weiter, wo sie stand, über das neue Bild und mit Level, Farben,
Winkel und Verkürzung, wie die neue Zeichnung sie hinterlassen hat. „Abbrechen“ beendet
beide.</li>
<li><b>Schließen</b> hält eine laufende Figur an und beendet das Programm sofort. Das
Schließfeld der Titelleiste (oder Alt+F4) lässt die Figur dagegen weiterzeichnen: das
Fenster schließt sich, sobald sie fertig ist oder mit „Abbrechen“ angehalten wird.</li>
<li><b>Info</b> zeigt Version und Lizenzbedingungen. Solange das Info-Fenster offen ist,
nimmt das Hauptfenster keine Eingaben an; „OK“, Enter oder Esc schließen es.</li>
</ul>

<h2><a name="tempo"></a>Tempo und Fortschritt</h2>
<p><b>Tempo</b> im Kontextmenü der Zeichenfläche (Rechtsklick) lässt eine Figur langsam genug
wachsen, um zuzusehen: „Sofort“ (die Vorgabe) zeichnet so schnell wie möglich, „Schnell“,
„Mittel“ und „Langsam“ etwa 2000, 200 und 20 Linien pro Sekunde. Es zählen nur Linien, die
Pixel ändern, so dass tiefe Level nicht durch unsichtbare Äste kriechen. Die Wahl gilt, bis
das Programm endet.</p>
<p>Dauert eine Zeichnung länger als eine Sekunde, erscheint am unteren Rand der Zeichenfläche
ein <b>Fortschrittsstreifen</b>: was gerade gezeichnet wird (bei der Hilbert-Kurve die Ordnung,
„Ordnung 5 von 8“, bei der Schneeflocke die Seite, bei Baum und Dreiecken das Level), der
erledigte Anteil und die restliche Zeit („noch etwa 1 h 12 min“). Bei „Schnell“, „Mittel“ und
„Langsam“ steht die Zeit von Anfang an fest, denn die Figur zeichnet ihre sichtbaren Linien in
festem Takt; bei „Sofort“ erscheint sie, sobald sich abschätzen lässt, wie die Stufen der Figur
wachsen. Solange ein Dialog offen ist, der das Zeichnen anhält (etwa „Bild speichern…“), läuft
die Zeit nicht weiter. Der Streifen liegt über dem Bild und gehört nie dazu.</p>

<h2><a name="speichern"></a>Speichern und Kopieren</h2>
<p><b>Bild kopieren</b> (Strg+C) legt das Bild in die Zwischenablage. <b>Bild speichern…</b>
(Strg+S) speichert es, auch während gezeichnet wird (das Bild bis dahin). Beides steht auch im
Kontextmenü der Zeichenfläche.</p>
<ul>
<li>Die Endung des Dateinamens wählt das Format: PNG speichert das Bild Pixel für Pixel,
ebenso JPEG, BMP und die anderen Bildformate, die Qt schreiben kann. Ein Name ohne
passende Endung erhält die des gewählten Dateityps („Alle Bilder“: .png).</li>
<li>SVG zeichnet dieselbe Figur noch einmal als Vektorlinien, bis dahin, wo sie angehalten
wurde. Das geht nicht, wenn während der Zeichnung die Farbgebung, „Baumaussehen“,
„zufällige Verkürzung“ oder die Linienfarbe geändert oder eine weitere Zeichnung gestartet
wurde, oder wenn noch nichts gezeichnet ist; dann bietet das Programm an, stattdessen als
PNG zu speichern.</li>
<li>Gibt es die Datei schon, fragt das Programm, ob sie ersetzt werden soll. „Nein“, Enter
und Esc behalten sie.</li>
</ul>
<p>Ist das Bild mit der Lupe vergrößert, werden der sichtbare Ausschnitt gespeichert (als SVG
die Linien, die in ihn hineinreichen) und kopiert. Fortschrittsstreifen, Lupenanzeige und
Übersicht gehören nie zum Bild.</p>
<p><b>Wachstum speichern…</b> (Strg+Umschalt+S, auch im Kontextmenü) speichert, wie die
letzte Figur wächst, als Animation, die sich endlos wiederholt: GIF für Folien und
Nachrichten, WebP verlustfrei. Jedes Bild der Animation ist genau das Bild nach den ersten
Linien der Figur, im gezeigten Ausschnitt; das letzte ist das fertige Bild. Nach der
<b>Zeit</b> verteilen sich die Linien, die Pixel ändern, gleichmäßig über die Dauer (Linien,
die kein Pixel ändern, brauchen keine Zeit), und das fertige Bild steht danach 2 Sekunden; nach
<b>Stufen</b> steht je Stufe ein Bild: bei den Hilbert-Kurven jede Ordnung, bei Baum, Dreiecken
und Schneeflocke, die in die Tiefe zeichnen, jede Ecke der Figur, ein Level größer als die
vorige, bei der Schneeflocke danach jede Seite. GIF hat je Bild höchstens 256 Farben: bei
„Komplett bunt“ bekommen die Pixel eines Bildes, das mehr braucht, die nächste von 256
Farben. Ein Fortschrittsfenster zeigt, wie weit das Kodieren ist; „Abbrechen“ lässt keine
Datei zurück. Wie bei SVG geht das nicht, wenn eine Einstellung, die die Figur beim Zeichnen
liest, während der Zeichnung geändert wurde.</p>

<h2><a name="lupe"></a>Lupe</h2>
<p>Die Zeichenfläche vergrößert das Bild in Zweierschritten bis zu 1048576fach (2<sup>20</sup>),
so dass auch die tiefen Level zu sehen sind. Jede Vergrößerung und Verschiebung zeichnet die
letzte Figur für den neuen Ausschnitt noch einmal, mit denselben Einstellungen und
Zufallswerten; „Abbrechen“ und Esc halten auch das an.</p>
<ul>
<li><b>Mausrad</b> (oder Zwei-Finger-Zoom auf dem Touchpad) über der Zeichenfläche: vergrößern
oder verkleinern um den Mauszeiger.</li>
<li><b>Ziehen</b> mit der linken Maustaste verschiebt ein vergrößertes Bild.</li>
<li><b>Strg++</b> (Vergrößern), <b>Strg+-</b> (Verkleinern) und <b>Strg+0</b> (Ganzes Bild), auch
im Kontextmenü, vergrößern oder verkleinern um die Mitte oder zeigen wieder das ganze
Bild.</li>
<li><b>Strg+Pfeiltasten</b> verschieben ein vergrößertes Bild um ein Viertel der Zeichenfläche,
von überall im Fenster.</li>
<li>Oben rechts zeigt „Lupe 64×“ die Vergrößerung. Darunter liegt die <b>Übersicht</b> mit dem
ganzen Bild und einem roten Rahmen um den Ausschnitt; ein Klick oder Ziehen darin zeigt
diese Stelle. Strg+M oder „Übersicht“ im Kontextmenü blendet sie ein oder aus.</li>
<li>Enthält der Ausschnitt keine Linie der Figur, sagt ein Hinweis es: „Strg+0: ganzes
Bild“.</li>
</ul>

<h2><a name="tasten"></a>Tasten</h2>
<table cellspacing="0" cellpadding="3">
<tr><td><b>F1</b></td><td>diese Hilfe; Esc schließt sie</td></tr>
<tr><td><b>Enter</b> / <b>Esc</b></td><td>Zeichnen / Abbrechen</td></tr>
<tr><td><b>Strg+C</b> / <b>Strg+S</b></td><td>Bild kopieren / Bild speichern</td></tr>
<tr><td><b>Strg+Umschalt+S</b></td><td>Wachstum speichern</td></tr>
<tr><td><b>Strg++</b> / <b>Strg+-</b> / <b>Strg+0</b></td><td>Lupe: vergrößern / verkleinern / ganzes Bild</td></tr>
<tr><td><b>Strg+Pfeiltasten</b></td><td>vergrößertes Bild verschieben</td></tr>
<tr><td><b>Strg+M</b></td><td>Übersicht ein- oder ausblenden</td></tr>
<tr><td><b>Menütaste</b>, <b>Umschalt+F10</b></td><td>Kontextmenü der Zeichenfläche</td></tr>
</table>

<h2><a name="export"></a>Export ohne Fenster</h2>
<p>Das Programm <b>tessarin-trace</b> zeichnet eine Figur ohne Fenster und schreibt sie als Liste
der Zeichenbefehle, als SVG oder als PNG, das Pixel für Pixel dem Fenster gleicht. Es kennt
dieselben Einstellungen wie das Fenster, dazu Vergrößerung und Ausschnitt der Lupe.
<code>tessarin-trace --help</code> listet alle Optionen auf. Ein Beispiel:</p>
<pre>tessarin-trace --figure koch --level 4 --colors more --seed 42 \
               --format png --output koch.png</pre>
)html";

} // namespace

// Decodes the page anew on each call and keeps no copy, so a caller that needs it repeatedly
// should hold on to the result. The text is fixed: it takes in no current settings, and figures
// such as the magnification limit are written out by hand (20 doublings give 2 to the 20th, or
// 1048576).
QString HelpText()
{
    // The literal has to reach this call as UTF-8 bytes, so the source must stay in that encoding.
    // An "ä" is the two bytes C3 A4 and becomes one character here; read as Latin-1 it would show
    // as two. The length is taken from the terminating zero, so the page must not contain a zero
    // byte, which would cut off everything after it.
    return QString::fromUtf8(HelpHtml);
}

} // namespace Tessarin
