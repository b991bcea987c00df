/*
 * Gives a file dialog its captions, a prompt above its contents and a folder to start in. ApplyTo
 * chooses Qt's own dialog first, because the prompt goes into that dialog's layout. In a grid,
 * FreeTopRow makes the room for it by moving everything down.
 */
#include "framework/FileDialogTexts.h"

#include "framework/SpecialFolder.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <vector>

namespace {

// Moves every item of the grid one row down, with the rows' stretch, leaving
// the top row empty.
void FreeTopRow(QGridLayout& grid)
{
    struct Placed
    {
        QLayoutItem* item;
        int row;
        int column;
        int rowSpan;
        int columnSpan;
    };
    std::vector<Placed> placed;
    // Going from last to first keeps the remaining indexes valid as items are taken out. Each
    // position is read before its item leaves the grid.
    for (int i = grid.count() - 1; i >= 0; --i) {
        Placed p{nullptr, 0, 0, 1, 1};
        grid.getItemPosition(i, &p.row, &p.column, &p.rowSpan, &p.columnSpan);
        p.item = grid.takeAt(i);
        placed.push_back(p);
    }
    // Bottom row first, so nothing is overwritten before it is copied: with three rows, row 2 goes
    // to 3, then 1 to 2, then 0 to 1.
    for (int row = grid.rowCount() - 1; row >= 0; --row) {
        grid.setRowStretch(row + 1, grid.rowStretch(row));
        grid.setRowMinimumHeight(row + 1, grid.rowMinimumHeight(row));
    }
    grid.setRowStretch(0, 0);
    grid.setRowMinimumHeight(0, 0);
    for (const Placed& p : placed)
        grid.addItem(p.item, p.row + 1, p.column, p.rowSpan, p.columnSpan);
}

} // namespace

void FileDialogTexts::ApplyTo(QFileDialog& dialog) const
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!acceptCaption.isEmpty()) dialog.setLabelText(QFileDialog::Accept, acceptCaption);
    if (!cancelCaption.isEmpty()) dialog.setLabelText(QFileDialog::Reject, cancelCaption);
    if (prompt.isEmpty()) return;
    auto* label = new QLabel(prompt, &dialog);
    label->setObjectName(QStringLiteral("promptLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        FreeTopRow(*grid);
        grid->addWidget(label, 0, 0, 1, grid->columnCount());
    } else if (auto* box = qobject_cast<QBoxLayout*>(dialog.layout())) {
        box->insertWidget(0, label);
    }
}

void StartDialogIn(QFileDialog& dialog, const std::shared_ptr<FolderItem>& folder)
{
    // A null folder, a path that is gone and a path to a file all lead to the fallback.
    const bool there = folder && QFileInfo(folder->NativePath()).isDir();
    dialog.setDirectory(there ? folder->NativePath() : SpecialFolder::DesktopOrHome()->NativePath());
}
