#pragma once

#include "framework/Variant.h"

#include <algorithm>
#include <cstdint>
#include <QColor>
#include <QRgb>
#include <QString>

// The framework's packed colour: one 32-bit word, red in bits 16-23, green in
// bits 8-15, blue in bits 0-7 and the alpha in bits 24-31, where 0 is opaque.
// Qt's QRgb counts its alpha the other way (255 opaque), so a colour crosses
// into Qt only through ToQRgb and FromQRgb. The packed word without its alpha
// is the text kit's 24-bit colour (Packed of an opaque colour).
class Color
{
public:
    // Opaque black.
    constexpr Color() = default;

    // Each channel is clamped into 0..255, so a sum or product that overshoots
    // stays in its own channel. Opaque.
    static constexpr Color FromRGB(int red, int green, int blue)
    {
        return Color((static_cast<uint32_t>(Clamp(red)) << 16) | (static_cast<uint32_t>(Clamp(green)) << 8) |
                     static_cast<uint32_t>(Clamp(blue)));
    }
    static constexpr Color FromPacked(uint32_t packed) { return Color(packed); }
    static Color FromQRgb(QRgb rgb)
    {
        return Color((static_cast<uint32_t>(255 - qAlpha(rgb)) << 24) | (rgb & 0xFFFFFFu));
    }
    // The colour a value holds: a number is its packed word, anything else
    // (the empty text among it) is opaque black.
    static Color FromVariant(const Variant& value)
    {
        return value.IsNumeric() ? Color(static_cast<uint32_t>(value.ToInt64())) : Color();
    }

    constexpr int Red() const { return static_cast<int>((m_packed >> 16) & 255u); }
    constexpr int Green() const { return static_cast<int>((m_packed >> 8) & 255u); }
    constexpr int Blue() const { return static_cast<int>(m_packed & 255u); }
    // 0 opaque, 255 fully transparent.
    constexpr int Alpha() const { return static_cast<int>((m_packed >> 24) & 255u); }
    constexpr uint32_t Packed() const { return m_packed; }

    QRgb ToQRgb() const { return qRgba(Red(), Green(), Blue(), 255 - Alpha()); }
    QColor ToQColor() const { return QColor::fromRgba(ToQRgb()); }
    // Kept in a Variant as its packed word.
    Variant ToVariant() const { return Variant(static_cast<int64_t>(m_packed)); }
    // The framework's text form: "&h" and eight hexadecimal digits, alpha first.
    QString ToText() const
    {
        return QStringLiteral("&h") + QStringLiteral("%1").arg(m_packed, 8, 16, QLatin1Char('0')).toUpper();
    }

    constexpr bool operator==(const Color& other) const = default;

private:
    constexpr explicit Color(uint32_t packed) : m_packed(packed) {}
    static constexpr int Clamp(int channel) { return std::clamp(channel, 0, 255); }

    uint32_t m_packed = 0;
};
