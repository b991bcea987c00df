#pragma once

#include <QString>

// The buttons and the never-show-again box a dialog window shows, each with
// its caption; what is hidden keeps no caption. The message, details and
// input requests of the dialog service hold one each.
struct VizuDialogButtons
{
    bool showOK = false;
    QString okCaption;
    bool showAlternate = false;
    QString alternateCaption;
    bool showCancel = false;
    QString cancelCaption;
    bool showCheckBox = false;
    QString checkBoxCaption;

    void SetButtons(bool ok, const QString& okText, bool alternate, const QString& alternateText, bool cancel,
                    const QString& cancelText)
    {
        showOK = ok;
        okCaption = ok ? okText : QString();
        showAlternate = alternate;
        alternateCaption = alternate ? alternateText : QString();
        showCancel = cancel;
        cancelCaption = cancel ? cancelText : QString();
    }

    // A button for each non-empty text key, captioned by the key's action text.
    void SetButtonKeys(const QString& okKey, const QString& alternateKey, const QString& cancelKey);

    void SetCheckBox(bool show, const QString& caption)
    {
        showCheckBox = show;
        checkBoxCaption = show ? caption : QString();
    }
};
