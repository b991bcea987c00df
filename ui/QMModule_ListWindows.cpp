#include "ui/QMModule_ListWindows.h"

#include "app/application/QMMenuBar.h"
#include "library/ui/VizuWindow.h"

#include <QWidget>

namespace QMModule_ListWindows {

namespace {

constexpr int kMaximumSize = 32000;

} // namespace

QWidget* SetupFloatingFrame(VizuWindow* window, const QSize& design, const QSize& minimum, bool resizable)
{
    window->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint);
    // A palette has no room for the menu bar; its shortcuts work all the same.
    window->SetMenuBar(QMMenuBar::Instance(), false);
    auto* pane = new QWidget(window);
    window->setCentralWidget(pane);
    pane->resize(design);
    // The measures are the content's: a shown menu bar lies above them.
    const QWidget* menu = window->menuWidget();
    const int bar = menu && !menu->isHidden() ? menu->sizeHint().height() : 0;
    if (resizable) {
        window->setMinimumSize(minimum.width(), minimum.height() + bar);
        window->setMaximumSize(kMaximumSize, kMaximumSize);
    } else {
        window->setFixedSize(design.width(), design.height() + bar);
    }
    window->resize(design.width(), design.height() + bar);
    return pane;
}

} // namespace QMModule_ListWindows
