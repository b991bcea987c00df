#pragma once

// Exact texts kept in files under tests/data/scripting. Set QM_UPDATE_GOLDEN=1
// to write the files from the current texts.

#include <gtest/gtest.h>
#include <QFile>
#include <QString>

namespace qmtest {

inline QString GoldenPath(const QString& name)
{
    return QStringLiteral(QM_TEST_DATA_DIR "/scripting/") + name;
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

} // namespace qmtest
