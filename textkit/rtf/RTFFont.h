#pragma once

#include <cstdint>
#include <QString>

// One entry of an RTF font table: the font's name and its "\fcharset"
// number, -1 when the table names none.
class RTFFont
{
public:
    int32_t characterSet = -1;
    QString font;

    RTFFont clone() const { return *this; }
    bool hasCharSet() const { return characterSet >= 0; }
    void reset()
    {
        font.clear();
        characterSet = -1;
    }
};
