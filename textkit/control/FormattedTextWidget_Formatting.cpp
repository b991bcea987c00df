// The commands that change how text looks, each one undo step, and the
// queries of the selection's look that the switch commands and hosts ask.

#include "FormattedTextWidget.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/undo/FTCUndoContent.h"
#include "textkit/undo/FTCUndoManager.h"

namespace {

FTDocument& Document(const FTDocumentPtr& document, const char* method)
{
    // The method's name goes into the failure text: "changeCharacters" gives
    // "FormattedText.changeCharacters: the document". The returned reference does not keep the
    // document alive.
    return FTRequire(document, QStringLiteral("FormattedText.") + QLatin1String(method) +
                                   QStringLiteral(": the document"));
}

FTCUndoManager& Undo(const std::shared_ptr<FTCUndoManager>& manager, const char* method)
{
    return FTRequire(manager, QStringLiteral("FormattedText.") + QLatin1String(method) +
                                  QStringLiteral(": the undo manager"));
}

} // namespace

// ---- Character commands ------------------------------------------------------------------

void FormattedTextWidget::changeCharacters(const QString& name, const RangeChange& change)
{
    // Tested first, so a read-only control returns quietly even when it has no document or undo
    // manager.
    if (ReadOnly) return;
    FTDocument& document = Document(getDoc(), "changeCharacters");
    FTCUndoManager& undo = Undo(getUndoManager(), "changeCharacters");
    FTInsertionOffsetPtr from;
    FTInsertionOffsetPtr to;
    // The range is the selection or, without one, the word at the caret. A selection that
    // CanDelete refuses is left as it is, and no undo step is recorded.
    if (document.isSelected(false)) {
        if (!QMModule_FTC::CanDelete(document, nullptr, nullptr)) return;
        document.getSelectionRange(from, to);
    } else if (!document.findWordBoundaryAtInsertion(from, to)) {
        // The control holds no typing style, so there is nothing to change.
        return;
    }
    // Has to be taken before the change. The same two offsets fetch the second snapshot
    // afterwards, so a change passed in here may alter the look of the text but must not add or
    // remove characters, or the offsets would no longer frame the same text.
    const QString original = document.getXML(from.get(), to.get());
    change(*from, *to);
    const QString changed = document.getXML(from.get(), to.get());
    // Stores both snapshots under the command's name, which makes the whole range one undo step.
    undo.saveContent(name, from, to, original, changed);
    callTextChanged();
    update(true, true, 0);
}

void FormattedTextWidget::changeSwitch(const QString& name, bool (FTDocument::*query)(bool),
                                       void (FTDocument::*operation)(const FTInsertionOffset&,
                                                                     const FTInsertionOffset&, bool))
{
    // Repeated from changeCharacters because the query below already needs the document.
    if (ReadOnly) return;
    FTDocument& document = Document(getDoc(), "changeSwitch");
    // The state is asked once, before anything changes, and its opposite is applied to the whole
    // range. If selectionBold(false) answers true, on becomes false and bold is taken off; if it
    // answers false, bold is put on throughout.
    const bool on = !(document.*query)(false);
    // Capturing by reference is fine because changeCharacters runs the lambda before it returns
    // and does not store it.
    changeCharacters(name, [&](const FTInsertionOffset& from, const FTInsertionOffset& to) {
        (document.*operation)(from, to, on);
    });
}

void FormattedTextWidget::changeBoldStyle()
{
    // The query and the operation must concern the same property, as the new state is worked out
    // from the query alone. The same holds for the five commands that follow.
    changeSwitch(QStringLiteral("Bold"), &FTDocument::selectionBold, &FTDocument::changeBoldStyle);
}

void FormattedTextWidget::changeItalicStyle()
{
    changeSwitch(QStringLiteral("Italic"), &FTDocument::selectionItalic, &FTDocument::changeItalicStyle);
}

void FormattedTextWidget::changeUnderlineStyle()
{
    changeSwitch(QStringLiteral("Underline"), &FTDocument::selectionUnderline,
                 &FTDocument::changeUnderlineStyle);
}

void FormattedTextWidget::changeStrikeThrough()
{
    changeSwitch(QStringLiteral("Strikethrough"), &FTDocument::selectionStrikethrough,
                 &FTDocument::changeStrikeThrough);
}

void FormattedTextWidget::changeSuperscript()
{
    changeSwitch(QStringLiteral("Superscript"), &FTDocument::selectionSuperscript,
                 &FTDocument::changeSuperscript);
}

void FormattedTextWidget::changeSubscript()
{
    changeSwitch(QStringLiteral("Subscript"), &FTDocument::selectionSubscript, &FTDocument::changeSubscript);
}

void FormattedTextWidget::changePlainStyle()
{
    // May be null at this point: changeCharacters requires the document before it runs the lambda,
    // where the pointer is first used. The other commands below that fetch the document this way
    // rely on the same order.
    FTDocumentPtr document = getDoc();
    changeCharacters(QStringLiteral("Plain"),
                     [&](const FTInsertionOffset& from, const FTInsertionOffset& to) {
                         // Plain is no switch: no query is made and the last argument is a fixed
                         // false, so repeating the command does not bring the old styles back.
                         document->changePlainStyle(from, to, false);
                     });
}

void FormattedTextWidget::changeFont(const QString& fontName)
{
    FTDocumentPtr document = getDoc();
    changeCharacters(QStringLiteral("Font"), [&](const FTInsertionOffset& from, const FTInsertionOffset& to) {
        document->changeFont(fontName, from, to);
    });
}

void FormattedTextWidget::changeSize(int32_t size)
{
    FTDocumentPtr document = getDoc();
    changeCharacters(QStringLiteral("Size"), [&](const FTInsertionOffset& from, const FTInsertionOffset& to) {
        // The size reaches the document as given; no range is checked on the way.
        document->changeSize(size, from, to);
    });
}

void FormattedTextWidget::changeTextColor(FTColor colour)
{
    FTDocumentPtr document = getDoc();
    changeCharacters(QStringLiteral("Text Color"),
                     [&](const FTInsertionOffset& from, const FTInsertionOffset& to) {
                         document->changeTextColor(from, to, colour);
                     });
}

void FormattedTextWidget::changeBackgroundColor()
{
    FTDocumentPtr document = getDoc();
    changeCharacters(QStringLiteral("Background Color"),
                     [&](const FTInsertionOffset& from, const FTInsertionOffset& to) {
                         // Without a colour the document's own overload decides what happens. Both
                         // forms record the same undo name, so the name does not tell them apart.
                         document->changeBackgroundColor(from, to);
                     });
}

void FormattedTextWidget::changeBackgroundColor(FTColor colour)
{
    FTDocumentPtr document = getDoc();
    changeCharacters(QStringLiteral("Background Color"),
                     [&](const FTInsertionOffset& from, const FTInsertionOffset& to) {
                         document->changeBackgroundColor(from, to, colour);
                     });
}

void FormattedTextWidget::changeMark()
{
    FTDocumentPtr document = getDoc();
    changeCharacters(QStringLiteral("Mark"), [&](const FTInsertionOffset& from, const FTInsertionOffset& to) {
        // Unlike the switch commands this does not ask selectionMarked first; what to do with text
        // already marked is left to the document.
        document->changeMark(from, to);
    });
}

void FormattedTextWidget::changeMark(FTColor colour)
{
    FTDocumentPtr document = getDoc();
    changeCharacters(QStringLiteral("Mark"), [&](const FTInsertionOffset& from, const FTInsertionOffset& to) {
        document->changeMark(from, to, colour);
    });
}

void FormattedTextWidget::changeCharacterStyle(int32_t styleId)
{
    FTDocumentPtr document = getDoc();
    changeCharacters(QStringLiteral("Character Style"),
                     [&](const FTInsertionOffset& from, const FTInsertionOffset& to) {
                         document->changeCharacterStyle(from, to, styleId);
                     });
}

// ---- Paragraph commands ------------------------------------------------------------------

void FormattedTextWidget::changeParagraphs(const QString& name,
                                           const std::function<void(FTDocument&)>& change)
{
    // Works on whatever paragraphs the undo manager and the document take as current, since no
    // range is passed to either.
    if (ReadOnly) return;
    FTDocument& document = Document(getDoc(), "changeParagraphs");
    FTCUndoManager& undo = Undo(getUndoManager(), "changeParagraphs");
    // The original must be saved before the change and the new state after it, as the two calls
    // form one undo step. A change passed in here should therefore not record steps of its own.
    undo.saveOriginalParagraph(name);
    change(document);
    undo.saveNewParagraph();
    callTextChanged();
    update(true, true, 0);
}

void FormattedTextWidget::changeLeftAlignment()
{
    // The alignment codes of these three commands are 1 for left, 2 for centre and 3 for right.
    changeParagraphs(QStringLiteral("Left Alignment"), [](FTDocument& d) { d.setParagraphAlignment(1); });
}

void FormattedTextWidget::changeCenterAlignment()
{
    changeParagraphs(QStringLiteral("Center Alignment"), [](FTDocument& d) { d.setParagraphAlignment(2); });
}

void FormattedTextWidget::changeRightAlignment()
{
    changeParagraphs(QStringLiteral("Right Alignment"), [](FTDocument& d) { d.setParagraphAlignment(3); });
}

void FormattedTextWidget::changeLineSpacing(double spacing)
{
    changeParagraphs(QStringLiteral("Line Spacing"), [spacing](FTDocument& d) { d.setLineSpacing(spacing); });
}

void FormattedTextWidget::changeParagraphColour(const std::optional<FTColor>& colour)
{
    // Tested here as well as in changeParagraphs, since the range is worked out before that call.
    if (ReadOnly) return;
    FTDocument& document = Document(getDoc(), "changeParagraphBackgroundColor");
    FTInsertionOffsetPtr from;
    FTInsertionOffsetPtr to;
    if (document.isSelected(false)) {
        if (!QMModule_FTC::CanDelete(document, nullptr, nullptr)) return;
        document.getSelectionRange(from, to);
    } else {
        // Without a selection both ends are the caret's offset, so the range is empty but still
        // names a paragraph. No word is needed, unlike in changeCharacters. The clone makes the
        // two ends separate objects.
        from = document.getInsertionOffset();
        to = from->clone();
    }
    // The lambda captures the range by reference, which holds because changeParagraphs runs it at
    // once. An absent colour picks the document's overload without one.
    changeParagraphs(QStringLiteral("Paragraph Color"), [&](FTDocument& d) {
        if (colour)
            d.changeParagraphBackgroundColor(*from, *to, *colour);
        else
            d.changeParagraphBackgroundColor(*from, *to);
    });
}

void FormattedTextWidget::changeParagraphBackgroundColor()
{
    // nullopt stands for "no colour given" and is not itself a colour.
    changeParagraphColour(std::nullopt);
}

void FormattedTextWidget::changeParagraphBackgroundColor(FTColor colour)
{
    changeParagraphColour(colour);
}

void FormattedTextWidget::changeParagraphMarigns(const FTParagraphPtr& paragraph, double firstIndent,
                                                 double left, double right, double before, double after)
{
    FTDocument& document = Document(getDoc(), "changeParagraphMarigns");
    // The -1 means "not found" and also keeps the loop going until the first match. Paragraphs are
    // compared by identity, not by content, and a null paragraph skips the loop altogether.
    int32_t index = -1;
    for (int32_t i = 0; paragraph && i < document.getParagraphCount() && index < 0; ++i)
        if (document.getParagraph(i) == paragraph) index = i;
    // A paragraph of no document here has nothing of this control to change.
    if (index < 0) return;
    // A range of one: the same index is first and last, and the overload does the checking and the
    // undo record.
    changeParagraphMarigns(index, index, firstIndent, left, right, before, after);
}

void FormattedTextWidget::changeParagraphMarigns(int32_t firstParagraph, int32_t lastParagraph,
                                                 double firstIndent, double left, double right, double before,
                                                 double after)
{
    // Margins that fail the check end the command before anything is recorded or changed.
    if (!isValidParagraphMargins(left, right, firstIndent)) return;
    FTDocument& document = Document(getDoc(), "changeParagraphMarigns");
    FTCUndoManager& undo = Undo(getUndoManager(), "changeParagraphMarigns");
    // The record covers the paragraphs that change (the loop stops at the
    // first index the document lacks), not the selected ones.
    const int32_t first = std::max(firstParagraph, 0);
    // Cuts the end to the last paragraph there is: with 5 paragraphs, a request for 2 to 9 becomes
    // 2 to 4. In a document with no paragraphs this is -1, so nothing changes.
    const int32_t last = std::min(lastParagraph, document.getParagraphCount() - 1);
    // A negative start changes no paragraph instead of being moved up to 0: for -1 to 3, first is
    // 0 but this is still false.
    const bool changes = firstParagraph >= 0 && first <= last;
    std::shared_ptr<FTCUndoParagraph> record;
    if (changes) {
        const FTParagraphPtr end = document.getParagraph(last);
        // Spans whole paragraphs, from offset 0 of the first to the full length of the last, so
        // one undo step covers the entire range.
        record = std::make_shared<FTCUndoParagraph>(
            undo.shared_from_this(), QStringLiteral("Paragraph Margins"),
            document.newInsertionOffset(first, 0), document.newInsertionOffset(last, end->getLength()));
        // Pushed while the paragraphs still have their old values; saveNewParagraph follows once
        // the loop has set the new ones.
        undo.push(record);
        for (int32_t i = first; i <= last; ++i) {
            const FTParagraphPtr target = document.getParagraph(i);
            target->setFirstIndent(firstIndent);
            target->setLeftMargin(left);
            target->setRightMargin(right);
            target->setBeforeSpace(before);
            target->setAfterSpace(after);
        }
        undo.saveNewParagraph();
    }
    callTextChanged();
    update(true, true, 0);
}

void FormattedTextWidget::changeMarginGuides(bool show)
{
    // A matter of display: no undo step is recorded and no text change is reported, just a redraw.
    ShowMarginGuides = show;
    update(true, true, 0);
}

// ---- Selection queries -------------------------------------------------------------------

int32_t FormattedTextWidget::selectionAlignment()
{
    // The queries do not look at ReadOnly, so they answer for a read-only control too, but they do
    // need a document. The -1 handed over is none of the alignment codes 1 to 3.
    return Document(getDoc(), "selectionAlignment").selectionAlignment(-1);
}

double FormattedTextWidget::selectionLineSpacing()
{
    return Document(getDoc(), "selectionLineSpacing").selectionLineSpacing(-1.0);
}

QString FormattedTextWidget::selectionFontName()
{
    return Document(getDoc(), "selectionFontName").selectionFontName(QString());
}

int32_t FormattedTextWidget::selectionFontSize()
{
    return Document(getDoc(), "selectionFontSize").selectionFontSize(-1);
}

FTColor FormattedTextWidget::selectionFontColor(bool& uniform)
{
    // There are two results: the returned colour and uniform, which is passed by reference for the
    // document to fill. Read the colour together with that flag.
    return Document(getDoc(), "selectionFontColor").selectionFontColor(uniform);
}

FTColor FormattedTextWidget::selectionBackgroundColor(bool& uniform)
{
    return Document(getDoc(), "selectionBackgroundColor").selectionBackgroundColor(uniform);
}

bool FormattedTextWidget::selectionBold(bool any)
{
    // The same document query that changeSwitch makes with false. A host that shows a menu tick
    // should pass false too, so that the tick matches the state the next command will reverse.
    return Document(getDoc(), "selectionBold").selectionBold(any);
}

bool FormattedTextWidget::selectionItalic(bool any)
{
    return Document(getDoc(), "selectionItalic").selectionItalic(any);
}

bool FormattedTextWidget::selectionUnderline(bool any)
{
    return Document(getDoc(), "selectionUnderline").selectionUnderline(any);
}

bool FormattedTextWidget::selectionStrikethrough(bool any)
{
    return Document(getDoc(), "selectionStrikethrough").selectionStrikethrough(any);
}

bool FormattedTextWidget::selectionSubscript(bool any)
{
    return Document(getDoc(), "selectionSubscript").selectionSubscript(any);
}

bool FormattedTextWidget::selectionSuperscript(bool any)
{
    return Document(getDoc(), "selectionSuperscript").selectionSuperscript(any);
}

bool FormattedTextWidget::selectionMarked(bool any)
{
    // Serves callers that want to show the mark's state; the mark commands above do not consult
    // it.
    return Document(getDoc(), "selectionMarked").selectionMarked(any);
}
