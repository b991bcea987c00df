#pragma once

// The places of this checkout and of its build that tests use, each with a
// tail appended ("/idml"). The build writes them into a source of each test
// program's own (<program>_paths.cpp), never onto the compile line: there they
// would keep every object of a second checkout elsewhere from the compiler
// cache. A program has only those its tests use.

#include <QString>
#include <QStringView>

namespace qmtest::paths {

QString TestData(QStringView tail = {});            // tests/data
QString Samples(QStringView tail = {});             // the shared samples beside the checkout
QString LayoutHost(QStringView tail = {});          // the tests' layout host program
QString Screenshots(QStringView tail = {});         // where window tests save their screenshots
QString ShippedApplications(QStringView tail = {}); // the layout host bundle the build ships
QString Quillmate(QStringView tail = {});           // the built programs
QString Parcelmate(QStringView tail = {});
QString CarriedParcelmate(QStringView tail = {}); // the folder the package carries, and its zip's
QString CarriedZip(QStringView tail = {});
QString StaticStandIn(QStringView tail = {});   // a static program that stands in for the carried one
QString ExampleDocument(QStringView tail = {}); // the first document the installation ships
QString FuzzCorpus(QStringView tail = {});      // the fuzz targets' kept inputs
QString Source(QStringView tail = {});          // the checkout

} // namespace qmtest::paths
