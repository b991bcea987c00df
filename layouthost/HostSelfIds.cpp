#include "layouthost/HostSelfIds.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <QByteArrayView>
#include <QThread>
#include <thread>
#include <vector>

namespace layouthost::HostSelfIds {

namespace {

// Fewer entries are scanned where they are: a thread would cost more.
constexpr qsizetype kEntriesPerWorker = 64;

// Visits every element's "Self" below and at the root until visit answers
// false; false then. Long documents hold a great many elements: they are
// walked in place, without a call through a function object for every node.
template <typename Visit> bool ForEachSelfIn(const pugi::xml_node root, Visit&& visit)
{
    for (pugi::xml_node node = root; node;) {
        if (node.type() == pugi::node_element)
            if (const pugi::xml_attribute self = node.attribute("Self"); self && !visit(self.value()))
                return false;
        if (const pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (node != root && !node.next_sibling())
            node = node.parent();
        node = node == root ? pugi::xml_node() : node.next_sibling();
    }
    return true;
}

// Every XML entry's, until visit answers false.
template <typename Visit> void ForEachSelf(const HostPackage& package, Visit&& visit)
{
    for (const QString& name : package.EntryNames())
        if (!ForEachSelfIn(package.Root(name), visit)) return;
}

qulonglong HighestNumber(const pugi::xml_node root)
{
    qulonglong highest = 0;
    ForEachSelfIn(root, [&highest](const char* self) {
        if (self[0] != 'u') return true;
        bool ok = false;
        const qulonglong number = QByteArrayView(self + 1).toULongLong(&ok, 16);
        if (ok && number > highest) highest = number;
        return true;
    });
    return highest;
}

} // namespace

QString NewId(const HostPackage& package)
{
    const QStringList names = package.EntryNames();
    // A long document's entries are scanned on all cores, each by the first worker free.
    const qsizetype helpers =
        std::min<qsizetype>(names.size() / kEntriesPerWorker, QThread::idealThreadCount() - 1);
    std::vector<qulonglong> highestOf(static_cast<std::size_t>(std::max<qsizetype>(helpers, 0)) + 1, 0);
    std::atomic<qsizetype> next{0};
    const auto work = [&](qulonglong& highest) {
        for (qsizetype i = next++; i < names.size(); i = next++)
            highest = std::max(highest, HighestNumber(package.Root(names.at(i))));
    };
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < highestOf.size(); ++t)
        threads.emplace_back(work, std::ref(highestOf[t]));
    work(highestOf.front());
    for (std::thread& thread : threads)
        thread.join();
    const qulonglong highest = *std::max_element(highestOf.begin(), highestOf.end());
    return QStringLiteral("u") + QString::number(highest + 1, 16);
}

bool IsUsed(const HostPackage& package, const QString& self)
{
    const QByteArray wanted = self.toUtf8();
    bool used = false;
    ForEachSelf(package, [&](const char* held) {
        used = wanted == held;
        return !used;
    });
    return used;
}

QString ForName(const HostPackage& package, const QString& kind, const QString& name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('%'), QLatin1String("%25")).replace(QLatin1Char(':'), QLatin1String("%3a"));
    const QString self = kind + QLatin1Char('/') + escaped;
    return IsUsed(package, self) ? NewId(package) : self;
}

} // namespace layouthost::HostSelfIds
