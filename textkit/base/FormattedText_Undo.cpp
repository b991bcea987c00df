/*
 * Creates the undo manager with the control's limit, and disposes it before letting go.
 */
#include "FormattedText.h"
#include "textkit/undo/FTCUndoManager.h"

void FormattedText::makeUndoManager()
{
    m_undo = FTCUndoManager::create(this, UndoLimit);
}

void FormattedText::releaseUndoManager()
{
    if (m_undo) m_undo->dispose();
    m_undo.reset();
}
