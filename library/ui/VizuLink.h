#pragma once

#include <functional>
#include <QString>
#include <QWidget>

class Graphics;
class QUrl;

// The hyperlink label: one line of blue, underlined text, shortened with
// "..." to the control's width, that opens its address as soon as it is
// pressed. Only web and mail addresses (http, https, mailto) are opened;
// anything else is logged and left alone, since other schemes can start
// programs. The owner receives none of its mouse events.
class VizuLink : public QWidget
{
    Q_OBJECT

public:
    explicit VizuLink(QWidget* parent = nullptr);

    // Neither setter repaints; the new value shows at the next paint.
    QString Text() const { return p_Text; }
    void Text(const QString& text) { p_Text = text; }
    QString URL() const { return p_URL; }
    void URL(const QString& url) { p_URL = url; }

    // The text as the control draws it at its present width.
    QString DrawnText() const;

    // Hands an address to the system; tests put a recorder in its place, an
    // empty function restores the system's.
    using URLOpener = std::function<void(const QUrl&)>;
    static void SetURLOpener(URLOpener opener);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static void ApplyStyle(Graphics& g);
    QString DrawnText(const Graphics& g, int width) const;
    void OpenURL() const;

    QString p_Text;
    QString p_URL;
};
