#pragma once

#include "textkit/base/FTForward.h"

#include <QString>
#include <vector>

class FTDocument;
class FTInsertionOffset;

// The items of a range that kit XML cannot bring back by itself: markers of
// footnotes, tables, anchored page items and IDML characters, and other
// custom items whose element only the host could read. A record keeps them
// beside its kit XML and hands the same instances back while it restores the
// range, so an undo or a redo never loses a marker the user may not delete;
// a user's paste or drop reads such elements through the host alone.
class FTCUndoKeptObjects
{
public:
    FTCUndoKeptObjects() = default;
    // The items from `from` up to `to`, in text order; none for a range that
    // is empty or reversed.
    static FTCUndoKeptObjects collect(const FTDocument& document, const FTInsertionOffset& from,
                                      const FTInsertionOffset& to);

    bool empty() const { return kept.empty(); }
    const std::vector<FTObjectPtr>& objects() const;

    // insertXmlString with the kept items answering their own elements, in
    // order; any other element still goes to the host.
    void insertXmlString(FTDocument& document, const QString& xml, bool applySingleParagraphAttributes,
                         bool forceFirstParagraphAttributes) const;
    void insertXmlString(FTDocument& document, const QByteArray& utf8, bool applySingleParagraphAttributes,
                         bool forceFirstParagraphAttributes) const;

private:
    template <typename Text>
    void insertKept(FTDocument& document, const Text& xml, bool applySingleParagraphAttributes,
                    bool forceFirstParagraphAttributes) const;

    struct Kept
    {
        QString elementName;
        FTObjectPtr object;
    };
    std::vector<Kept> kept;
    // The same list as plain objects, for readers.
    std::vector<FTObjectPtr> plain;
};
