/*
 * Paints one line of link text, cut to the widget's width, and opens its address on a mouse press.
 * Painting and the public DrawnText share one style and one shortening routine, so the reported
 * text matches what is painted at the same width. A press goes through OpenURL, which filters the
 * address before handing it to the opener shared by all links, or to the desktop when none is set.
 */
#include "library/ui/VizuLink.h"

#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "library/files/VizuModule_Log.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace {

VizuLink::URLOpener& Opener()
{
    static VizuLink::URLOpener opener;
    return opener;
}

int32_t Truncated(double value)
{
    return static_cast<int32_t>(value);
}

bool IsOpenable(const QUrl& url)
{
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("mailto"));
}

} // namespace

VizuLink::VizuLink(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and the hand cursor
    // would not appear on hover.
    setMouseTracking(true);
}

void VizuLink::SetURLOpener(URLOpener opener)
{
    Opener() = std::move(opener);
}

void VizuLink::ApplyStyle(Graphics& g)
{
    g.SetForeColor(0x0000FF);
    g.SetUnderline(true);
    g.SetTextFont(QStringLiteral("sans-serif"));
    g.SetTextSize(10);
}

QString VizuLink::DrawnText(const Graphics& g, int width) const
{
    QString drawn = p_Text;
    int32_t measured = Truncated(g.StringWidth(drawn));
    // Each pass cuts from the full text: "abcd" becomes "abc...", then "ab...", and at worst
    // "...", which is kept even if still too wide.
    for (qsizetype n = p_Text.size() - 1; width < measured && n >= 0; --n) {
        // A pair of surrogates is kept whole.
        if (n > 0 && p_Text.at(n - 1).isHighSurrogate()) continue;
        drawn = p_Text.left(n) + QStringLiteral("...");
        measured = Truncated(g.StringWidth(drawn));
    }
    return drawn;
}

QString VizuLink::DrawnText() const
{
    // The one-pixel picture only provides something to measure with; the limit is the widget's own
    // width.
    const PicturePtr scratch = Picture::New(1, 1);
    Graphics g(*scratch);
    ApplyStyle(g);
    return DrawnText(g, width());
}

void VizuLink::paintEvent(QPaintEvent*)
{
    Graphics g(*this);
    ApplyStyle(g);
    const int w = g.Width();
    g.DrawStringCondensed(DrawnText(g, w), 0, Truncated(g.Height() / 2.0), w);
}

void VizuLink::mouseMoveEvent(QMouseEvent*)
{
    setCursor(Qt::PointingHandCursor);
}

void VizuLink::mousePressEvent(QMouseEvent*)
{
    OpenURL();
}

void VizuLink::OpenURL() const
{
    const QString method = QStringLiteral("VizuLink.Event_MouseDown");
    if (p_URL.trimmed().isEmpty()) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : No address to open."));
        return;
    }
    const QUrl url(p_URL.trimmed(), QUrl::StrictMode);
    if (!IsOpenable(url)) {
        VizuModule_Log::LogWarning(
            method + QStringLiteral(" : Address not opened, only web and mail addresses are: ") + p_URL);
        return;
    }
    if (Opener())
        Opener()(url);
    else
        QDesktopServices::openUrl(url);
}
