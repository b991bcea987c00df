#pragma once

// Document runs of the program's own scripts: the program's texts in English,
// and the library's log folder the one of the test's log file.

#include "DocumentRunSupport.h"
#include "framework/FolderItem.h"
#include "ProgramScriptSupport.h"
#include "scripting/QMModule_Extendscript.h"

#include <optional>
#include <QFileInfo>

namespace qmtest {

class ProgramRunTest : public DocumentRunTest
{
protected:
    void SetUp() override
    {
        DocumentRunTest::SetUp();
        UseProgramLanguages(false);
        m_logFolder.emplace(FolderItem::FromPath(QFileInfo(m_logPath).path()));
        QMModule_Extendscript::Setup();
    }
    void TearDown() override
    {
        m_logFolder.reset();
        DropProgramLanguages();
        DocumentRunTest::TearDown();
    }

    FolderItemPtr Item(const QString& name) const { return FolderItem::FromPath(Path(name)); }

    std::optional<LogFolderScope> m_logFolder;
};

} // namespace qmtest
