#pragma once

#include <QSize>

class QWidget;
class VizuWindow;

// What the assignment's floating list and property windows share: their
// frame (a tool window with the program's menu bar above its content).
namespace QMModule_ListWindows {

// Makes the window a floating frame with the menu bar and an empty content
// pane of the design's size, which it returns; sizes are the content's.
QWidget* SetupFloatingFrame(VizuWindow* window, const QSize& design, const QSize& minimum, bool resizable);

} // namespace QMModule_ListWindows
