#include "app/application/QMConstants_Char.h"

namespace QMConstants_Char {

QString g_Char_LineFeed;
QString g_Char_CarriageReturn;

void Setup()
{
    g_Char_LineFeed = QString(QChar(10));
    g_Char_CarriageReturn = QString(QChar(13));
}

void Takedown()
{
    g_Char_LineFeed.clear();
    g_Char_CarriageReturn.clear();
}

} // namespace QMConstants_Char
