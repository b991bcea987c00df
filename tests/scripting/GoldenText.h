#pragma once

// Exact texts kept in files under tests/data/scripting. Set QM_UPDATE_GOLDEN=1
// to write the files from the current texts.

#include "scripting/VizuModule_Extendscript.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QString>
#include <utility>
#include <vector>

namespace qmtest {

inline QString GoldenPath(const QString& name)
{
    return qmtest::paths::TestData(u"/scripting/") + name;
}

inline void ExpectGolden(const QString& name, const QString& text)
{
    QFile file(GoldenPath(name));
    if (qEnvironmentVariableIsSet("QM_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    EXPECT_EQ(text, QString::fromUtf8(file.readAll())) << name.toStdString();
}

// Script function generators by the names they are registered under.
using NamedGenerators = std::vector<std::pair<const char*, QString (*)()>>;

// Each generator's text against its golden file, and the same text as the
// library's registry gives it under that name.
inline void ExpectGoldenAndRegistered(const NamedGenerators& functions)
{
    for (const auto& [name, generator] : functions) {
        const QString text = generator();
        ExpectGolden(QString::fromLatin1(name) + QStringLiteral(".js"), text);
        EXPECT_EQ(VizuModule_Extendscript::GetExtendscriptFunction(QString::fromLatin1(name)), text) << name;
    }
}

} // namespace qmtest
