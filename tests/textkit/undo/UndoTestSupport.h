#pragma once

// Shared by the tests of the editor's undo manager and records: an opened
// control over a three-paragraph document, a stand-in edit record that
// journals its calls, a small language of control calls, and the undo
// stack in writing.
//
// Stack writing, oldest record first, " / " between records: a typing
// record is "Typing{...}" with its items, "t(1,0..1,2)" a text stretch from
// (1, 0) whose last key was typed at (1, 2) ("t(1,0..)" before its first
// key) and "e101(1,3)" a line ending of that type; a deletion record is
// "Backspace{3@1,2}" (three objects removed, caret at (1, 2)) or
// "Forward Delete{...}"; any other record is its name.
//
// Actions, blank-separated: "a@1.0" types a (CR, LF and CRLF stand for
// those characters) at (1, 0); "¶101@1.3" enters that line ending; "bs@1.4"
// and "del@1.4" record a Backspace or forward Delete that left the caret at
// (1, 4); "move@1.5" moves the caret there; "sel@0.1-0.3" selects; "nil"
// pushes no record; "undo" and "redo"; any other word pushes a stand-in
// edit of that name. Every action with a position puts the caret there first.

#include "../document/DocumentTestSupport.h"
#include "textkit/base/FTException.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/undo/FTCUndoBackspace.h"
#include "textkit/undo/FTCUndoForwardDelete.h"
#include "textkit/undo/FTCUndoManager.h"
#include "textkit/undo/FTCUndoTyping.h"

#include <functional>
#include <QStringList>
#include <vector>

// The typing record's items, for their own checks.
struct FTCUndoTypingInternals
{
    static const std::vector<FTCUndoContentItem>& contents(const FTCUndoTyping& record)
    {
        return record.contents;
    }
};

namespace kittest {

// An edit record of some other kind: it journals undo and redo with whether
// the control's updates were held back, and fails when told to.
class StandInEdit : public FTCUndoBase
{
public:
    StandInEdit(const std::shared_ptr<FTCUndoManager>& manager, const QString& name, QStringList& journal)
        : FTCUndoBase(manager, name), m_journal(journal)
    {
    }
    void redo() override { note(QStringLiteral("redo")); }
    void undo() override { note(QStringLiteral("undo")); }
    bool isUndoable() const override { return undoable; }

    bool undoable = true;
    bool failing = false;
    // Run while undoing or redoing, to change the document.
    std::function<void()> effect;

private:
    void note(const QString& what)
    {
        const FormattedText* control = parentControl();
        const bool held = control && control->isUpdateInhibited();
        m_journal << undoName + QLatin1Char('.') + what +
                         (held ? QString() : QStringLiteral(" (updates on)"));
        if (effect) effect();
        if (failing) throw FTException(undoName + QStringLiteral(" failed"));
    }

    QStringList& m_journal;
};

// Reaches the document's protected selection setter.
struct UndoSelectionAccess : FTDocument
{
    static void Select(FTDocument& document, const FTInsertionOffset* start, const FTInsertionOffset* end)
    {
        void (FTDocument::*set)(const FTInsertionOffset*, const FTInsertionOffset*) =
            &UndoSelectionAccess::setSelectionRange;
        (document.*set)(start, end);
    }
    static void Deselect(FTDocument& document)
    {
        void (FTDocument::*clear)() = &UndoSelectionAccess::setSelectionRange;
        (document.*clear)();
    }
};

class UndoFixture : public DocumentFixture
{
protected:
    UndoFixture()
    {
        Build(QStringLiteral("abcde\nfghij\nklm"));
        control.setInitialized(true);
    }

    // The control opens: its manager made with UndoLimit, then set to one
    // empty typing record at the start of the document.
    FTCUndoManager& Open()
    {
        control.makeUndoManager();
        FTCUndoManager& manager = *control.getUndoManager();
        manager.clear();
        manager.startNewInsertion();
        return manager;
    }
    FTCUndoManager& manager() const { return *control.getUndoManager(); }

    FTInsertionOffsetPtr At(int32_t paragraph, int32_t offset) const
    {
        return document->newInsertionOffset(paragraph, offset);
    }
    // "1.4" as a position.
    FTInsertionOffsetPtr At(const QString& text) const
    {
        const QStringList parts = text.split(QLatin1Char('.'));
        return At(parts.value(0).toInt(), parts.value(1).toInt());
    }

    std::shared_ptr<StandInEdit> Edit(const QString& name)
    {
        return std::make_shared<StandInEdit>(control.getUndoManager(), name, journal);
    }

    void Do(const QString& actions)
    {
        for (const QString& action : actions.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            RunAction(action);
    }

    // The undo stack, oldest first.
    QString Stack() const
    {
        QStringList records;
        for (int32_t n = 0; manager().peek(n); ++n)
            records.prepend(Describe(manager().peek(n)));
        return records.join(QStringLiteral(" / "));
    }

    static QString Position(const FTInsertionOffset& position)
    {
        return QStringLiteral("%1,%2").arg(position.paragraph).arg(position.offset);
    }
    static QString Describe(const FTCUndoContentItem& item)
    {
        if (item.isReturn)
            return QStringLiteral("e%1(%2)")
                .arg(static_cast<int>(item.getLineEnding()))
                .arg(Position(item.startOffset));
        return QStringLiteral("t(%1..%2)")
            .arg(Position(item.startOffset), item.endOffset ? Position(*item.endOffset) : QString());
    }
    static QString Describe(const FTCUndoTyping& record)
    {
        QStringList items;
        for (const FTCUndoContentItem& item : FTCUndoTypingInternals::contents(record))
            items << Describe(item);
        return QStringLiteral("Typing{%1}").arg(items.join(QLatin1Char(',')));
    }
    static QString Describe(const UndoItemPtr& record)
    {
        if (const auto typing = std::dynamic_pointer_cast<FTCUndoTyping>(record)) return Describe(*typing);
        const auto deletion = std::dynamic_pointer_cast<FTCUndoBase>(record);
        if (std::dynamic_pointer_cast<FTCUndoBackspace>(record) ||
            std::dynamic_pointer_cast<FTCUndoForwardDelete>(record))
            return QStringLiteral("%1{%2@%3}")
                .arg(deletion->getUndoName())
                .arg(deletion->obj.size())
                .arg(Position(*deletion->paragraphPosition));
        return record->getUndoName();
    }

    QStringList journal;

private:
    void RunAction(const QString& action)
    {
        const QString verb = action.section(QLatin1Char('@'), 0, 0);
        const QString where = action.section(QLatin1Char('@'), 1);
        if (action == QLatin1String("undo")) return manager().undo();
        if (action == QLatin1String("redo")) return manager().redo();
        if (action == QLatin1String("nil")) return manager().push(nullptr);
        if (where.isEmpty()) return manager().push(Edit(action));
        if (verb == QLatin1String("sel")) {
            const FTInsertionOffsetPtr start = At(where.section(QLatin1Char('-'), 0, 0));
            const FTInsertionOffsetPtr end = At(where.section(QLatin1Char('-'), 1));
            return UndoSelectionAccess::Select(*document, start.get(), end.get());
        }
        const FTInsertionOffsetPtr position = At(where);
        document->setInsertionPoint(position.get(), false);
        if (verb == QLatin1String("move")) return manager().startNewInsertion(position);
        if (verb == QLatin1String("bs"))
            return manager().saveBackspace(Run(QStringLiteral("x")), *document->getInsertionPoint());
        if (verb == QLatin1String("del"))
            return manager().saveForwardDelete(Run(QStringLiteral("x")), *document->getInsertionPoint());
        if (verb.startsWith(QChar(0x00B6)))
            return manager().saveLineEnding(
                static_cast<IDML_Global::e_IDML_LineEndingType>(verb.mid(1).toInt()), position);
        const QString text = verb == QLatin1String("CR")     ? QStringLiteral("\r")
                             : verb == QLatin1String("LF")   ? QStringLiteral("\n")
                             : verb == QLatin1String("CRLF") ? QStringLiteral("\r\n")
                                                             : verb;
        manager().saveTyping(text, position);
    }
};

} // namespace kittest
