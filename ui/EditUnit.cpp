/*
 * Puts "?" in place of characters the document's set lacks before input reaches QPlainTextEdit.
 * Typed keys and input-method commits are tested first and pass unchanged when nothing needs
 * replacing; otherwise a rebuilt copy of the event goes to the base class. Pasted and dropped text
 * meet in insertFromMimeData. The set is read through a reference at each event, so a change of
 * set needs no call here.
 */
#include "ui/EditUnit.h"

#include "platform/FileDrops.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>

QString ToRepresentable(QString text, core::CharacterSet set)
{
    // Works on single UTF-16 units, so the length stays the same and the two halves of a surrogate
    // pair are judged separately.
    for (QChar &ch : text)
        if (!core::IsRepresentable(set, ch.unicode()))
            ch = QLatin1Char('?');
    return text;
}

bool HoldsUnrepresentable(const QString &text, core::CharacterSet set)
{
    return std::any_of(text.cbegin(), text.cend(), [set](QChar ch) { return !core::IsRepresentable(set, ch.unicode()); });
}

// Keeps a reference, not a copy: the caller's variable must outlive the editor.
TEdit::TEdit(QWidget *parent, const core::CharacterSet &characterSet)
    : QPlainTextEdit(parent), DocumentSet(characterSet)
{
    SetTabStops();
}

// DOS puts a tab stop on every eighth column: eight advances of one character of the
// fixed-pitch font, so that columns keep to the character grid.
void TEdit::SetTabStops()
{
    // The distance is in pixels: a space 7.5 wide gives 60. It does not follow the font, so
    // changeEvent sets it again.
    setTabStopDistance(8 * QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')));
}

void TEdit::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        SetTabStops();
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    // Shift+Enter would insert a line separator, which the code page cannot hold: it is
    // an ordinary line break here, as in an 8-bit edit control.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        // The base class answers on the copy; its verdict must go back, since Qt decides by the
        // original event whether the key goes on to the parent.
        event->setAccepted(plain.isAccepted());
        return;
    }
    if (!HoldsUnrepresentable(event->text(), DocumentSet)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(), ToRepresentable(event->text(), DocumentSet),
                       event->isAutoRepeat(), ushort(event->count()));
    QPlainTextEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!HoldsUnrepresentable(event->commitString(), DocumentSet)) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The preedit text passes unfiltered, because it is not part of the document until it is
    // committed.
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(ToRepresentable(event->commitString(), DocumentSet), event->replacementStart(),
                             event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&replaced);
}

void TEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Only the text is carried over, so other formats of the source, such as HTML, play no part.
    QMimeData plain;
    plain.setText(ToRepresentable(source->text(), DocumentSet));
    QPlainTextEdit::insertFromMimeData(&plain);
}

// A dragged file is opened, not inserted as its address; dragged text goes in as text.
void TEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (platform::AnswerFileDrag(*event).Kind == platform::DropKind::Text)
        QPlainTextEdit::dragEnterEvent(event);
}

void TEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (platform::AnswerFileDrag(*event).Kind == platform::DropKind::Text)
        QPlainTextEdit::dragMoveEvent(event);
}

void TEdit::dropEvent(QDropEvent *event)
{
    // Dropped text goes on through the base class to insertFromMimeData and is filtered there. A
    // local file without a FileDropped handler changes nothing.
    const platform::DropContent content = platform::AnswerFileDrag(*event);
    if (content.Kind == platform::DropKind::Text)
        QPlainTextEdit::dropEvent(event);
    else if (content.Kind == platform::DropKind::LocalFile && FileDropped)
        FileDropped(content.File);
}
