#include "layouthost/HostSelfIds.h"

#include <functional>

namespace layouthost::HostSelfIds {

namespace {

// Visits every element's "Self" of every XML entry until visit answers false.
void ForEachSelf(const HostPackage& package, const std::function<bool(const char*)>& visit)
{
    struct Walker : pugi::xml_tree_walker
    {
        const std::function<bool(const char*)>& visit;
        explicit Walker(const std::function<bool(const char*)>& v) : visit(v) {}
        bool for_each(pugi::xml_node& node) override
        {
            if (node.type() != pugi::node_element) return true;
            const pugi::xml_attribute self = node.attribute("Self");
            return !self || visit(self.value());
        }
    };
    for (const QString& name : package.EntryNames()) {
        pugi::xml_node root = package.Root(name);
        if (!root) continue;
        Walker walker(visit);
        if (const pugi::xml_attribute self = root.attribute("Self"); self && !visit(self.value())) return;
        if (!root.traverse(walker)) return;
    }
}

} // namespace

QString NewId(const HostPackage& package)
{
    qulonglong highest = 0;
    ForEachSelf(package, [&highest](const char* self) {
        if (self[0] != 'u') return true;
        bool ok = false;
        const qulonglong number = QByteArray(self + 1).toULongLong(&ok, 16);
        if (ok && number > highest) highest = number;
        return true;
    });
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
