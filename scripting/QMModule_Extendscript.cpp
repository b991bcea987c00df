/*
 * Registers the program's script functions with the library and keeps two tables made from one
 * list of signals: code to localized message and code to name. Setup starts the library, publishes
 * the tables and then registers the functions. GetScriptMessages hands out the first table, while
 * GetScriptConstants writes the second as script text. A later Setup replaces the tables whole, so
 * a reader still holding an older one is not disturbed.
 */
#include "scripting/QMModule_Extendscript.h"

#include "framework/EndOfLine.h"
#include "library/core/VizuConstUtil_Language.h"
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

#include <array>
#include <mutex>
#include <utility>

namespace QMModule_Extendscript {

namespace {

// The name serves twice: as the key of the message text and as the source of the script constant's
// title, so renaming a signal affects both. The count given for kSignals must match its entries;
// one too high would add a signal with code 0 and no name.
struct Signal
{
    int32_t code;
    const char* name;
};

// The codes the program's scripts report, in the order Setup enters them.
constexpr std::array<Signal, 18> kSignals{{
    {-1, "Err_General"},
    {-1004, "Err_CouldNotCreateNotesLayer"},
    {-1104, "Err_CouldNotCreateNotesObjectStyle"},
    {-1103, "Err_CouldNotCreateNotesObjectStyleGroup"},
    {-1102, "Err_CouldNotCreateNotesParagraphStyle"},
    {-1101, "Err_CouldNotCreateNotesParagraphStyleGroup"},
    {-1024, "Err_IncorrectActiveDocument"},
    {-1022, "Err_CouldNotSaveDocument"},
    {-11001, "Warn_AlreadyApplied"},
    {-11006, "Warn_NoStories"},
    {-11007, "Warn_NoStoriesWithContent"},
    {-11003, "Warn_EmptyNote"},
    {1005, "Info_GeneratingDocument"},
    {1025, "Info_SavingDoc"},
    {1026, "Info_SavingPDF"},
    {1027, "Info_SavingPreviews"},
    {1028, "Info_SavingXML"},
    {1030, "Info_SettingUpDoc"},
}};

using Generator = QString (*)();

// The program's script functions in registration order.
const std::array<std::pair<const char*, Generator>, 21> kFunctions{{
    {"AddQuillmateMenus", GetFunction_AddQuillmateMenus},
    {"CreateFrettleSetAction", GetFunction_CreateFrettleSetAction},
    {"GenerateDocument_Action", GetFunction_GenerateDocument_Action},
    {"GetOrCreateColor", GetFunction_GetOrCreateColor},
    {"GetOrCreateNotesLayer", GetFunction_GetOrCreateNotesLayer},
    {"GetOrCreateNotesObjectStyle", GetFunction_GetOrCreateNotesObjectStyle},
    {"GetOrCreateNotesObjectStyleGroup", GetFunction_GetOrCreateNotesObjectStyleGroup},
    {"GetOrCreateNotesParagraphStyle", GetFunction_GetOrCreateNotesParagraphStyle},
    {"GetOrCreateNotesParagraphStyleGroup", GetFunction_GetOrCreateNotesParagraphStyleGroup},
    {"LoadAssignment_Action", GetFunction_LoadAssignment_Action},
    {"LoadAssignment_Display", GetFunction_LoadAssignment_Display},
    {"LoadAssignment_Invoke", GetFunction_LoadAssignment_Invoke},
    {"LoadNote", GetFunction_LoadNote},
    {"LoadNotes", GetFunction_LoadNotes},
    {"RemoveQuillmateMenus", GetFunction_RemoveQuillmateMenus},
    {"SaveAssignment_Action", GetFunction_SaveAssignment_Action},
    {"SaveAssignment_Display", GetFunction_SaveAssignment_Display},
    {"SaveAssignment_Invoke", GetFunction_SaveAssignment_Invoke},
    {"SaveExportFiles", GetFunction_SaveExportFiles},
    {"SavePDF", GetFunction_SavePDF},
    {"SavePreviews", GetFunction_SavePreviews},
}};

// Only the pointers are guarded: a table is complete before it is published
// and never changed afterwards, so readers keep reading their copy freely.
std::mutex g_tablesLock;
// Both are null until Setup has run.
std::shared_ptr<const Dictionary> p_SignalMessages;
std::shared_ptr<const Dictionary> p_SignalNames;

std::shared_ptr<const Dictionary> SignalNames()
{
    // The copy returned shares ownership, so the table stays alive after the lock is released.
    const std::lock_guard lock(g_tablesLock);
    return p_SignalNames;
}

} // namespace

void Setup()
{
    // Must come first, as the functions are registered with the library at the end.
    VizuModule_Extendscript::Setup();

    auto messages = std::make_shared<Dictionary>();
    auto names = std::make_shared<Dictionary>();
    for (const Signal& signal : kSignals) {
        const QString name = QString::fromLatin1(signal.name);
        // For -1022 this looks up "Script>>Err_CouldNotSaveDocument", and the other table gets the
        // bare name. The code is the key in both tables, so each code may stand in the list only
        // once.
        messages->SetValue(signal.code,
                           VizuConstUtil_Language::GetTextMessage(QStringLiteral("Script>>") + name, false));
        names->SetValue(signal.code, name);
    }
    {
        // The text lookups are done by now, so the lock covers just two pointer moves.
        const std::lock_guard lock(g_tablesLock);
        p_SignalMessages = std::move(messages);
        p_SignalNames = std::move(names);
    }

    // Each generator runs here and its text is what gets registered, so whatever it depends on
    // must be ready before Setup. The count given for kFunctions must match its entries, as a
    // missing one would leave a null generator to be called here.
    for (const auto& [name, generator] : kFunctions)
        VizuModule_Extendscript::RegisterExtendscriptFunction(QString::fromLatin1(name), generator());
}

void Takedown()
{
    VizuModule_Extendscript::Takedown();
}

std::shared_ptr<const Dictionary> GetScriptMessages()
{
    const std::lock_guard lock(g_tablesLock);
    return p_SignalMessages;
}

QString GetScriptConstants()
{
    const QString E = EndOfLine();
    QString block = E + VizuModule_Extendscript::GetScriptConstants();
    // Before the first Setup there are no names, and the block holds the library's part alone.
    if (const auto names = SignalNames()) {
        for (const auto& [code, name] : *names) {
            // The title is used in both lines of a signal, so the test and the constant name the
            // same thing. For Info_SavingPDF the second line ends in "= 1026;".
            const QString title = VizuModule_Extendscript::GetExtendscriptTitle(name.ToText());
            block += E + QStringLiteral("if (eval(\"") + title + QStringLiteral("\") == null)");
            block += E + QStringLiteral("  const ") + title + QStringLiteral(" = ") +
                     QString::number(code.ToInt32()) + QLatin1Char(';');
        }
    }
    // The closing line break lets the script text that follows start on a line of its own.
    return block + E + E + VizuModule_Extendscript::detail::Separator() + E;
}

} // namespace QMModule_Extendscript
