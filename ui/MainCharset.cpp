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
    return set == core::CharacterSet::Oem850 ? QStringLiteral("DOS (OEM 850)") : QStringLiteral("Windows (ANSI)");
}

// The characters listed for the question; an invisible one is named by its code.
QString CharacterList(std::u16string_view characters)
{
    QStringList names;
    for (const char16_t ch : characters) {
        const QChar c(ch);
        const bool invisible = c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
        names << (invisible ? QStringLiteral("U+%1").arg(uint(ch), 4, 16, QLatin1Char('0')).toUpper() : QString(c));
    }
    return names.join(QLatin1Char(' '));
}

} // namespace

void TMain::AdoptCharacterSet(core::CharacterSet set)
{
    DocumentCharacterSet = set;
    (set == core::CharacterSet::Oem850 ? MZeichensatzOem : MZeichensatzAnsi)->setChecked(true);
}

void TMain::MZeichensatzAnsiClick() { ConvertTo(core::CharacterSet::Ansi); }
void TMain::MZeichensatzOemClick() { ConvertTo(core::CharacterSet::Oem850); }
void TMain::MAlsAnsiLesenClick() { ReadAgainAs(core::CharacterSet::Ansi); }
void TMain::MAlsOemLesenClick() { ReadAgainAs(core::CharacterSet::Oem850); }

// The characters stay and the next save writes them in the new set, so the bytes to be
// written change: the modified mark is set. Characters the new set lacks become "?", but
// only after the user agrees. A new undo history starts, so that no undo brings back a
// character the new set cannot hold.
void TMain::ConvertTo(core::CharacterSet set)
{
    if (set != DocumentCharacterSet) {
        const QString text = Edit->PlainText();
        const std::u16string missing = core::MissingCharacters(Utf16View(text), set);
        if (!missing.empty()) {
            const QString &question = missing.size() == 1 ? CharacterLostQuestion : CharactersLostQuestion;
            if (platform::ConfirmLoss(this, question.arg(CharacterSetName(set), CharacterList(missing)))
                != platform::AnswerYes) {
                AdoptCharacterSet(DocumentCharacterSet); // the radio item goes back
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
// bytes stay, and so does the modified mark.
void TMain::ReadAgainAs(core::CharacterSet set)
{
    if (set == DocumentCharacterSet)
        return;
    const QString raw = Edit->PlainText();
    QString text(raw.size(), Qt::Uninitialized);
    core::RereadDocument(Utf16View(raw), reinterpret_cast<char16_t *>(text.data()), DocumentCharacterSet, set);
    Edit->ReplaceKeepingView(text);
    AdoptCharacterSet(set);
}
