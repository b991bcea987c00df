/*
 * GoogleTest finds these overloads and prints a QString in quotes and a QStringList in braces,
 * joined by commas.
 */
#pragma once

// Readable test failure messages for texts.

#include <ostream>
#include <QString>
#include <QStringList>

static inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
static inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}
