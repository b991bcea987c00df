/*
 * Builds test stories as lists of paragraphs and sends single keystrokes to a text widget.
 * ShapedStory draws each paragraph's length from a seeded generator and asks the function it is
 * given for that many characters; the two RealShapedStory overloads differ in that function. One
 * starts the same sentence anew each time, the other keeps a reading position that moves on from
 * call to call. The draws never depend on the text, so equal page counts give equal sequences of
 * requested lengths. TypeKeyAndRepaint shares only the sentence with them.
 */
#pragma once

// A story shaped as books have them, for the typing and opening benchmarks:
// paragraphs of 0 to 900 characters (a tenth empty, a tenth headings, the
// rest short to long) from a fixed seed, with characters enough for the
// pages at about 4,800 a page, and a paragraph of 900 in the middle; its
// words one sentence over and over, or a passage of prose in English or
// German read on from paragraph to paragraph, with the capitals, figures,
// punctuation and (in German) umlauts, "ß" and quotation marks of real text:
// more than 64 distinct characters. And the keys typed from the sentence.

#include "textkit/control/FormattedTextWidget.h"

#include <algorithm>
#include <QApplication>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace bench {

inline const QString kStorySentence = QStringLiteral(
    "The ferry left the harbour at a quarter past eight, and the gulls followed it out past the breakwater "
    "while the passengers watched the town grow small behind them.");

// A paragraph of the length, words of the sentence over and over.
inline QString StoryParagraph(int length)
{
    // Repeats are added until the length is reached, then cut, so the last word may be broken: 6
    // gives "The fe". Trimming can leave the result one short: 4 gives "The". A length of 0 gives
    // an empty paragraph.
    QString text;
    while (text.size() < length)
        text += kStorySentence + QLatin1Char(' ');
    return text.left(length).trimmed();
}

// Prose of the kind a story holds, one passage in each language.
inline const QString kEnglishProse = QStringLiteral(
    "It was a quarter past seven on Tuesday, 14 March 1989, when the night train from Inverness finally "
    "crept into King's Cross, forty-two minutes late. Margaret Olsen had not slept. She gathered her two "
    "cases, an umbrella and a paper bag of oranges (bought in York for 85p), and stepped down onto the "
    "platform, where the fog hung so low that the lamps looked like pale moons. \"Is this London?\" asked "
    "the boy who had shared her compartment since Edinburgh. \"It is,\" she said, \"though you'd hardly "
    "know it this morning.\" Porters shouted; a whistle blew twice. Somewhere behind them a dog barked, "
    "and a voice over the loudspeaker announced, without a word of apology, that the 8:05 service to "
    "Leeds & Wakefield would now depart from Platform 9. Margaret checked her watch, then the letter in "
    "her coat pocket: Flat 3B, 27 Quayside Road, Wapping E1. Mr. J. Whitcombe would meet her at the door "
    "at half past nine - or so he had promised. She had never been to the city before. Her sister, who "
    "had lived there for almost twenty years, called it \"the only place worth being wrong in\", which "
    "Margaret had never quite understood. Now, with the crowd pressing past her towards the Underground, "
    "she thought she might be beginning to. The taxi queue was long, so she walked. Euston Road was "
    "already thick with buses, vans and bicycles; a man selling newspapers cried out the headlines as if "
    "each one were a personal insult. QUEEN OPENS NEW BRIDGE! he shouted. PRICES UP 6%! Margaret bought "
    "a copy, folded it under her arm and did not read it. By nine o'clock the fog had lifted. The river, "
    "when she reached it, was brown and quick and full of light, and the warehouses along the far bank "
    "stood with their windows open, as though they too were airing themselves after a long night. Number "
    "27 was a narrow brick house with a blue door; its knocker, shaped like a fish, had been polished "
    "until it shone. Nobody answered her first knock, nor her second. At the third the door opened an "
    "inch, and a pair of grey eyes looked her up and down. \"Miss Olsen? You're early.\" \"Only by ten "
    "minutes,\" she said. \"The train was late; I made up the time on foot.\" Mr. Whitcombe - for it was "
    "he - considered this, then laughed, a short dry sound like a book being shut. \"Then you'd better "
    "come in,\" he said, \"before the kettle boils dry. Mind the third step; it's been loose since 1974, "
    "and I've grown fond of it.\" Inside, the hall smelled of coffee, old paper and, faintly, of the sea. "
    "Maps covered the walls: Norway, the Hebrides, a chart of the Thames estuary marked in red ink with "
    "dates (June 1951, August 1962, \"?\"). Margaret put down her cases and, for the first time since "
    "Tuesday, let herself sit. \"Now,\" said Mr. Whitcombe, pouring two cups. \"Tell me about the letters "
    "- all of them, mind, not just the ones you think matter.\"");

// The escapes keep the literal independent of the source file's encoding. Each takes exactly four
// hex digits, so a letter right after one is still text, even an "e" after "ß".
inline const QString kGermanProse = QStringLiteral(
    "Es war Viertel nach sieben am Dienstag, dem 14. M\u00e4rz 1989, als der Nachtzug aus Hamburg endlich "
    "in den M\u00fcnchner Hauptbahnhof rollte \u2013 zweiundvierzig Minuten zu sp\u00e4t. K\u00e4the "
    "B\u00f6hmer hatte kein Auge zugetan. Sie nahm ihre beiden Koffer, den Schirm und eine T\u00fcte "
    "\u00c4pfel (in W\u00fcrzburg f\u00fcr 2,85 DM gekauft) und stieg auf den Bahnsteig hinunter, wo der "
    "Nebel so tief hing, dass die Lampen wie blasse Monde aussahen. \u201eIst das M\u00fcnchen?\u201c, "
    "fragte der Junge, der seit G\u00f6ttingen mit ihr im Abteil gesessen hatte. \u201eJa\u201c, sagte "
    "sie, \u201eauch wenn man es heute Morgen kaum glauben m\u00f6chte.\u201c Gep\u00e4cktr\u00e4ger "
    "riefen; eine Pfeife schrillte zweimal. Irgendwo hinter ihnen bellte ein Hund, und eine Stimme aus dem "
    "Lautsprecher verk\u00fcndete ohne ein Wort der Entschuldigung, dass der IC 605 nach N\u00fcrnberg & "
    "Leipzig nun von Gleis 9 abfahre. K\u00e4the sah auf ihre Uhr, dann auf den Brief in ihrer "
    "Manteltasche: Wohnung 3b, Isarstra\u00dfe 27, 80469 M\u00fcnchen. Herr Dr. J. Wei\u00dfgerber "
    "w\u00fcrde sie um halb zehn an der T\u00fcr erwarten \u2013 so hatte er es jedenfalls versprochen. "
    "Sie war noch nie in dieser Stadt gewesen. Ihre Schwester, die fast zwanzig Jahre hier gelebt hatte, "
    "nannte sie \u201eden einzigen Ort, an dem es sich lohnt, sich zu irren\u201c, was K\u00e4the nie "
    "ganz verstanden hatte. Jetzt, w\u00e4hrend die Menge an ihr vorbei zur U-Bahn dr\u00e4ngte, glaubte "
    "sie, es allm\u00e4hlich zu begreifen. Die Schlange am Taxistand war lang, also ging sie zu Fu\u00df. "
    "Die Bayerstra\u00dfe war schon voller Busse, Lieferwagen und Fahrr\u00e4der; ein "
    "Zeitungsverk\u00e4ufer rief die Schlagzeilen aus, als w\u00e4re jede eine pers\u00f6nliche "
    "Beleidigung. \u201eNEUE BR\u00dcCKE ER\u00d6FFNET!\u201c, schrie er. \u201ePREISE UM 6 % "
    "GESTIEGEN!\u201c K\u00e4the kaufte ein Exemplar, klemmte es unter den Arm und las es nicht. Um neun "
    "Uhr hatte sich der Nebel gehoben. Der Fluss, als sie ihn erreichte, war gr\u00fcn und schnell und "
    "voller Licht, und die alten H\u00e4user am anderen Ufer standen mit offenen Fenstern da, als "
    "m\u00fcssten auch sie sich nach einer langen Nacht l\u00fcften. Nummer 27 war ein schmales "
    "Backsteinhaus mit einer blauen T\u00fcr; der T\u00fcrklopfer, wie ein Fisch geformt, war so lange "
    "poliert worden, bis er gl\u00e4nzte. Niemand \u00f6ffnete auf ihr erstes Klopfen, auch nicht auf das "
    "zweite. Beim dritten ging die T\u00fcr einen Spaltbreit auf, und ein Paar graue Augen musterte sie "
    "von oben bis unten. \u201eFrau B\u00f6hmer? Sie sind zu fr\u00fch.\u201c \u201eNur zehn "
    "Minuten\u201c, sagte sie. \u201eDer Zug hatte Versp\u00e4tung; ich habe die Zeit zu Fu\u00df "
    "aufgeholt.\u201c Herr Wei\u00dfgerber \u2013 denn er war es \u2013 dachte dar\u00fcber nach, dann "
    "lachte er, ein kurzes, trockenes Ger\u00e4usch, wie wenn ein Buch zugeklappt wird. \u201eDann kommen "
    "Sie besser herein\u201c, sagte er, \u201ebevor der Kessel trocken kocht. Passen Sie auf die dritte "
    "Stufe auf; sie ist seit 1974 locker, und ich habe sie lieb gewonnen.\u201c Drinnen roch der Flur nach "
    "Kaffee, altem Papier und, ganz schwach, nach dem Meer. Landkarten bedeckten die W\u00e4nde: Norwegen, "
    "die F\u00e4r\u00f6er, eine Seekarte der Elbm\u00fcndung, mit roter Tinte und Daten beschriftet "
    "(Juni 1951, August 1962, \u201e?\u201c). K\u00e4the stellte ihre Koffer ab und erlaubte sich zum "
    "ersten Mal seit Dienstag, sich zu setzen. \u201eAlso\u201c, sagte Herr Wei\u00dfgerber und schenkte "
    "zwei Tassen ein. \u201eErz\u00e4hlen Sie mir von den Briefen \u2013 von allen, wohlgemerkt, nicht "
    "nur von denen, die Sie f\u00fcr wichtig halten.\u201c");

// The paragraphs' lengths, each from the text's next characters.
template <typename Text> QStringList ShapedStory(int pages, const Text& text)
{
    // The seed fixes the whole sequence of draws, so a page count gives the same lengths in every
    // run. Adding, dropping or reordering a draw below shifts all the lengths after it.
    QRandomGenerator random(20261227);
    QStringList story;
    qsizetype characters = 0;
    // For 5 pages the loop runs until 24,000 characters are counted and passes that by 900 at
    // most, since one round adds no more than 901. pages must be at least 1, as the middle
    // paragraph replaced below has to exist.
    while (characters < static_cast<qsizetype>(pages) * 4'800) {
        const int kind = static_cast<int>(random.bounded(10));
        // The upper bound of bounded is excluded: headings are 20 to 59 characters, the others 0
        // to 900. Kind 0 makes no second draw.
        const int length = kind == 0   ? 0
                           : kind == 1 ? 20 + static_cast<int>(random.bounded(40))
                                       : static_cast<int>(random.bounded(901));
        story << text(length);
        // Counts the length asked for, not what text returned, which may be shorter; that keeps
        // the number of paragraphs the same for every text. The 1 stands for the paragraph's
        // break, so empty paragraphs count too.
        characters += length + 1;
    }
    // Replaces a paragraph, so their number stays. The call comes after the loop: with prose, this
    // paragraph reads on from where the last one stopped, not from its neighbour above.
    story[story.size() / 2] = text(900);
    return story;
}

inline QStringList RealShapedStory(int pages)
{
    return ShapedStory(pages, StoryParagraph);
}

// Each paragraph the passage's next words, read round and round.
inline QStringList RealShapedStory(int pages, const QString& prose)
{
    // Position in prose of the next character to read, kept below prose.size(). The lambda holds
    // it by reference, so it carries over from one paragraph to the next. prose must not be empty,
    // as its size is the divisor when the position wraps.
    qsizetype at = 0;
    return ShapedStory(pages, [&prose, &at](int length) {
        QString paragraph;
        while (paragraph.size() < length) {
            // Takes no more than the passage still has: with 100 characters left and 250 wanted,
            // the first round takes 100, at wraps to 0, a space is added and the next round takes
            // 149 from the start.
            const qsizetype take = std::min<qsizetype>(length - paragraph.size(), prose.size() - at);
            paragraph += QStringView(prose).mid(at, take);
            at = (at + take) % prose.size();
            if (paragraph.size() < length && at == 0) paragraph += QLatin1Char(' ');
        }
        // A paragraph ends with a word: the rest of a word cut goes on the next.
        const qsizetype space = paragraph.lastIndexOf(QLatin1Char(' '));
        // If the next unread character is a space, the paragraph already ends with a whole word. A
        // piece with no space, or one only at its start, is kept as cut, since shortening it would
        // leave no text.
        if (space > 0 && prose.at(at) != QLatin1Char(' ')) {
            // Moves back over the cut piece and the space before it. A length of 20 from the start
            // of the English prose reads "It was a quarter pas", its last space at 16: at goes
            // from 20 to 16 and "It was a quarter" remains. The next paragraph starts on that
            // space, which trimmed() drops. Adding prose.size() matters when a paragraph filled up
            // exactly at the passage's end, where at is 0 and the difference negative.
            at = (at - (paragraph.size() - space) + prose.size()) % prose.size();
            paragraph.truncate(space);
        }
        return paragraph.trimmed();
    });
}

// The k-th key of the sentence typed into the field as a person types it,
// then the update timer's work done at once and the paint that follows.
inline void TypeKeyAndRepaint(FormattedTextWidget& field, int k)
{
    const QString text = kStorySentence.mid(k % kStorySentence.size(), 1);
    // Only the space gets its own key code; every other character, the comma and the full stop
    // included, goes as Key_A and is told apart by the event's text.
    QKeyEvent key(QEvent::KeyPress, text.at(0).isSpace() ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, text);
    QApplication::sendEvent(&field, &key);
    field.updateDraw();
    // Paints at once, where update() would only queue the paint. A hidden widget is not painted,
    // so the field must be shown first.
    field.repaint();
}

} // namespace bench
