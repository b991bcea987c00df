#pragma once

// A layout host in the test's own process, with a fresh folder of its own
// for the packages a test writes and the host opens, saves and exports.

#include "layouthost/ScriptHost.h"
#include "tests/common/IdmlPackages.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QString>
#include <utility>

namespace qmtest {

class InProcessHostTest : public ::testing::Test
{
protected:
    // Scripts run in the engine of that name; the folder is made from the hint.
    InProcessHostTest(QString engine, const QString& folderHint)
        : m_engine(std::move(engine)), m_folder(MakeTempFolder(folderHint))
    {
    }

    QString Path(const QString& name) const { return m_folder + QLatin1Char('/') + name; }

    // The script in the test's engine after "var dir" (the test's folder).
    layouthost::ScriptResult RunInEngine(const QString& script)
    {
        return m_host.Run(QStringLiteral("#targetengine \"") + m_engine + QStringLiteral("\"\nvar dir = \"") +
                          m_folder + QStringLiteral("/\";\n") + script);
    }
    // Its last value as text.
    QString Run(const QString& script)
    {
        const layouthost::ScriptResult result = RunInEngine(script);
        EXPECT_TRUE(result.ok) << script.toStdString() << "\n" << result.error.toStdString();
        return result.result;
    }
    // The error it ends with.
    QString Fail(const QString& script)
    {
        const layouthost::ScriptResult result = RunInEngine(script);
        EXPECT_FALSE(result.ok) << script.toStdString();
        return result.error;
    }
    // An entry of a package file in the test's folder.
    QByteArray Entry(const QString& file, const QString& entry) const
    {
        return PackageEntryBytes(Path(file), entry);
    }

    const QString m_engine;
    const QString m_folder;
    layouthost::ScriptHost m_host;
};

} // namespace qmtest
