/*
 * Paints the toolbar icons in code and keeps them in a map by name. Get() answers from that map,
 * or makes a transparent square image, has Draw() paint it and stores the result. Draw() compares
 * the name with one literal after another and builds the icon from the shape helpers and direct
 * painter calls. The helpers rely on the pen that Draw() has set and leave their own brush behind,
 * so the order of calls within a branch matters. Each image gets a new painter, so no state passes
 * from one icon to the next.
 */
#include "ui/QMActionPictures.h"

#include <map>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// Shape coordinates below are plain numbers for a 32 by 32 canvas. Changing this value alone
// resizes the image and the text boxes, but not the shapes.
constexpr int kSize = 32;
const QColor kInk(0x30, 0x40, 0x60);

// The two directions mirror each other about x = 16: the tip at 28 becomes 4, and the base at 18
// becomes 14. The shaft reaches one unit into the head (to 19, or from 13) so that no gap shows
// between them.
void Arrow(QPainter& p, bool right)
{
    QPolygonF head;
    if (right)
        head << QPointF(18, 6) << QPointF(28, 16) << QPointF(18, 26);
    else
        head << QPointF(14, 6) << QPointF(4, 16) << QPointF(14, 26);
    p.setBrush(kInk);
    p.drawPolygon(head);
    p.drawRect(right ? QRectF(4, 12, 15, 8) : QRectF(13, 12, 15, 8));
}

void Page(QPainter& p, const QRectF& r)
{
    p.setBrush(Qt::white);
    p.drawRect(r);
    // Text lines keep clear of the frame. For a page with top 4 and height 24, y runs 9, 13, 17,
    // 21, 25 and stops before 26, which gives five lines.
    for (qreal y = r.top() + 5; y < r.bottom() - 2; y += 4)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

void Magnifier(QPainter& p, bool plus, bool fit)
{
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(4, 4, 18, 18));
    // The thick round pen is for the handle alone; the thinner one is put back before the sign
    // inside the lens is drawn.
    p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    p.setPen(QPen(kInk, 2));
    // The frame replaces the sign, so plus has no effect when fit is set.
    if (fit) {
        p.drawRect(QRectF(9, 9, 8, 8));
        return;
    }
    p.drawLine(QPointF(8, 13), QPointF(18, 13));
    if (plus) p.drawLine(QPointF(13, 8), QPointF(13, 18));
}

void Note(QPainter& p, const QRectF& r)
{
    p.setBrush(QColor(0xFF, 0xE9, 0x16));
    p.drawRect(r);
    // With top 6 and height 20 the lines fall at 12, 17 and 22; a note 16 high from top 3 gets
    // only 9 and 14.
    for (qreal y = r.top() + 6; y < r.bottom() - 3; y += 5)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// A name that matches no branch paints nothing, which leaves the image transparent.
void Draw(QPainter& p, const QString& name)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 2));
    // This is a local copy: its size, slant or family reach the painter only through setFont(), so
    // the text branches call that last.
    QFont font(QStringLiteral("Sans Serif"));
    font.setBold(true);
    if (name == QLatin1String("img_action_nextstory")) {
        Arrow(p, true);
    } else if (name == QLatin1String("img_action_previousstory")) {
        Arrow(p, false);
    } else if (name == QLatin1String("img_action_originalstory_hide")) {
        Page(p, {9, 4, 14, 24});
    } else if (name == QLatin1String("img_action_originalstory_show")) {
        Page(p, {3, 4, 12, 24});
        Page(p, {17, 4, 12, 24});
    } else if (name == QLatin1String("img_action_showstyles")) {
        font.setPixelSize(22);
        font.setItalic(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("Aa"));
    } else if (name == QLatin1String("img_action_showtags")) {
        p.drawLine(4, 10, 28, 10);
        p.drawRect(QRectF(4, 16, 24, 10));
    } else if (name == QLatin1String("img_action_showinvisibles")) {
        font.setPixelSize(24);
        p.setFont(font);
        p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QString(QChar(0x00B6)));
    } else if (name == QLatin1String("img_action_wraptext")) {
        QPainterPath path(QPointF(4, 8));
        path.lineTo(24, 8);
        // arcTo() counts degrees counter-clockwise from three o'clock. The arc starts at the top
        // of its box, (23, 8), and the negative sweep takes it clockwise through (28, 13) to (23,
        // 18), level with the line that runs back.
        path.arcTo(QRectF(18, 8, 10, 10), 90, -180);
        path.lineTo(12, 18);
        p.drawPath(path);
        p.drawLine(12, 18, 16, 14);
        p.drawLine(12, 18, 16, 22);
        p.drawLine(4, 26, 20, 26);
    } else if (name == QLatin1String("img_action_copystyle")) {
        Page(p, {4, 4, 14, 18});
        // Drawn second, its white fill covers the corner of the first page, so it appears to lie
        // in front.
        Page(p, {14, 10, 14, 18});
    } else if (name == QLatin1String("img_action_pastestyle")) {
        p.setBrush(QColor(0xC8, 0xA0, 0x60));
        p.drawRect(QRectF(6, 6, 20, 22));
        Page(p, {10, 12, 12, 14});
    } else if (name == QLatin1String("img_action_lockstory")) {
        p.setBrush(Qt::NoBrush);
        // drawArc() takes sixteenths of a degree, unlike arcTo() above. The half turn ends at y =
        // 11, the middle of its box, where the two straight legs begin.
        p.drawArc(QRectF(10, 4, 12, 14), 0, 180 * 16);
        p.drawLine(10, 11, 10, 14);
        p.drawLine(22, 11, 22, 14);
        p.setBrush(kInk);
        p.drawRect(QRectF(7, 14, 18, 14));
    } else if (name == QLatin1String("img_action_previouspage")) {
        Page(p, {14, 4, 15, 24});
        // The arrow comes after the page, or the page's white fill would hide part of it.
        Arrow(p, false);
    } else if (name == QLatin1String("img_action_nextpage")) {
        Page(p, {3, 4, 15, 24});
        Arrow(p, true);
    } else if (name == QLatin1String("img_action_frettle")) {
        Page(p, {4, 4, 18, 24});
        p.setPen(QPen(QColor(0xB0, 0x50, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 24), QPointF(28, 8));
    } else if (name == QLatin1String("img_action_addnote")) {
        Note(p, {4, 6, 20, 20});
        p.setPen(QPen(kInk, 3));
        p.drawLine(QPointF(24, 2), QPointF(24, 12));
        p.drawLine(QPointF(19, 7), QPointF(29, 7));
    } else if (name == QLatin1String("img_action_shownotes")) {
        Note(p, {3, 3, 16, 16});
        Note(p, {13, 13, 16, 16});
    } else if (name == QLatin1String("img_action_showstoryoverlays")) {
        Page(p, {4, 3, 24, 26});
        // Page() leaves a white brush set; without this reset the dashed frame would be filled and
        // blot out the text lines under it.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x20, 0x70, 0xD0), 2, Qt::DashLine));
        p.drawRect(QRectF(7, 7, 18, 10));
    } else if (name == QLatin1String("img_action_zoomin")) {
        Magnifier(p, true, false);
    } else if (name == QLatin1String("img_action_zoomout")) {
        Magnifier(p, false, false);
    } else if (name == QLatin1String("img_action_zoompage")) {
        Magnifier(p, false, true);
    } else if (name == QLatin1String("img_action_save")) {
        p.setBrush(kInk);
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 5, 14, 8));
        p.drawRect(QRectF(8, 18, 16, 9));
    } else if (name == QLatin1String("img_action_sendback")) {
        p.setBrush(QColor(0xC8, 0xA0, 0x60));
        p.drawRect(QRectF(4, 12, 24, 16));
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF() << QPointF(16, 2) << QPointF(24, 10) << QPointF(8, 10));
    } else if (name == QLatin1String("img_action_cancel")) {
        p.setPen(QPen(QColor(0xB0, 0x20, 0x20), 4));
        p.drawLine(8, 8, 24, 24);
        p.drawLine(24, 8, 8, 24);
    } else if (name == QLatin1String("img_information")) {
        p.setBrush(QColor(0x3A, 0x6E, 0xC8));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(1, 1, 30, 30));
        // Text is drawn with the pen, which was switched off to leave the disc without an outline.
        p.setPen(Qt::white);
        font.setPixelSize(22);
        font.setFamily(QStringLiteral("Serif"));
        p.setFont(font);
        p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("i"));
    }
}

} // namespace

namespace QMActionPictures {

PicturePtr Get(const QString& name)
{
    // Callers asking for the same name share one picture, and the map's own pointer keeps it alive
    // after they let go.
    static std::map<QString, PicturePtr> made;
    const auto found = made.find(name);
    if (found != made.end()) return found->second;
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is painted on it.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is moved away below; a painter must
        // not outlive its access to the device.
        QPainter painter(&image);
        Draw(painter, name);
    }
    auto picture = std::make_shared<Picture>(std::move(image));
    // Blank pictures for unknown names are stored as well, so a repeated request does not paint
    // again.
    made.emplace(name, picture);
    return picture;
}

PicturePtr InformationIcon()
{
    return Get(QStringLiteral("img_information"));
}

} // namespace QMActionPictures
