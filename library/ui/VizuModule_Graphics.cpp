#include "library/ui/VizuModule_Graphics.h"

#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"

#include <algorithm>
#include <QApplication>

namespace VizuModule_Graphics {

namespace {

const QString kModule = QStringLiteral("VizuModule_Graphics.");
const QString kBreak = QStringLiteral("\r");

QString Method(const char* name)
{
    return kModule + QLatin1String(name);
}

int32_t Truncated(double value)
{
    return Variant::DoubleToInt32(value);
}

// A graphics is no Object a Variant can carry: a nil one is logged as the
// check logs it.
bool CheckGraphics(const QString& method, const Graphics* g)
{
    return g != nullptr ||
           VizuConstUtil_ValidObj::CheckIsValid(method, Variant(), QStringLiteral("Graphics Object"), false);
}

bool CheckPercent(const QString& method, int32_t value, const QString& label)
{
    return VizuConstUtil_Number::CheckPositiveNumber(method, value, label, 0, 100);
}

void Fill(Picture& picture, uint32_t colour)
{
    Graphics g(picture);
    g.SetForeColor(colour);
    g.FillRect(0, 0, g.Width(), g.Height());
}

// The overlay of the bevel styles: the colour, shown only inside the rounded
// rectangle and there as strongly as the mask grey lets it through.
PicturePtr RoundOverlay(int32_t width, int32_t height, uint32_t colour, uint32_t maskGrey, int32_t rounding)
{
    const PicturePtr overlay = Picture::New(width, height);
    Fill(*overlay, colour);
    const PicturePtr mask = overlay->Mask(true);
    Graphics g(*mask);
    g.SetForeColor(0xFFFFFF);
    g.FillRect(0, 0, width, height);
    g.SetForeColor(maskGrey);
    g.FillRoundRect(0, 0, width, height, rounding, rounding);
    return overlay;
}

// The baseline offsets and lines of DrawMultiLineString, drawn as they are made.
class LineWrapper
{
public:
    LineWrapper(Graphics& g, double x, double y, double width, double lineHeight, int32_t maximumHeight)
        : m_g(g), m_x(Truncated(x)), m_y(y), m_width(width), m_wrap(Truncated(width)),
          m_lineHeight(lineHeight), m_maximumHeight(maximumHeight), m_offset(Truncated(lineHeight))
    {
    }

    bool BelowTheMaximum() const { return m_maximumHeight > 0 && m_offset > m_maximumHeight; }

    void Add(const QString& word)
    {
        const bool isBreak = word == kBreak;
        bool startsLine = false;
        if (!isBreak) {
            startsLine = m_pendingWidth <= 0;
            // The line is measured whole: the widths of its words added up
            // fall short of it, and a line too wide would be condensed, losing words.
            m_pendingWidth =
                Truncated(m_g.StringWidth(startsLine ? word : m_pending + QLatin1Char(' ') + word));
        }
        if (!isBreak && m_pendingWidth <= m_width) {
            m_pending = startsLine ? word : m_pending + QLatin1Char(' ') + word;
            return;
        }
        if (startsLine) m_pending = word;
        DrawPending();
        if (isBreak || startsLine) {
            m_pending.clear();
            m_pendingWidth = 0;
        } else {
            m_pending = word;
            m_pendingWidth = Truncated(m_g.StringWidth(word));
        }
    }

    void Finish()
    {
        if (!m_pending.isEmpty() && !BelowTheMaximum()) DrawPending();
    }

private:
    void DrawPending()
    {
        m_g.DrawStringCondensed(m_pending, m_x, Truncated(m_y + m_offset), m_wrap);
        m_offset = Truncated(m_offset + m_lineHeight);
    }

    Graphics& m_g;
    const int32_t m_x;
    const double m_y;
    const double m_width;
    const int32_t m_wrap;
    const double m_lineHeight;
    const int32_t m_maximumHeight;
    int32_t m_offset;
    QString m_pending;
    int32_t m_pendingWidth = 0;
};

// Every line ending becomes a break word between blanks.
QString WithBreakWords(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            result += c;
            continue;
        }
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        result += QStringLiteral(" \r ");
    }
    return result;
}

} // namespace

void DrawCenteredPicture(Graphics* g, const PicturePtr& picture, double zoom, int32_t left, int32_t top,
                         int32_t width, int32_t height)
{
    const QString method = Method("DrawCenteredPicture");
    if (!CheckGraphics(method, g)) return;
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(picture), QStringLiteral("Picture"), false))
        return;
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, zoom, QStringLiteral("Zoom"), 0.01, -1)) return;
    if (width < 0) width = g->Width();
    if (height < 0) height = g->Height();
    // Without a height there is no ratio to fit by.
    if (height == 0 || picture->Height() == 0) return;

    const double pictureRatio = static_cast<double>(picture->Width()) / picture->Height();
    const double boxRatio = static_cast<double>(width) / height;
    double fittedWidth = width;
    double fittedHeight = height;
    if (pictureRatio < boxRatio)
        fittedWidth = height * pictureRatio;
    else
        fittedHeight = width / pictureRatio;
    fittedWidth *= zoom;
    fittedHeight *= zoom;
    g->DrawPicture(*picture, Truncated(left + (width - fittedWidth) / 2),
                   Truncated(top + (height - fittedHeight) / 2), Truncated(fittedWidth),
                   Truncated(fittedHeight), 0, 0, picture->Width(), picture->Height());
}

PicturePtr GetBevelIconPicture(const PicturePtr& icon, int32_t width, int32_t height, uint32_t faceColour,
                               uint32_t overlayColour, uint32_t overlayMaskGrey, int32_t rounding)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(Method("GetBevelIconPicture"), Variant(icon),
                                              QStringLiteral("Icon"), false))
        return {};
    const PicturePtr result = Picture::New(width, height);
    if (!result) return {};
    const PicturePtr overlay = RoundOverlay(width, height, overlayColour, overlayMaskGrey, rounding);

    const int32_t pw = icon->Width();
    const int32_t ph = icon->Height();
    Graphics g(*result);
    g.SetForeColor(GetUIColor());
    g.FillRect(0, 0, width, height);
    g.SetForeColor(faceColour);
    g.FillRoundRect(0, 0, width, height, rounding, rounding);
    g.DrawPicture(*icon, Truncated(std::max(0.0, (width - pw) / 2.0)),
                  Truncated(std::max(0.0, (height - ph) / 2.0)), std::min(width, pw), std::min(height, ph), 0,
                  0, pw, ph);
    g.DrawPicture(*overlay, 0, 0);
    return result;
}

PicturePtr GetBevelTextIconPicture(const QString& text, int32_t width, int32_t height, uint32_t textColour,
                                   uint32_t faceColour, uint32_t overlayColour, uint32_t overlayMaskGrey,
                                   int32_t rounding)
{
    const PicturePtr result = Picture::New(width, height);
    if (!result) return {};
    const PicturePtr overlay = RoundOverlay(width, height, overlayColour, overlayMaskGrey, rounding);
    result->SetTransparent(1);

    Graphics g(*result);
    const int32_t textWidth = Truncated(g.StringWidth(text));
    const int32_t textHeight = g.TextHeight();
    const int32_t x = Truncated((width - textWidth) / 2.0);
    const int32_t y = Truncated(height - (height - (textHeight - 5)) / 2.0);
    g.SetForeColor(faceColour);
    g.FillRoundRect(0, 0, width, height, rounding, rounding);
    g.SetForeColor(textColour);
    g.DrawStringCondensed(text, x, y, textWidth);
    g.DrawPicture(*overlay, 0, 0);
    return result;
}

PicturePtr GetShadowIconPicture(const PicturePtr& icon, int32_t width, int32_t height, uint32_t overlayColour,
                                int32_t overlayOpacity)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(Method("GetShadowIconPicture"), Variant(icon),
                                              QStringLiteral("Icon"), false))
        return {};
    const PicturePtr result = Picture::New(width, height);
    if (!result || icon->Width() < 1 || icon->Height() < 1) return {};

    const PicturePtr source = icon->Clone();
    const int32_t n = source->Width();
    const int32_t m = source->Height();
    // The outline in black, and the shadow: dark where the icon is opaque.
    const PicturePtr outline = Picture::New(n, m)->Inverted();
    outline->SetMask(source->Mask(true)->Bitmap());
    const PicturePtr shadow = source->Mask(true)->Bitmap();
    ApplyMaskVizu(shadow, outline);
    ApplyOverlay(source, overlayColour, overlayOpacity, 0, 0, -1, -1);
    ApplyTransparency(shadow, 70, 0, 0, -1, -1);
    ApplyOverlay(shadow, overlayColour, overlayOpacity, 0, 0, -1, -1);

    result->SetMask(Picture::New(width, height));
    const int32_t drawnWidth = std::min(width - 2, n);
    const int32_t drawnHeight = std::min(height - 2, m);
    const double iconLeft = std::max(0.0, (width - 2 - n) / 2.0);
    const double iconTop = std::max(0.0, (height - 2 - m) / 2.0);
    const auto draw = [&](const Picture& picture, double left, double top) {
        {
            Graphics g(*result);
            g.DrawPicture(picture, Truncated(left), Truncated(top), drawnWidth, drawnHeight, 0, 0, n, m);
        }
        Graphics mask(*result->Mask(true));
        mask.DrawPicture(*outline, Truncated(left), Truncated(top), drawnWidth, drawnHeight, 0, 0, n, m);
    };
    draw(*shadow, iconLeft + 2, iconTop + 2);
    draw(*source, iconLeft, iconTop);
    return result;
}

IconFamilyPtr GetIconFamily(const Variant& source)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(Method("GetIconFamily"), source, QStringLiteral("Source"),
                                              false))
        return {};
    const IconFamilyPtr family = IconFamily::New();
    const PicturePtr picture = source.ToObjectAs<Picture>();
    if (!picture) {
        family->SetData(source.ToText().toLatin1());
        return family;
    }
    using e_Element = IconFamily::e_Element;
    const PicturePtr mask = picture->Mask(true);
    family->SetDither(true);
    for (const auto element : {e_Element::Thumbnail32BitData, e_Element::Large1BitData,
                               e_Element::Large4BitData, e_Element::Large8BitData, e_Element::Large32BitData})
        family->SetElement(element, *picture);
    for (const auto element :
         {e_Element::Thumbnail8BitMask, e_Element::Large1BitMask, e_Element::Large8BitMask})
        family->SetElement(element, *mask);
    for (const int size : {512, 256, 128}) {
        const PicturePtr scaled = picture->Scaled(size, size);
        const PicturePtr scaledMask = mask->Scaled(size, size);
        if (scaled && scaledMask) family->SetIconImage(*scaled, *scaledMask);
    }
    return family;
}

void ApplyOverlay(Graphics* g, uint32_t colour, int32_t opacity, int32_t x, int32_t y, int32_t width,
                  int32_t height)
{
    const QString method = Method("ApplyOverlay");
    if (!CheckGraphics(method, g) || !CheckPercent(method, opacity, QStringLiteral("Opacity"))) return;
    if (width < 0) width = g->Width();
    if (height < 0) height = g->Height();
    const auto alpha = static_cast<uint8_t>(
        Truncated(VizuConstUtil_Number::KeepValueInRange(100 - opacity, 0, 100) / 100.0 * 255.0));
    const uint32_t keptColour = g->ForeColor();
    const uint8_t keptAlpha = g->ForeAlpha();
    g->SetForeColor(colour, alpha);
    g->FillRect(x, y, width, height);
    g->SetForeColor(keptColour, keptAlpha);
}

void ApplyOverlay(const PicturePtr& picture, uint32_t colour, int32_t opacity, int32_t x, int32_t y,
                  int32_t width, int32_t height)
{
    const QString method = Method("ApplyOverlay");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(picture), QStringLiteral("Picture"), false))
        return;
    if (!CheckPercent(method, opacity, QStringLiteral("Opacity"))) return;
    Graphics g(*picture);
    ApplyOverlay(&g, colour, opacity, x, y, width, height);
}

void ApplyOverlay(Graphics* g, uint32_t colour, int32_t opacity, const std::shared_ptr<VizuBounds>& bounds)
{
    const QString method = Method("ApplyOverlay");
    if (!CheckGraphics(method, g) || !CheckPercent(method, opacity, QStringLiteral("Opacity"))) return;
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(bounds), QStringLiteral("Bounds"), true))
        return;
    ApplyOverlay(g, colour, opacity, Truncated(bounds->GetLeft()), Truncated(bounds->GetTop()),
                 Truncated(bounds->GetRight() - bounds->GetLeft()),
                 Truncated(bounds->GetBottom() - bounds->GetTop()));
}

void ApplyTransparency(const PicturePtr& picture, int32_t transparency, int32_t x, int32_t y, int32_t width,
                       int32_t height)
{
    const QString method = Method("ApplyTransparency");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(picture), QStringLiteral("Picture"), false))
        return;
    if (!CheckPercent(method, transparency, QStringLiteral("Transparency Percent"))) return;
    const PicturePtr mask = picture->Mask(true)->Clone();
    ApplyOverlay(mask, 0xFFFFFF, transparency, x, y, width, height);
    ApplyMaskVizu(picture, mask);
}

void ApplyOpacity(const PicturePtr& picture, int32_t opacity, int32_t x, int32_t y, int32_t width,
                  int32_t height)
{
    const QString method = Method("ApplyOpacity");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(picture), QStringLiteral("Picture"), false))
        return;
    if (!CheckPercent(method, opacity, QStringLiteral("Opacity"))) return;
    ApplyTransparency(picture, 100 - opacity, x, y, width, height);
}

void ApplyMaskVizu(const PicturePtr& picture, const PicturePtr& mask)
{
    const QString method = Method("ApplyMaskVizu");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(mask), QStringLiteral("Picture"), false))
        return;
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(picture), QStringLiteral("Target Picture"),
                                              false))
        return;
    picture->ApplyMask(*mask);
}

void DrawMultiLineString(Graphics* g, const QString& text, double x, double y, double width,
                         double lineHeight, int32_t maximumHeight)
{
    if (!CheckGraphics(Method("DrawMultiLineString"), g)) return;
    LineWrapper lines(*g, x, y, width, lineHeight, maximumHeight);
    for (const QString& word : WithBreakWords(text).split(QLatin1Char(' '))) {
        if (word.isEmpty()) continue;
        if (lines.BelowTheMaximum()) return;
        lines.Add(word);
    }
    lines.Finish();
}

QFont LabelFont(int pixels, bool bold, const QString& face)
{
    QFont font = face.isEmpty() ? QApplication::font() : QFont(face);
    if (!face.isEmpty()) font.setStyleHint(QFont::SansSerif);
    // The machine's own sans-serif may set taller lines (Noto Sans's do) than
    // the design's places hold.
    if (face == QLatin1String(kDesignFace)) font.setFamilies({face, QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace VizuModule_Graphics
