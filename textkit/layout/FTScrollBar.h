#pragma once

#include <cstdint>

// A scroll bar of the control as the document reaches it: the vertical bar's
// value is the distance of the display's top from the top of the first page in
// display lengths, and setting it scrolls the control (which redraws itself).
class FTScrollBar
{
public:
    virtual ~FTScrollBar() = default;
    virtual int32_t getMaximum() const = 0;
    virtual int32_t getValue() const = 0;
    virtual void setValue(int32_t value) = 0;
};
