// SPDX-License-Identifier: GPL-3.0-or-later
// The document's character set: adopted on Open and New, converted by the radio items
// (the characters stay, the bytes change), read again by "Als ... lesen" (the bytes stay,
// the characters change).
#include "ui/MainUnit.h"

#include "core/DocumentText.h"
#include "platform/MessageBoxes.h"
#include "ui/editor/EditUnit.h"
#include "ui/Utf16.h"

#include <QAction>
#include <QStringList>

namespace {

// Asked before converting into a set that lacks characters of the document; %1 names
// the set, %2 the characters.
const QString CharacterLostQuestion = QStringLiteral(
    "Dieses Zeichen gibt es im Zeichensatz %1 nicht: %2. Es wird beim Umwandeln zu \"?\". "
    "Trotzdem umwandeln?");
const QString CharactersLostQuestion = QStringLiteral(
    "Diese Zeichen gibt es im Zeichensatz %1 nicht: %2. Sie werden beim Umwandeln zu \"?\". "
    "Trotzdem umwandeln?");

QString CharacterSetName(core::CharacterSet set)
{
    switch (set) {
    case core::CharacterSet::Oem850:
        return QStringLiteral("DOS (OEM 850)");
    case core::CharacterSet::Utf8:
        return QStringLiteral("Unicode (UTF-8)");
    case core::CharacterSet::Ansi:
        break;
    }
    return QStringLiteral("Windows (ANSI)");
}

// The characters listed for the question; an invisible one is named by its code.
QString CharacterList(std::u16string_view characters)
{
    QStringList names;
    for (const char32_t c : FromUtf16(characters).toUcs4()) {
        const QChar::Category category = QChar::category(c);
        const bool invisible = category == QChar::Other_Control || category == QChar::Other_Format
                            || category == QChar::Other_Surrogate;
        names << (invisible ? QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper()
                            : QString::fromUcs4(&c, 1));
    }
    return names.join(QLatin1Char(' '));
}

} // namespace

void TMain::AdoptCharacterSet(core::CharacterSet set, bool byteOrderMark)
{
    DocumentCharacterSet = set;
    DocumentByteOrderMark = set == core::CharacterSet::Utf8 && byteOrderMark;
    ShowCharacterSet();
}

void TMain::ShowCharacterSet()
{
    switch (DocumentCharacterSet) {
    case core::CharacterSet::Ansi:
        MZeichensatzAnsi->setChecked(true);
        break;
    case core::CharacterSet::Oem850:
        MZeichensatzOem->setChecked(true);
        break;
    case core::CharacterSet::Utf8:
        MZeichensatzUtf8->setChecked(true);
        break;
    }
}

void TMain::MZeichensatzAnsiClick() { ConvertTo(core::CharacterSet::Ansi); }
void TMain::MZeichensatzOemClick() { ConvertTo(core::CharacterSet::Oem850); }
void TMain::MZeichensatzUtf8Click() { ConvertTo(core::CharacterSet::Utf8); }
void TMain::MAlsAnsiLesenClick() { ReadAgainAs(core::CharacterSet::Ansi); }
void TMain::MAlsOemLesenClick() { ReadAgainAs(core::CharacterSet::Oem850); }

// The characters stay and the next save writes them in the new set, so the bytes to be
// written change: the modified mark is set. Characters the new set lacks become "?", but
// only after the user agrees. A new undo history starts, so that no undo brings back a
// character the new set cannot hold. A converted document has no byte-order mark.
void TMain::ConvertTo(core::CharacterSet set)
{
    if (set != DocumentCharacterSet) {
        const QString text = Edit->PlainText();
        const std::u16string missing = core::MissingCharacters(Utf16View(text), set);
        if (!missing.empty()) {
            const QString &question =
                FromUtf16(missing).toUcs4().size() == 1 ? CharacterLostQuestion : CharactersLostQuestion;
            if (platform::ConfirmLoss(this, question.arg(CharacterSetName(set), CharacterList(missing)))
                != platform::AnswerYes) {
                ShowCharacterSet(); // the radio item goes back
                return;
            }
            Edit->ReplaceKeepingView(ToRepresentable(text, set));
        }
        Edit->ClearUndoHistory();
        Edit->SetModified(true);
    }
    AdoptCharacterSet(set);
}

// The bytes a save would write now, read again in the other set: the text changes, the
// bytes stay, and so does the modified mark. A UTF-8 document's byte-order mark is among
// those bytes: it becomes the characters of its bytes at the start.
void TMain::ReadAgainAs(core::CharacterSet set)
{
    if (set == DocumentCharacterSet)
        return;
    QString raw = Edit->PlainText();
    if (DocumentByteOrderMark)
        raw.prepend(QChar(0xFEFF)); // the character whose UTF-8 the mark is
    const std::u16string_view text = Utf16View(raw);
    QString reread(qsizetype(core::RereadDocumentRoom(text, DocumentCharacterSet, set)), Qt::Uninitialized);
    reread.truncate(qsizetype(
        core::RereadDocument(text, reinterpret_cast<char16_t *>(reread.data()), DocumentCharacterSet, set)));
    Edit->ReplaceKeepingView(reread);
    AdoptCharacterSet(set);
}
