#pragma once
// The editor of the main window. A character that the document's character set cannot
// hold becomes "?" as it is typed, composed, pasted or dropped, so what the user sees is
// what is saved.
#include <QPlainTextEdit>
#include <QString>

#include "core/CodePage.h"

#include <functional>

// The text with every character that set lacks replaced by "?".
QString ToRepresentable(QString text, core::CharacterSet set);
bool HoldsUnrepresentable(const QString &text, core::CharacterSet set);

class TEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    // characterSet is where the document keeps its set; the filter follows it.
    TEdit(QWidget *parent, const core::CharacterSet &characterSet);
    // A tab stop every eight characters of the font; kept when the font changes.
    void SetTabStops();

    // Called with a local file dropped onto the editor, from the drop handler.
    std::function<void(const QString &)> FileDropped;

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    const core::CharacterSet &DocumentSet;
};
