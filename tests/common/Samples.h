#pragma once

// The shared IDML samples lie beside the checkout (paths::Samples, named when
// configuring). A checkout elsewhere has none: the tests that read them skip,
// and the rest runs on the tests' own packages.

#include "tests/common/TestPaths.h"

#include <QFileInfo>
#include <QString>

namespace qmtest {

inline QString SamplePath(const QString& name)
{
    return qmtest::paths::Samples(u"/idml/") + name;
}
inline bool HasSample(const QString& name)
{
    return QFileInfo::exists(SamplePath(name));
}

} // namespace qmtest

// In a test's body or its fixture's SetUp: the test skips without the sample.
#define SKIP_WITHOUT_SAMPLE(name)                                                                            \
    if (!qmtest::HasSample(QStringLiteral(name))) GTEST_SKIP() << "no IDML sample " name " here"
