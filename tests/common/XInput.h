#pragma once

// Keys and clicks through the X server, as a keyboard and a mouse send them
// (xdotool's XTEST requests): they reach whichever window the server and its
// window manager give the keyboard, or the one under the pointer, never a
// window the test names. And the window manager that runs on the display.

#include <cstdlib>
#include <QGuiApplication>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWindow>
#include <xcb/xcb.h>

namespace xinput {

inline bool Run(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Whether xdotool can be run at all.
inline bool Available()
{
    return Run({QStringLiteral("version")});
}

// Keys as xdotool names them: "Return", "Escape", "ctrl+s", "BackSpace".
inline bool Key(const QString& keys)
{
    return Run({QStringLiteral("key"), keys});
}

inline bool Type(const QString& text)
{
    return Run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

// A place on the screen in Qt's coordinates, in the server's pixels.
inline QStringList Pixels(const QPoint& global)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    return {QString::number(qRound(global.x() * ratio)), QString::number(qRound(global.y() * ratio))};
}

// Without xdotool's --sync, which waits for good when the pointer is there already.
inline bool PointerTo(const QPoint& global)
{
    return Run(QStringList{QStringLiteral("mousemove")} + Pixels(global));
}

inline bool ClickAt(const QPoint& global)
{
    return PointerTo(global) && Run({QStringLiteral("click"), QStringLiteral("1")});
}

namespace detail {

inline xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

inline QByteArray Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                           xcb_atom_t type)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, name, type, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    QByteArray value;
    if (reply && reply->type == type)
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

} // namespace detail

// The name the window manager of the display gives itself, as a desktop's
// tools read it (its check window's _NET_WM_NAME); empty when none runs.
inline QString WindowManagerName()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    QString name;
    if (!xcb_connection_has_error(connection)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const xcb_atom_t check = detail::Atom(connection, "_NET_SUPPORTING_WM_CHECK");
        const QByteArray held = detail::Property(connection, root, check, XCB_ATOM_WINDOW);
        if (held.size() == sizeof(xcb_window_t)) {
            const xcb_window_t window = *reinterpret_cast<const xcb_window_t*>(held.constData());
            const QByteArray named =
                detail::Property(connection, window, detail::Atom(connection, "_NET_WM_NAME"),
                                 detail::Atom(connection, "UTF8_STRING"));
            name = named.isEmpty() ? QStringLiteral("unnamed") : QString::fromUtf8(named);
        }
    }
    xcb_disconnect(connection);
    return name;
}

// Whether the X server sends the keyboard's keys to the window now.
inline bool HasInputFocus(WId window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool focused = false;
    if (!xcb_connection_has_error(connection)) {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        focused = reply && reply->focus == xcb_window_t(window);
        std::free(reply);
    }
    xcb_disconnect(connection);
    return focused;
}

// The windows among those given as the server stacks them, bottom first:
// as the window manager lists its clients, else as the root holds them.
inline QList<WId> StackingOrder(const QList<WId>& windows)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    QList<WId> order;
    if (!xcb_connection_has_error(connection)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const QByteArray listed = detail::Property(
            connection, root, detail::Atom(connection, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
        QList<xcb_window_t> stacked;
        if (!listed.isEmpty()) {
            const auto* ids = reinterpret_cast<const xcb_window_t*>(listed.constData());
            stacked = QList<xcb_window_t>(ids, ids + listed.size() / sizeof(xcb_window_t));
        } else if (xcb_query_tree_reply_t* tree =
                       xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr)) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            stacked = QList<xcb_window_t>(children, children + xcb_query_tree_children_length(tree));
            std::free(tree);
        }
        for (const xcb_window_t id : stacked)
            if (windows.contains(WId(id))) order.append(WId(id));
    }
    xcb_disconnect(connection);
    return order;
}

// Waits until the server has carried out every request the program sent it.
inline void SyncProgram()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return;
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// The window manager the run was started under (tools/with-window-manager.sh
// names it); empty for a bare display.
inline QString AskedWindowManager()
{
    return qEnvironmentVariable("QM_TEST_WINDOW_MANAGER");
}

} // namespace xinput
