// The input dialog as a plain Qt dialog.
#include "library/ui/VizuGUIConstUtil_UI_Input.h"

#include "library/core/VizuConstUtil_Language.h"

#include <mutex>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace VizuGUIConstUtil_UI {

using VizuConstUtil_Dialog::e_DialogResult;

namespace {

std::mutex g_ScriptLock;
Testing::InputDialogScript g_Script;

QString Filled(QString text, const DictionaryPtr& values)
{
    if (!values) return text;
    for (const auto& [key, value] : *values)
        text.replace(key.ToText(), value.ToText());
    return text;
}

QString Caption(const QString& actionKey)
{
    return actionKey.isEmpty() ? QString() : VizuConstUtil_Language::GetTextAction(actionKey, false);
}

void AddButton(QDialogButtonBox& box, QDialog& dialog, const QString& caption, e_DialogResult result,
               QDialogButtonBox::ButtonRole role)
{
    if (caption.isEmpty()) return;
    QPushButton* button = box.addButton(caption, role);
    QObject::connect(button, &QPushButton::clicked, &dialog,
                     [&dialog, result] { dialog.done(static_cast<int>(result)); });
}

InputDialogAnswer ShowWindow(const InputDialogRequest& request)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return {};
    QDialog dialog;
    dialog.setWindowTitle(request.title);
    dialog.resize(request.width, request.height);
    auto* layout = new QVBoxLayout(&dialog);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    if (request.icon) {
        auto* icon = new QLabel;
        icon->setPixmap(QPixmap::fromImage(request.icon->Image()));
        top->addWidget(icon, 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    top->addLayout(texts, 1);
    auto* message = new QLabel(request.message);
    message->setWordWrap(true);
    texts->addWidget(message);
    if (!request.explanation.isEmpty()) {
        auto* explanation = new QLabel(request.explanation);
        explanation->setWordWrap(true);
        texts->addWidget(explanation);
    }
    auto* field = new QPlainTextEdit(request.initialText);
    layout->addWidget(field, 1);
    auto* buttons = new QDialogButtonBox;
    layout->addWidget(buttons);
    AddButton(*buttons, dialog, request.okCaption, e_DialogResult::OK, QDialogButtonBox::AcceptRole);
    AddButton(*buttons, dialog, request.alternateCaption, e_DialogResult::Alternate,
              QDialogButtonBox::ActionRole);
    AddButton(*buttons, dialog, request.cancelCaption, e_DialogResult::Cancel, QDialogButtonBox::RejectRole);
    const int code = dialog.exec();
    InputDialogAnswer answer;
    // A window closed without a button answers Cancel.
    answer.result = code == 1 || code == 3 ? static_cast<e_DialogResult>(code) : e_DialogResult::Cancel;
    answer.input = field->toPlainText();
    return answer;
}

InputDialogAnswer PresentHere(const InputDialogRequest& request)
{
    Testing::InputDialogScript script;
    {
        const std::lock_guard lock(g_ScriptLock);
        script = g_Script;
    }
    return script ? script(request) : ShowWindow(request);
}

InputDialogAnswer Present(const InputDialogRequest& request)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) return PresentHere(request);
    // Widgets live on the main thread; the asking thread waits for the answer.
    InputDialogAnswer answer;
    QMetaObject::invokeMethod(
        app, [&answer, &request] { answer = PresentHere(request); }, Qt::BlockingQueuedConnection);
    return answer;
}

} // namespace

e_DialogResult ShowInputDialog(int32_t width, int32_t height, const PicturePtr& icon, const QString& textKey,
                               bool showExplanation, const QString& okKey, const QString& alternateKey,
                               const QString& cancelKey, QString& input, const QString& initialText,
                               const DictionaryPtr& values)
{
    InputDialogRequest request;
    request.width = width;
    request.height = height;
    request.icon = icon;
    request.textKey = textKey;
    request.title = Filled(VizuConstUtil_Language::GetTextTitle(textKey, false), values);
    request.message = Filled(VizuConstUtil_Language::GetTextMessage(textKey, false), values);
    if (showExplanation)
        request.explanation = Filled(
            VizuConstUtil_Language::GetTextMessage(textKey + QStringLiteral("_Explanation"), false), values);
    request.okCaption = Caption(okKey);
    request.alternateCaption = Caption(alternateKey);
    request.cancelCaption = Caption(cancelKey);
    request.initialText = Filled(initialText, values);
    const InputDialogAnswer answer = Present(request);
    // Only OK hands the typed text back.
    input = answer.result == e_DialogResult::OK ? answer.input : QString();
    return answer.result;
}

namespace Testing {

void SetInputDialogScript(InputDialogScript script)
{
    const std::lock_guard lock(g_ScriptLock);
    g_Script = std::move(script);
}

} // namespace Testing

} // namespace VizuGUIConstUtil_UI
