/*
 * Builds the preferences window from a table and routes its signals. Layout has to run first, as
 * it makes the pane and the window's anchors; CreateControls then makes the kRows controls one by
 * one, each placed, stored, anchored and connected, before it sets the tab order and page keys. A
 * control's number is its place in kRows counted from 1, and the same number is used in
 * m_Controls, kHookups, ApplyStoredProperties and the accessors, so moving a row means renumbering
 * them all. A signal reaches a small slot named after its control, which passes it to a
 * HandleEvent method.
 */
#include "library/ui/VizuButton.h"
#include "library/ui/VizuEdgeAnchors.h"
#include "library/ui/VizuModule_DialogKeys.h"
#include "library/ui/VizuModule_Graphics.h"
#include "library/ui/VizuPushButton.h"
#include "ui/preferences/QMPreferencesWindow.h"
#include "ui/QMExportOptionsContainer.h"

#include <algorithm>
#include <functional>
#include <map>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <vector>

namespace {

// Decides which widget class Make builds for a row. PushButton and BevelButton both become a
// VizuPushButton; the two names only keep the design's distinction.
enum class e_Kind {
    PushButton,
    TabPanel,
    CheckBox,
    Label,
    Slider,
    BevelButton,
    PopupMenu,
    GroupBox,
    ListBox,
    IconButton,
    Pane,
    ProgressBar
};

// Short names for the locks column of kRows; they are bits and are joined with |.
constexpr int L = VizuEdgeAnchors::Left;
constexpr int T = VizuEdgeAnchors::Top;
constexpr int R = VizuEdgeAnchors::Right;
constexpr int B = VizuEdgeAnchors::Bottom;

// Section headings: bold and right-aligned.
constexpr int kBold = 1;
// The style values are bits too, so a section heading carries 1 | 2 = 3.
constexpr int kRightAligned = 2;
// CreateControl hides a control that carries this bit. Only number 46, the InDesign error line,
// has it, and UpdateInDesignExecutable shows that line when there is a message.
constexpr int kHidden = 4;

// One control's design data. Places are given in the pane's coordinates even for a control on a
// page or in a box; CreateControl turns them into the parent's.
struct ControlRow
{
    // Becomes the widget's object name.
    const char* name;
    e_Kind kind;
    // 0 for the window itself, otherwise the tab's index plus one, so the first tab is page 1.
    int page;
    // The group box (its number) the control sits in; 0 for none.
    int group;
    int left, top, width, height;
    // The caption; for a PopupMenu the entries, parted by newlines.
    const char* text;
    // 0 leaves the widget its default font.
    int textSize;
    // The edges handed to VizuEdgeAnchors together with the control.
    int locks;
    // The tab index the design gives; Tab follows the places instead (SetTabOrders).
    int tab;
    // Any of kBold, kRightAligned and kHidden, or 0.
    int style;
};

// The controls in the order they are made; places are in the window's content area.
// clang-format off
constexpr ControlRow kRows[QMPreferencesWindow::kControlCount] = {
    {"psbOk", e_Kind::PushButton, 0, 0, 490, 510, 100, 20, "OK", 11, R | B, 4, 0},
    {"tbpPreferences", e_Kind::TabPanel, 0, 0, 10, 0, 580, 500, "", 13, L | T | R | B, 5, 0},
    {"cbxAppearance_ShowOriginalText", e_Kind::CheckBox, 1, 0, 230, 221, 330, 20, "Show Original Text", 12, T | R, 2, 0},
    {"cbxAppearance_ShowInvisibles", e_Kind::CheckBox, 1, 0, 230, 271, 330, 20, "Show Invisibles", 12, T | R, 6, 0},
    {"cbxAppearance_ShowTags", e_Kind::CheckBox, 1, 0, 230, 246, 330, 20, "Show Style Run Tags", 12, T | R, 7, 0},
    {"labAppearance_Notes", e_Kind::Label, 1, 0, 20, 410, 200, 20, "Notes:", 13, L | T | R, 11, kBold | kRightAligned},
    {"sldAppearance_NoteOpacityPercent", e_Kind::Slider, 1, 0, 365, 462, 160, 25, "", 0, T | R, 12, 0},
    {"labAppearance_NoteOpacityPercent", e_Kind::Label, 1, 0, 530, 460, 30, 20, "100%", 10, T | R, 14, kRightAligned},
    {"cbxAppearance_ShowNotes", e_Kind::CheckBox, 1, 0, 230, 411, 330, 20, "Show Notes", 12, T | R, 15, 0},
    {"labAdvanced_Updates", e_Kind::Label, 4, 0, 20, 220, 200, 20, "Updates:", 13, L | T | R, 3, kBold | kRightAligned},
    {"bbnAdvanced_CheckUpdates", e_Kind::BevelButton, 4, 0, 235, 219, 250, 25, "Check for Updates...", 11, T | R, 4, 0},
    {"cbxAdvanced_UpdateAutomatically", e_Kind::CheckBox, 4, 0, 235, 249, 330, 20, "Check for updates automatically", 11, T | R, 5, 0},
    {"pomAppearance_MinFontSize", e_Kind::PopupMenu, 1, 0, 500, 346, 60, 25, "14", 11, T | R, 18, 0},
    {"cbxAppearance_MinFontSize", e_Kind::CheckBox, 1, 0, 250, 346, 240, 20, "Minimum Font Size", 11, T | R, 19, 0},
    {"cbxAppearance_ShowStyle", e_Kind::CheckBox, 1, 0, 230, 296, 330, 20, "Style Text", 12, T | R, 20, 0},
    {"cbxAppearance_WrapText", e_Kind::CheckBox, 1, 0, 230, 376, 330, 20, "Wrap Text", 12, T | R, 21, 0},
    {"grbAssignment_ExportOptions", e_Kind::GroupBox, 3, 0, 30, 50, 520, 170, "Export Options:", 13, L | T | R, 0, kBold},
    {"stdExportOptions", e_Kind::Pane, 3, 17, 50, 75, 450, 140, "", 0, L | T | R | B, 0, 0},
    {"grbAssignment_ImportOptions", e_Kind::GroupBox, 3, 0, 30, 235, 520, 70, "Import Options:", 13, L | T | R, 1, kBold},
    {"cbxAssignment_ImportRemoveExported", e_Kind::CheckBox, 3, 19, 45, 270, 385, 20, "Remove exported Assignment file", 11, L | T, 0, 0},
    {"cbxAppearance_DisplayLightColoredFontsDarker", e_Kind::CheckBox, 1, 0, 250, 321, 310, 20, "Darken Bright Fonts", 11, T | R, 25, 0},
    {"pomAdvanced_Languages", e_Kind::PopupMenu, 4, 0, 235, 57, 250, 20, "English\nGerman", 11, T | R, 19, 0},
    {"labAdvanced_Language", e_Kind::Label, 4, 0, 20, 55, 200, 20, "Language:", 13, L | T | R, 20, kBold | kRightAligned},
    {"bbnAdvanced_ResetDialogWarnings", e_Kind::BevelButton, 4, 0, 235, 94, 250, 25, "Reset all Dialogs...", 11, T | R, 21, 0},
    {"labAdvanced_Dialogs", e_Kind::Label, 4, 0, 20, 95, 200, 20, "Warnings:", 13, L | T | R, 22, kBold | kRightAligned},
    {"labAdvanced_Logging", e_Kind::Label, 4, 0, 20, 140, 200, 20, "Logging:", 13, L | T | R, 23, kBold | kRightAligned},
    {"bbnAdvanced_EnableLogging", e_Kind::BevelButton, 4, 0, 235, 139, 250, 25, "Enable Logging", 11, T | R, 24, 0},
    {"bbnAdvanced_SendLog", e_Kind::BevelButton, 4, 0, 235, 174, 250, 25, "Send Log to Kelderan", 11, T | R, 25, 0},
    {"cbxAppearance_NoteShadows", e_Kind::CheckBox, 1, 0, 250, 436, 310, 20, "Drop Shadow", 11, T | R, 30, 0},
    {"cbxAppearance_NoteOpacity", e_Kind::CheckBox, 1, 0, 250, 460, 110, 20, "Opacity:", 11, T | R, 31, 0},
    {"cbxAdvanced_IncludeBetaUpdates", e_Kind::CheckBox, 4, 0, 235, 275, 330, 20, "Include Beta Updates", 11, T | R, 30, 0},
    {"labAppearance_Frettling", e_Kind::Label, 1, 0, 20, 220, 200, 20, "Frettling:", 13, L | T | R, 8, kBold | kRightAligned},
    {"cbxAppearance_ShowStoryOverlays", e_Kind::CheckBox, 1, 0, 230, 156, 330, 20, "Outline Stories on Preview", 12, T | R, 34, 0},
    {"cbxAppearance_IgnoreLockedStories", e_Kind::CheckBox, 1, 0, 230, 131, 330, 20, "Ignore Locked Stories", 12, T | R, 33, 0},
    {"cbxAppearance_IgnoreEmptyStories", e_Kind::CheckBox, 1, 0, 230, 106, 330, 20, "Ignore Empty Stories", 12, T | R, 32, 0},
    {"cbxAppearance_ShowPasteboardStories", e_Kind::CheckBox, 1, 0, 230, 81, 330, 20, "Include Pasteboard Stories", 12, T | R, 28, 0},
    {"labAppearance_SortStories", e_Kind::Label, 1, 0, 230, 185, 70, 20, "Sort Stories:", 11, T | R, 27, 0},
    {"cbxAppearance_ShowMasterStories", e_Kind::CheckBox, 1, 0, 230, 56, 330, 20, "Include Master Spread Stories", 12, T | R, 26, 0},
    {"pomAppearance_SortStories", e_Kind::PopupMenu, 1, 0, 305, 186, 255, 20, "Left to Right then Top to Bottom\nTop to Bottom then Left to Right\nAlphabetical\nNone", 11, T | R, 17, 0},
    {"labAppearance_Stories", e_Kind::Label, 1, 0, 20, 55, 200, 20, "Stories:", 13, L | T | R, 16, kBold | kRightAligned},
    {"labInDesign_Installations", e_Kind::Label, 2, 0, 25, 50, 550, 20, "InDesign Installations:", 13, L | T | R, 0, kBold},
    {"lsbInDesign_InDesignExecutables", e_Kind::ListBox, 2, 0, 25, 80, 550, 350, "", 11, L | T | R, 1, 0},
    {"bbnInDesign_AddInDesignExecutable", e_Kind::IconButton, 2, 0, 25, 440, 25, 25, "", 0, L | T, 2, 0},
    {"bbnInDesign_RemoveInDesignExecutable", e_Kind::IconButton, 2, 0, 55, 440, 25, 25, "", 0, L | T, 3, 0},
    {"bbnInDesign_RescanInDesignExecutables", e_Kind::BevelButton, 2, 0, 435, 440, 140, 25, "Rescan", 11, T | R, 4, 0},
    {"labInDesign_Error", e_Kind::Label, 2, 0, 25, 470, 550, 20, "Menu install failed, try close InDesign and try running Quillmate as administrator.", 11, L | T | R, 5, kHidden},
    {"labStatus", e_Kind::Label, 0, 0, 140, 513, 318, 15, "Test", 9, L | R | B, 10, 0},
    {"bbnCancel", e_Kind::IconButton, 0, 0, 10, 510, 20, 20, "", 0, L | B, 11, 0},
    {"prbBusy", e_Kind::ProgressBar, 0, 0, 35, 515, 100, 10, "", 0, L | B, 4, 0},
};
// clang-format on

const ControlRow& Row(int32_t number)
{
    // Numbers start at 1, so number 1 is kRows[0], psbOk. The range is not tested here: PageOf
    // tests it beforehand, and the loops run from 1 to kControlCount.
    return kRows[number - 1];
}

// The status label tells the window of a press.
class StatusLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // A result of true keeps the press from QLabel; false, or no function at all, lets it through.
    // Make uses this class for all Label rows, but only number 47 is given a function.
    std::function<bool()> onPress;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (onPress && onPress()) return;
        QLabel::mousePressEvent(event);
    }
};

// Where the tab panel puts its pages, before it has laid them out.
class TabPanel : public QTabWidget
{
public:
    using QTabWidget::QTabWidget;
    // Asks the style for the page area in the panel's own coordinates. The answer depends on the
    // panel's size and its tabs, so it is of use only after setGeometry and addTab. The subclass
    // is needed because initStyleOption is protected in QTabWidget.
    QRect ContentsRect() const
    {
        QStyleOptionTabWidgetFrame option;
        initStyleOption(&option);
        return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
    }
};

// What the table's columns do not hold.
void ApplyStoredProperties(int32_t number, QWidget* control)
{
    // The cases are control numbers: 1 is psbOk, 41 labInDesign_Installations and 46
    // labInDesign_Error.
    switch (number) {
    case 1:
        static_cast<QPushButton*>(control)->setDefault(true);
        break;
    case 41:
        control->setAutoFillBackground(true);
        break;
    case 46: {
        QPalette palette = control->palette();
        // A QLabel draws its text in the WindowText role, so this makes the error line red without
        // touching its background.
        palette.setColor(QPalette::WindowText, QColor(0xFF, 0x1A, 0x00));
        control->setPalette(palette);
        break;
    }
    default:
        break;
    }
}

// Builds the widget for a row and sets what follows from its kind alone; place, font and the
// extras of single numbers come later in CreateControl. Parent becomes the owner. A new kind needs
// a case here, because CreateControl uses the result without testing it for null.
QWidget* Make(const ControlRow& row, QWidget* parent)
{
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case e_Kind::PushButton:
    case e_Kind::BevelButton: {
        auto* button = new VizuPushButton(text, parent);
        button->setAutoDefault(false);
        return button;
    }
    case e_Kind::TabPanel:
        return new TabPanel(parent);
    case e_Kind::CheckBox:
        return new QCheckBox(text, parent);
    case e_Kind::Label: {
        // A StatusLabel without onPress behaves as a plain QLabel, so it can serve for all labels.
        auto* label = new StatusLabel(text, parent);
        // Labels also show texts set at run time, such as error messages; this way markup
        // characters in them appear as they are.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(((row.style & kRightAligned) ? Qt::AlignRight : Qt::AlignLeft) |
                            Qt::AlignVCenter);
        label->setWordWrap(false);
        return label;
    }
    case e_Kind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setRange(0, 100);
        slider->setValue(0);
        slider->setSingleStep(1);
        slider->setPageStep(20);
        // With tracking on, valueChanged is raised during the drag and not just at its end, so
        // HandleEvent_ShowNotes runs many times in one movement.
        slider->setTracking(true);
        slider->setTickPosition(QSlider::NoTicks);
        return slider;
    }
    case e_Kind::PopupMenu: {
        auto* menu = new QComboBox(parent);
        // "English\nGerman" gives two entries and "14" a single one. This happens before
        // ConnectControl, so filling the menu runs no handler.
        menu->addItems(text.split(QLatin1Char('\n')));
        menu->setCurrentIndex(0);
        return menu;
    }
    case e_Kind::GroupBox:
        return new QGroupBox(text, parent);
    case e_Kind::ListBox: {
        auto* list = new QTreeWidget(parent);
        // Other code relies on this column order: 0 holds the name and the ID tag, 1 and 2 the
        // check cells that ConnectControl listens to, 3 the path.
        list->setColumnCount(4);
        list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Preferred"),
                               QStringLiteral("Quillmate Menus"), QStringLiteral("Path")});
        list->setRootIsDecorated(false);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setDragEnabled(false);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->header()->setSectionResizeMode(QHeaderView::Interactive);
        // The path column keeps a width of its own instead of filling the rest, so columns wider
        // than the list bring up the horizontal scroll bar.
        list->header()->setStretchLastSection(false);
        list->setToolTip(
            QStringLiteral("Installing the Quillmate menus will mean you can save and load Quillmate "
                           "Assignments from within your preferred version of InDesign."));
        return list;
    }
    case e_Kind::IconButton: {
        // Reached by Tab like the window's other buttons; a click leaves the focus where it was.
        auto* button = new VizuButton(parent);
        button->setFocusPolicy(Qt::TabFocus);
        return button;
    }
    case e_Kind::Pane:
        return new QMExportOptionsContainer(parent);
    case e_Kind::ProgressBar: {
        auto* bar = new QProgressBar(parent);
        // An empty range from 0 to 0 makes Qt show a moving busy bar in place of progress.
        bar->setRange(0, 0);
        bar->setValue(0);
        bar->setTextVisible(false);
        return bar;
    }
    }
    return nullptr;
}

using Handler = void (QMPreferencesWindow::*)();

// How one control's signal reaches its handler.
struct Hookup
{
    // The control's number in kRows.
    int32_t number;
    // A plain function pointer, so that the table can be constexpr. The templates below and
    // lambdas without captures convert to it.
    void (*connect)(QMPreferencesWindow& window, QWidget* control);
};

// The slot is a template argument, which makes each instance a plain function that fits Hookup. A
// control that is no QAbstractButton stays unconnected. The slot takes no argument; Qt drops the
// checked state that clicked carries.
template <Handler method> void Clicked(QMPreferencesWindow& window, QWidget* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        QObject::connect(button, &QAbstractButton::clicked, &window, method);
}

// For IconButton rows, whose VizuButton reports through its own Action signal. The cast is
// unchecked, so the number must belong to such a row.
template <Handler method> void Acted(QMPreferencesWindow& window, QWidget* control)
{
    QObject::connect(static_cast<VizuButton*>(control), &VizuButton::Action, &window, method);
}

// Raised also when code changes the index, so setting a popup from code runs its handler unless
// signals are blocked.
template <Handler method> void Changed(QMPreferencesWindow& window, QWidget* control)
{
    QObject::connect(static_cast<QComboBox*>(control), &QComboBox::currentIndexChanged, &window, method);
}

// A check box raises Action whenever its value changes, by the user or by code.
template <Handler method> void Toggled(QMPreferencesWindow& window, QWidget* control)
{
    QObject::connect(static_cast<QCheckBox*>(control), &QCheckBox::toggled, &window, method);
}

// The new value is dropped on the way to the slot, so the handler has to read it from the slider.
// A value set by code raises this too.
template <Handler method> void SlidTo(QMPreferencesWindow& window, QWidget* control)
{
    QObject::connect(static_cast<QSlider*>(control), &QSlider::valueChanged, &window, method);
}

} // namespace

// ---- The window ----

void QMPreferencesWindow::Layout()
{
    // This method comes before CreateControls, which needs m_Pane as the parent of the window's
    // own controls and m_Anchors[Window] to anchor them.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QString());
    m_Pane = new QWidget(this);
    m_Pane->setObjectName(QStringLiteral("contents"));
    // Equal minimum and maximum widths fix the width at 600, while the height may run from 530 to
    // 620.
    m_Pane->setMinimumSize(600, 530);
    m_Pane->setMaximumSize(600, 620);
    // The places in kRows count on this width: the tab panel ends at 10 + 580 = 590 and leaves a
    // margin of 10. The size is therefore set before the anchors are made.
    m_Pane->resize(600, 540);
    setCentralWidget(m_Pane);
    m_Anchors[Window] = new VizuEdgeAnchors(m_Pane);
}

void QMPreferencesWindow::CreateControls()
{
    // All controls have to exist before the next steps: SetTabOrders walks through every number
    // and reads the pages, and SetPageKeys works on the tab panel.
    _CreateControls0();
    _CreateControls1();
    SetTabOrders();
    SetPageKeys();
    for (VizuEdgeAnchors* anchors : m_Anchors)
        if (anchors) anchors->Sync();
}

// The numbers must rise. The tab panel is number 2 and makes the pages on which later controls
// sit, and group boxes 17 and 19 have to exist before their members 18 and 20.
void QMPreferencesWindow::_CreateControls0()
{
    for (int32_t number = 1; number <= 30; ++number)
        CreateControl(number);
}

void QMPreferencesWindow::_CreateControls1()
{
    // Takes up where _CreateControls0 stops at 30; a gap would leave a control unmade and an
    // overlap would make one twice.
    for (int32_t number = 31; number <= kControlCount; ++number)
        CreateControl(number);
}

// The top left corner of the page area in the pane's coordinates: the panel's place plus the
// offset of the pages inside it. With the panel at 10, 0 and an offset of 2, 25 the result is 12,
// 25; the real offset depends on the style.
QPoint QMPreferencesWindow::PageOrigin() const
{
    const auto* panel = static_cast<const TabPanel*>(tbpPreferences());
    return panel->geometry().topLeft() + panel->ContentsRect().topLeft();
}

// Gives null for Window, which has no tab, and while the panel is not made. Pages count from 1 and
// tabs from 0, so page 1, Appearance, is tab 0.
QWidget* QMPreferencesWindow::PageWidget(e_Page page) const
{
    if (page == Window || !tbpPreferences()) return nullptr;
    return tbpPreferences()->widget(page - 1);
}

// Takes one row from the table to a working control. Connecting comes last, so signals raised
// while the control is being set up reach no handler.
void QMPreferencesWindow::CreateControl(int32_t number)
{
    const ControlRow& row = Row(number);
    QWidget* parent = m_Pane;
    QPoint origin(0, 0);
    // The group is tested before the page, because a control in a box has both and its place must
    // be relative to the box. stdExportOptions at 50, 75 in box 17 at 30, 50 ends up at 20, 25
    // inside it.
    if (row.group) {
        parent = Control(row.group);
        origin = QPoint(Row(row.group).left, Row(row.group).top);
    } else if (row.page) {
        parent = PageWidget(static_cast<e_Page>(row.page));
        origin = PageOrigin();
    }
    QWidget* control = Make(row, parent);
    control->setObjectName(QString::fromLatin1(row.name));
    // Origin is 0, 0 for the window's own controls, whose places are used as they stand.
    control->setGeometry(row.left - origin.x(), row.top - origin.y(), row.width, row.height);
    if (row.textSize > 0) control->setFont(VizuModule_Graphics::LabelFont(row.textSize, row.style & kBold));
    if (row.style & kHidden) control->setVisible(false);
    // Comes after font and visibility, so what is set here for a single number has the last word.
    ApplyStoredProperties(number, control);
    // Stored before the tab panel's part below, where PageWidget looks the panel up through its
    // accessor.
    m_Controls[number - 1] = control;

    if (row.kind == e_Kind::TabPanel) {
        auto* panel = static_cast<QTabWidget*>(control);
        // This order gives the page numbers used in kRows: Appearance is 1, InDesign 2, Assignment
        // 3 and Advanced 4.
        for (const char* caption : {"Appearance", "InDesign", "Assignment", "Advanced"})
            panel->addTab(new QWidget, QString::fromLatin1(caption));
        panel->setCurrentIndex(0);
        // The pages get their laid-out size now, so their anchors start from it.
        const QRect contents = static_cast<TabPanel*>(panel)->ContentsRect();
        for (int index = 0; index < panel->count(); ++index)
            panel->widget(index)->resize(contents.size());
        for (int page = Appearance; page <= Advanced; ++page)
            m_Anchors[page] = new VizuEdgeAnchors(PageWidget(static_cast<e_Page>(page)));
    }
    // A control in a group box keeps to the box, one on a page to its page.
    if (row.group) {
        // Each group box has just one member here, so one set of anchors per member is also one
        // per box. A second member would bring a second set for the same box.
        auto* anchors = new VizuEdgeAnchors(parent);
        anchors->Anchor(control, row.locks);
    } else {
        // For page 0 these are the window's anchors made in Layout, otherwise those of the page,
        // made together with the tab panel.
        m_Anchors[row.page]->Anchor(control, row.locks);
    }
    ConnectControl(number);
}

void QMPreferencesWindow::SetTabOrders()
{
    // Without focus, labStatus and prbBusy also fail the focus test below and stay out of the
    // bottom row.
    for (int32_t number = 1; number <= kControlCount; ++number) {
        const e_Kind kind = Row(number).kind;
        if (kind == e_Kind::Label || kind == e_Kind::GroupBox || kind == e_Kind::ProgressBar)
            Control(number)->setFocusPolicy(Qt::NoFocus);
    }
    // The tab bar (the bar itself: the panel, whose focus proxy it is, would
    // stand for the panel's last control), each page in its turn (Tab passes
    // over the hidden ones), then the window's row along the bottom, the busy
    // row's Cancel among it while it hides.
    std::vector<QWidget*> chain{tbpPreferences()->tabBar()};
    for (int page = Appearance; page <= Advanced; ++page) {
        // The pages' order follows where the controls stand, not their numbers, so moving a
        // control in kRows moves it in the Tab order too.
        const std::vector<QWidget*> controls =
            VizuModule_DialogKeys::ControlsInReadingOrder(PageWidget(static_cast<e_Page>(page)));
        chain.insert(chain.end(), controls.begin(), controls.end());
    }
    std::vector<int32_t> bottom;
    for (int32_t number = 1; number <= kControlCount; ++number)
        if (Row(number).page == Window && Row(number).kind != e_Kind::TabPanel &&
            (Control(number)->focusPolicy() & Qt::TabFocus))
            bottom.push_back(number);
    // From left to right: bbnCancel at 10 comes before psbOk at 490, although its number is
    // higher. Controls with the same left edge keep the order of their numbers.
    std::stable_sort(bottom.begin(), bottom.end(),
                     [](int32_t a, int32_t b) { return Row(a).left < Row(b).left; });
    for (const int32_t number : bottom)
        chain.push_back(Control(number));
    // Each call links one pair, and the second of a pair is the first of the next, so the calls
    // have to run from the front of the chain.
    for (size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void QMPreferencesWindow::SetPageKeys()
{
    // Ctrl+Tab and Ctrl+Shift+Tab turn to the next page and the one before,
    // round at either end, as the tab panel turns them from inside it, and
    // from wherever the keyboard is (a menu or OK, which keep keys of their own).
    const auto turn = [this](int step) {
        // Looked up at each key press, so the lambda holds no panel pointer of its own.
        QTabWidget* panel = tbpPreferences();
        const int count = panel->count();
        // Tries each other page once and skips disabled or hidden ones. If none can be shown, the
        // current page stays.
        for (int tried = 1; tried < count; ++tried) {
            // The remainder of a negative number is negative in C++, so count is added before the
            // second remainder. From page 0 with step -1 and four pages: -1 % 4 = -1, -1 + 4 = 3,
            // which is the last page.
            const int page = ((panel->currentIndex() + step * tried) % count + count) % count;
            if (!panel->isTabEnabled(page) || !panel->isTabVisible(page)) continue;
            panel->setCurrentIndex(page);
            return;
        }
    };
    // Qt commonly reports Tab with Shift held as Key_Backtab, so the way back is listed in both
    // forms.
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
    };
    // turn and step are captured by value, because both are gone when this method returns while
    // the shortcuts live on with the window.
    for (const auto& [sequence, step] : keys)
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, [turn, step] { turn(step); });
}

QWidget* QMPreferencesWindow::Control(int32_t number) const
{
    // A number outside 1 to kControlCount gives null instead of reading past the array.
    return number >= 1 && number <= kControlCount ? m_Controls[number - 1] : nullptr;
}

QMPreferencesWindow::e_Page QMPreferencesWindow::PageOf(int32_t number)
{
    // A control in a group box answers with its page as well: number 18 sits in box 17 and gives
    // page 3. Numbers out of range count as the window's.
    return number >= 1 && number <= kControlCount ? static_cast<e_Page>(Row(number).page) : Window;
}

// Looks the number up in a table and runs its hookup, if there is one. The numbers have to match
// kRows: the casts in the hookups are mostly unchecked, so a wrong number would treat one widget
// as another class.
void QMPreferencesWindow::ConnectControl(int32_t number)
{
    using W = QMPreferencesWindow;
    // Each row: a control's number and how its signal reaches its handler; a number without a row
    // raises nothing.
    static constexpr Hookup kHookups[] = {
        {1, Clicked<&W::psbOk_Action>},
        {3, Toggled<&W::cbxAppearance_ShowOriginalText_Action>},
        {4, Toggled<&W::cbxAppearance_ShowInvisibles_Action>},
        {5, Toggled<&W::cbxAppearance_ShowTags_Action>},
        {7, SlidTo<&W::sldAppearance_NoteOpacityPercent_ValueChanged>},
        {9, Toggled<&W::cbxAppearance_ShowNotes_Action>},
        {11, Clicked<&W::bbnAdvanced_CheckUpdates_Action>},
        {12, Toggled<&W::cbxAdvanced_UpdateAutomatically_Action>},
        {13, Changed<&W::pomAppearance_MinFontSize_Change>},
        {14, Toggled<&W::cbxAppearance_MinFontSize_Action>},
        {15, Toggled<&W::cbxAppearance_ShowStyle_Action>},
        {16, Toggled<&W::cbxAppearance_WrapText_Action>},
        {20, Toggled<&W::cbxAssignment_ImportRemoveExported_Action>},
        {21, Toggled<&W::cbxAppearance_DisplayLightColoredFontsDarker_Action>},
        {22, Changed<&W::pomAdvanced_Languages_Change>},
        {24, Clicked<&W::bbnAdvanced_ResetDialogWarnings_Action>},
        {27, Clicked<&W::bbnAdvanced_EnableLogging_Action>},
        {28, Clicked<&W::bbnAdvanced_SendLog_Action>},
        {29, Toggled<&W::cbxAppearance_NoteShadows_Action>},
        {30, Toggled<&W::cbxAppearance_NoteOpacity_Action>},
        {31, Toggled<&W::cbxAdvanced_IncludeBetaUpdates_Action>},
        {33, Toggled<&W::cbxAppearance_ShowStoryOverlays_Action>},
        {34, Toggled<&W::cbxAppearance_IgnoreLockedStories_Action>},
        {35, Toggled<&W::cbxAppearance_IgnoreEmptyStories_Action>},
        {36, Toggled<&W::cbxAppearance_ShowPasteboardStories_Action>},
        {38, Toggled<&W::cbxAppearance_ShowMasterStories_Action>},
        {39, Changed<&W::pomAppearance_SortStories_Change>},
        {42,
         [](W& window, QWidget* control) {
             // The list needs two connections, one for the selection and one for the check cells,
             // so it has a lambda instead of one of the templates.
             auto* list = static_cast<QTreeWidget*>(control);
             QObject::connect(list, &QTreeWidget::itemSelectionChanged, &window,
                              &W::lsbInDesign_InDesignExecutables_Change);
             // Only a check cell the user changes is a cell action. It runs once the item's
             // own change has returned: the action rebuilds the rows, which deleted the item
             // while Qt was still inside its setData.
             QObject::connect(list, &QTreeWidget::itemChanged, &window,
                              [&window, list](QTreeWidgetItem* item, int column) {
                                  // The name and path columns have no check box, so a change there
                                  // is no action.
                                  if (column != 1 && column != 2) return;
                                  // Row and state are noted now, and the item's pointer is not
                                  // kept, as the item may be deleted before the timer fires.
                                  const int row = list->indexOfTopLevelItem(item);
                                  const Qt::CheckState state = item->checkState(column);
                                  // With the window as context, Qt drops the call if the window is
                                  // destroyed first.
                                  QTimer::singleShot(0, &window, [&window, list, row, column, state] {
                                      // Rows rebuilt meanwhile show the model's state; the click was
                                      // answered.
                                      const QTreeWidgetItem* now = list->topLevelItem(row);
                                      if (!now || now->checkState(column) != state) return;
                                      window.lsbInDesign_InDesignExecutables_CellAction(row, column);
                                  });
                              });
         }},
        {43, Acted<&W::bbnInDesign_AddInDesignExecutable_Action>},
        {44, Acted<&W::bbnInDesign_RemoveInDesignExecutable_Action>},
        {45, Clicked<&W::bbnInDesign_RescanInDesignExecutables_Action>},
        {47,
         [](W& window, QWidget* control) {
             // QLabel has no signal for a press, so this hookup fills in onPress instead of
             // connecting anything.
             static_cast<StatusLabel*>(control)->onPress = [&window] { return window.labStatus_MouseDown(); };
         }},
        {48, Acted<&W::bbnCancel_Action>},
    };
    const auto* row = std::find_if(std::begin(kHookups), std::end(kHookups),
                                   [number](const Hookup& hookup) { return hookup.number == number; });
    if (row != std::end(kHookups)) row->connect(*this, Control(number));
}

// ---- Control events ----

void QMPreferencesWindow::psbOk_Action()
{
    // This slot and those after it only pass a control's event on. They give kHookups one method
    // per control to name, while several controls can share a handler.
    HandleEvent_OK();
}
void QMPreferencesWindow::cbxAppearance_ShowOriginalText_Action()
{
    HandleEvent_ShowOriginalText();
}
void QMPreferencesWindow::cbxAppearance_ShowInvisibles_Action()
{
    HandleEvent_ShowInvisibles();
}
void QMPreferencesWindow::cbxAppearance_ShowTags_Action()
{
    HandleEvent_ShowStyleTags();
}
void QMPreferencesWindow::sldAppearance_NoteOpacityPercent_ValueChanged()
{
    // The slider and the boxes for notes, shadow and opacity all end here. The handler is not told
    // which one changed.
    HandleEvent_ShowNotes();
}
void QMPreferencesWindow::cbxAppearance_ShowNotes_Action()
{
    HandleEvent_ShowNotes();
}
void QMPreferencesWindow::bbnAdvanced_CheckUpdates_Action()
{
    HandleEvent_CheckForUpdates();
}
void QMPreferencesWindow::cbxAdvanced_UpdateAutomatically_Action()
{
    HandleEvent_UpdateAuto();
}
void QMPreferencesWindow::pomAppearance_MinFontSize_Change()
{
    // Shared by the font size menu, its check box, Style Text and Darken Bright Fonts, again
    // without saying which one raised it.
    HandleEvent_ShowStyle();
}
void QMPreferencesWindow::cbxAppearance_MinFontSize_Action()
{
    HandleEvent_ShowStyle();
}
void QMPreferencesWindow::cbxAppearance_ShowStyle_Action()
{
    HandleEvent_ShowStyle();
}
void QMPreferencesWindow::cbxAppearance_WrapText_Action()
{
    HandleEvent_WrapText();
}
void QMPreferencesWindow::cbxAssignment_ImportRemoveExported_Action()
{
    HandleEvent_NeverShowWarning_RemoveExported();
}
void QMPreferencesWindow::cbxAppearance_DisplayLightColoredFontsDarker_Action()
{
    HandleEvent_ShowStyle();
}
void QMPreferencesWindow::pomAdvanced_Languages_Change()
{
    HandleEvent_ChangeLanguage();
}
void QMPreferencesWindow::bbnAdvanced_ResetDialogWarnings_Action()
{
    HandleEvent_ResetDialogWarnings();
}
void QMPreferencesWindow::bbnAdvanced_EnableLogging_Action()
{
    HandleEvent_EnableLogging();
}
void QMPreferencesWindow::bbnAdvanced_SendLog_Action()
{
    HandleEvent_SendLog();
}
void QMPreferencesWindow::cbxAppearance_NoteShadows_Action()
{
    HandleEvent_ShowNotes();
}
void QMPreferencesWindow::cbxAppearance_NoteOpacity_Action()
{
    HandleEvent_ShowNotes();
}
void QMPreferencesWindow::cbxAdvanced_IncludeBetaUpdates_Action()
{
    HandleEvent_IncludeBetaUpdates();
}
void QMPreferencesWindow::cbxAppearance_ShowStoryOverlays_Action()
{
    HandleEvent_ShowStoryOverlays();
}
void QMPreferencesWindow::cbxAppearance_IgnoreLockedStories_Action()
{
    // Box and handler are worded in opposite senses, here and in the next slot: the box reads
    // Ignore, the handler Show. Mind which way the tick counts.
    HandleEvent_ShowLockedStories();
}
void QMPreferencesWindow::cbxAppearance_IgnoreEmptyStories_Action()
{
    HandleEvent_ShowEmptyStories();
}
void QMPreferencesWindow::cbxAppearance_ShowPasteboardStories_Action()
{
    HandleEvent_ShowPasteboardStories();
}
void QMPreferencesWindow::cbxAppearance_ShowMasterStories_Action()
{
    HandleEvent_ShowMasterStories();
}
void QMPreferencesWindow::pomAppearance_SortStories_Change()
{
    HandleEvent_ChangeSortStories();
}
void QMPreferencesWindow::lsbInDesign_InDesignExecutables_Change()
{
    HandleEvent_InDesignExecutablesChange();
}
// Called from the timer in ConnectControl, not directly from itemChanged, so rebuilding the rows
// from here does not delete an item that Qt is still changing.
void QMPreferencesWindow::lsbInDesign_InDesignExecutables_CellAction(int32_t row, int32_t column)
{
    HandleEvent_InDesignExecutablesCellAction(row, column);
}
void QMPreferencesWindow::bbnInDesign_AddInDesignExecutable_Action()
{
    HandleEvent_AddInDesignExecutable();
}
void QMPreferencesWindow::bbnInDesign_RemoveInDesignExecutable_Action()
{
    HandleEvent_RemoveInDesignExecutable();
}
void QMPreferencesWindow::bbnInDesign_RescanInDesignExecutables_Action()
{
    HandleEvent_RescanInDesignExecutables();
}
bool QMPreferencesWindow::labStatus_MouseDown()
{
    // Asks for a repaint of the window at the next turn of the event loop.
    update();
    // False lets the label handle the press as usual; true would end it here.
    return false;
}
void QMPreferencesWindow::bbnCancel_Action()
{
    HandleEvent_CancelTask();
}

// ---- Accessors ----

QPushButton* QMPreferencesWindow::psbOk() const
{
    // The accessors take a control's number in kRows, so these numbers move with the table. The
    // type asked for has to fit what Make builds for the row's kind; here that is a
    // VizuPushButton.
    return As<QPushButton>(1);
}
QTabWidget* QMPreferencesWindow::tbpPreferences() const
{
    // The object is a TabPanel, which PageOrigin relies on when it casts the result to reach
    // ContentsRect.
    return As<QTabWidget>(2);
}
QCheckBox* QMPreferencesWindow::cbxAppearance_ShowOriginalText() const
{
    return As<QCheckBox>(3);
}
QCheckBox* QMPreferencesWindow::cbxAppearance_ShowInvisibles() const
{
    return As<QCheckBox>(4);
}
QCheckBox* QMPreferencesWindow::cbxAppearance_ShowTags() const
{
    return As<QCheckBox>(5);
}
QLabel* QMPreferencesWindow::labAppearance_Notes() const
{
    return As<QLabel>(6);
}
QSlider* QMPreferencesWindow::sldAppearance_NoteOpacityPercent() const
{
    return As<QSlider>(7);
}
QLabel* QMPreferencesWindow::labAppearance_NoteOpacityPercent() const
{
    return As<QLabel>(8);
}
QCheckBox* QMPreferencesWindow::cbxAppearance_ShowNotes() const
{
    return As<QCheckBox>(9);
}
QLabel* QMPreferencesWindow::labAdvanced_Updates() const
{
    return As<QLabel>(10);
}
QPushButton* QMPreferencesWindow::bbnAdvanced_CheckUpdates() const
{
    return As<QPushButton>(11);
}
QCheckBox* QMPreferencesWindow::cbxAdvanced_UpdateAutomatically() const
{
    return As<QCheckBox>(12);
}
QComboBox* QMPreferencesWindow::pomAppearance_MinFontSize() const
{
    return As<QComboBox>(13);
}
QCheckBox* QMPreferencesWindow::cbxAppearance_MinFontSize() const
{
    return As<QCheckBox>(14);
}
QCheckBox* QMPreferencesWindow::cbxAppearance_ShowStyle() const
{
    return As<QCheckBox>(15);
}
QCheckBox* QMPreferencesWindow::cbxAppearance_WrapText() const
{
    return As<QCheckBox>(16);
}
QGroupBox* QMPreferencesWindow::grbAssignment_ExportOptions() const
{
    // Parent of stdExportOptions, whose position and anchors are relative to this box.
    return As<QGroupBox>(17);
}
QMExportOptionsContainer* QMPreferencesWindow::stdExportOptions() const
{
    // The one Pane row; Make builds the container itself, and its inner controls are not in kRows.
    return As<QMExportOptionsContainer>(18);
}
QGroupBox* QMPreferencesWindow::grbAssignment_ImportOptions() const
{
    return As<QGroupBox>(19);
}
QCheckBox* QMPreferencesWindow::cbxAssignment_ImportRemoveExported() const
{
    return As<QCheckBox>(20);
}
QCheckBox* QMPreferencesWindow::cbxAppearance_DisplayLightColoredFontsDarker() const
{
    return As<QCheckBox>(21);
}
QComboBox* QMPreferencesWindow::pomAdvanced_Languages() const
{
    return As<QComboBox>(22);
}
QLabel* QMPreferencesWindow::labAdvanced_Language() const
{
    return As<QLabel>(23);
}
QPushButton* QMPreferencesWindow::bbnAdvanced_ResetDialogWarnings() const
{
    return As<QPushButton>(24);
}
QLabel* QMPreferencesWindow::labAdvanced_Dialogs() const
{
    return As<QLabel>(25);
}
QLabel* QMPreferencesWindow::labAdvanced_Logging() const
{
    return As<QLabel>(26);
}
QPushButton* QMPreferencesWindow::bbnAdvanced_EnableLogging() const
{
    return As<QPushButton>(27);
}
QPushButton* QMPreferencesWindow::bbnAdvanced_SendLog() const
{
    return As<QPushButton>(28);
}
QCheckBox* QMPreferencesWindow::cbxAppearance_NoteShadows() const
{
    return As<QCheckBox>(29);
}
QCheckBox* QMPreferencesWindow::cbxAppearance_NoteOpacity() const
{
    return As<QCheckBox>(30);
}
QCheckBox* QMPreferencesWindow::cbxAdvanced_IncludeBetaUpdates() const
{
    return As<QCheckBox>(31);
}
QLabel* QMPreferencesWindow::labAppearance_Frettling() const
{
    return As<QLabel>(32);
}
QCheckBox* QMPreferencesWindow::cbxAppearance_ShowStoryOverlays() const
{
    return As<QCheckBox>(33);
}
QCheckBox* QMPreferencesWindow::cbxAppearance_IgnoreLockedStories() const
{
    return As<QCheckBox>(34);
}
QCheckBox* QMPreferencesWindow::cbxAppearance_IgnoreEmptyStories() const
{
    return As<QCheckBox>(35);
}
QCheckBox* QMPreferencesWindow::cbxAppearance_ShowPasteboardStories() const
{
    return As<QCheckBox>(36);
}
QLabel* QMPreferencesWindow::labAppearance_SortStories() const
{
    return As<QLabel>(37);
}
QCheckBox* QMPreferencesWindow::cbxAppearance_ShowMasterStories() const
{
    return As<QCheckBox>(38);
}
QComboBox* QMPreferencesWindow::pomAppearance_SortStories() const
{
    return As<QComboBox>(39);
}
QLabel* QMPreferencesWindow::labAppearance_Stories() const
{
    return As<QLabel>(40);
}
QLabel* QMPreferencesWindow::labInDesign_Installations() const
{
    return As<QLabel>(41);
}
QTreeWidget* QMPreferencesWindow::lsbInDesign_InDesignExecutables() const
{
    // The rows belong to the InDesign page's methods, which block this widget's signals while they
    // change them.
    return As<QTreeWidget>(42);
}
VizuButton* QMPreferencesWindow::bbnInDesign_AddInDesignExecutable() const
{
    // IconButton rows are VizuButton objects and are connected through Acted, unlike the Rescan
    // button, which is a push button and uses Clicked.
    return As<VizuButton>(43);
}
VizuButton* QMPreferencesWindow::bbnInDesign_RemoveInDesignExecutable() const
{
    return As<VizuButton>(44);
}
QPushButton* QMPreferencesWindow::bbnInDesign_RescanInDesignExecutables() const
{
    return As<QPushButton>(45);
}
QLabel* QMPreferencesWindow::labInDesign_Error() const
{
    // Starts hidden and without a message of its own to keep: UpdateInDesignExecutable replaces
    // the text from the table.
    return As<QLabel>(46);
}
QLabel* QMPreferencesWindow::labStatus() const
{
    // The object is a StatusLabel; QLabel is enough for callers, as onPress is set only in
    // ConnectControl.
    return As<QLabel>(47);
}
VizuButton* QMPreferencesWindow::bbnCancel() const
{
    return As<VizuButton>(48);
}
QProgressBar* QMPreferencesWindow::prbBusy() const
{
    // The last row of kRows. A control added after it becomes number 50, and kControlCount has to
    // grow with it.
    return As<QProgressBar>(49);
}
