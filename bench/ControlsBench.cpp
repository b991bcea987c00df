// The drawing helpers and the custom button, offscreen with the installed
// fonts: a note of 500 words wrapped into 200 pixels; a translucent overlay
// laid over a 2000 × 2000 picture; and a button's paint from its kept picture
// against its first paint, which makes the picture. The argument of the
// button benchmarks is the style: 0 shadow, 1 bevel, 2 bevel with text.

#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "GuiApplication.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuModule_Graphics.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QImage>
#include <QPainter>

namespace {

// Builds the same text on every run. The indexes start 0, 7, 14, 22 % 20 = 2, which gives "the of
// for page"; the added index / 3 shifts the pattern, so the order repeats after 30 words and not
// after 20.
QString Note(int words)
{
    static const char* const vocabulary[] = {"the",       "assignment", "page",      "story", "please",
                                             "check",     "headline",   "of",        "and",   "caption",
                                             "paragraph", "is",         "too",       "long",  "for",
                                             "its",       "frame",      "shortened", "by",    "typesetting"};
    QString text;
    for (int index = 0; index < words; ++index) {
        if (index > 0) text += QLatin1Char(' ');
        text += QLatin1String(vocabulary[(index * 7 + index / 3) % std::size(vocabulary)]);
    }
    return text;
}

void BM_DrawMultiLineString_500Words(benchmark::State& state)
{
    EnsureGuiApplication();
    const QString note = Note(500);
    // The width equals the wrap width passed below. The picture is not cleared between iterations,
    // so the text is drawn over itself in the same place.
    const PicturePtr picture = Picture::New(200, 1600);
    Graphics g(*picture);
    g.SetTextSize(12);
    for (auto _ : state)
        VizuModule_Graphics::DrawMultiLineString(&g, note, 0, 0, 200, 15, 0);
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_DrawMultiLineString_500Words)->Unit(benchmark::kMillisecond);

void BM_ApplyOverlay_2000(benchmark::State& state)
{
    EnsureGuiApplication();
    const PicturePtr picture = Picture::New(2000, 2000);
    for (auto _ : state)
        VizuModule_Graphics::ApplyOverlay(picture, 0x7FB9FF, 50, 0, 0, -1, -1);
    // Counts pixels, 4,000,000 for each iteration, so the rate reads as pixels per second.
    state.SetItemsProcessed(state.iterations() * 2000 * 2000);
}
BENCHMARK(BM_ApplyOverlay_2000)->Unit(benchmark::kMillisecond);

PicturePtr Icon()
{
    QImage image(20, 20, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be filled before the disc is drawn; the disc
    // leaves a margin of 2 pixels on each side.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1F, 0x5F, 0xBF));
    painter.drawEllipse(2, 2, 16, 16);
    return std::make_shared<Picture>(image);
}

// Style 0 leaves the bevel off, 1 turns it on, and 2 adds the text to the bevel.
std::unique_ptr<VizuButton> Button(int style, const PicturePtr& icon)
{
    auto button = std::make_unique<VizuButton>();
    button->resize(28, 28);
    button->cp_Icon(icon);
    button->cp_BevelButton(style > 0);
    if (style == 2) button->cp_Text(QStringLiteral("Rescan"));
    return button;
}

void BM_ButtonPaint_KeptPicture(benchmark::State& state)
{
    EnsureGuiApplication();
    const auto button = Button(static_cast<int>(state.range(0)), Icon());
    QImage target(28, 28, QImage::Format_ARGB32_Premultiplied);
    // This first paint makes the kept picture outside the timed loop, so the loop measures only
    // paints that can reuse it.
    button->render(&target);
    for (auto _ : state)
        button->render(&target);
}
BENCHMARK(BM_ButtonPaint_KeptPicture)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ButtonPaint_MakingPicture(benchmark::State& state)
{
    EnsureGuiApplication();
    const PicturePtr icon = Icon();
    QImage target(28, 28, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A new button has no kept picture yet, so each iteration has to make one. Creating,
        // setting up and destroying the button are timed too, while the icon is made once
        // beforehand and shared.
        const auto button = Button(static_cast<int>(state.range(0)), icon);
        button->render(&target);
    }
}
BENCHMARK(BM_ButtonPaint_MakingPicture)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
