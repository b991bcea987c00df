/*
 * Deletes newer built-ins from a script engine, so that scripts find only what the older dialect
 * has. Removed holds the table of owners and names, Owner turns a dotted path into the object it
 * stands for, and Apply walks the table and deletes. A deletion only unlinks a function from its
 * owner: code that took a reference before Apply can still call it, so code that needs one of
 * these has to take it first.
 */
#include "layouthost/Es3Environment.h"

#include <QJSEngine>
#include <QJSValue>

namespace layouthost::Es3Environment {

namespace {

QJSValue Owner(QJSEngine& engine, const QString& path)
{
    // "Array.prototype" leads from the global object to Array and on to its prototype. A part that
    // is missing gives undefined, on which Apply finds no property, so the names listed under it
    // are skipped.
    QJSValue owner = engine.globalObject();
    if (path.isEmpty()) return owner;
    for (const QString& name : path.split(QLatin1Char('.')))
        owner = owner.property(name);
    return owner;
}

} // namespace

// The newer constants of Number cannot be taken; they do no harm.
const std::vector<std::pair<QString, QStringList>>& Removed()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid. A name
    // that its owner does not have is passed over without a report, so a misspelt entry goes
    // unnoticed.
    static const std::vector<std::pair<QString, QStringList>> removed{
        {QStringLiteral("Object"),
         {"assign",
          "create",
          "defineProperties",
          "defineProperty",
          "entries",
          "freeze",
          "getOwnPropertyDescriptor",
          "getOwnPropertyDescriptors",
          "getOwnPropertyNames",
          "getOwnPropertySymbols",
          "getPrototypeOf",
          "is",
          "isExtensible",
          "isFrozen",
          "isSealed",
          "keys",
          "preventExtensions",
          "seal",
          "setPrototypeOf",
          "values"}},
        {QStringLiteral("Object.prototype"), {"__defineGetter__", "__defineSetter__"}},
        {QStringLiteral("Array"), {"from", "isArray", "of"}},
        {QStringLiteral("Array.prototype"),
         {"copyWithin", "entries", "every", "fill", "filter", "find", "findIndex", "forEach", "includes",
          "indexOf", "keys", "lastIndexOf", "map", "reduce", "reduceRight", "some", "values"}},
        {QStringLiteral("String"), {"fromCodePoint", "raw"}},
        {QStringLiteral("String.prototype"),
         {"codePointAt", "endsWith", "includes", "normalize", "padEnd", "padStart", "repeat", "startsWith",
          "trim"}},
        {QStringLiteral("Number"),
         {"isFinite", "isInteger", "isNaN", "isSafeInteger", "parseFloat", "parseInt"}},
        {QStringLiteral("Math"),
         {"acosh", "asinh", "atanh", "cbrt", "clz32", "cosh", "expm1", "fround", "hypot", "imul", "log10",
          "log1p", "log2", "sign", "sinh", "tanh", "trunc"}},
        {QStringLiteral("Date"), {"now"}},
        {QStringLiteral("Date.prototype"), {"toISOString", "toJSON"}},
        {QStringLiteral("Function.prototype"), {"bind"}},
        {QString(), {"ArrayBuffer",
                     "Atomics",
                     "DataView",
                     "Float32Array",
                     "Float64Array",
                     "Int16Array",
                     "Int32Array",
                     "Int8Array",
                     "JSON",
                     "Map",
                     "Promise",
                     "Proxy",
                     "Reflect",
                     "Set",
                     "SharedArrayBuffer",
                     "Symbol",
                     "URL",
                     "URLSearchParams",
                     "Uint16Array",
                     "Uint32Array",
                     "Uint8Array",
                     "Uint8ClampedArray",
                     "WeakMap",
                     "WeakSet"}},
    };
    return removed;
}

QStringList Apply(QJSEngine& engine)
{
    QStringList kept;
    for (const auto& [path, names] : Removed()) {
        QJSValue owner = Owner(engine, path);
        for (const QString& name : names) {
            // A name that is not there is no failure. Applying the table twice therefore reports
            // only what still stands.
            if (!owner.hasOwnProperty(name)) continue;
            // The second look reports a property that is still there whatever deleteProperty
            // answered. "map" is reported as "Array.prototype.map", "JSON" of the global object as
            // plain "JSON".
            if (!owner.deleteProperty(name) || owner.hasOwnProperty(name))
                kept << (path.isEmpty() ? name : path + QLatin1Char('.') + name);
        }
    }
    return kept;
}

} // namespace layouthost::Es3Environment
