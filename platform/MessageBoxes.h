// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three kinds of message box (error, information, confirmation) and the general
// error box, each centred on the screen every time and wrapped at half its width.
#include <QString>

class QWidget;

namespace platform {

// Answer codes of the confirmation box, as the program stores them.
enum DialogAnswerCode { AnswerYes = 6, AnswerNo = 7, AnswerCancel = 2 };

void ShowError(QWidget *owner, const QString &text);
void ShowInformation(QWidget *owner, const QString &text);
// "&Ja" (default), "&Nein", "Abbrechen"; Escape and the close box answer Cancel.
int Confirm(QWidget *owner, const QString &text);
// "&Ja", "&Nein" (default), for a question whose "Ja" loses something; Escape and the
// close box answer No.
int ConfirmLoss(QWidget *owner, const QString &text);
// A warning that asks before something is lost: "&Ja", "&Nein" (default); Escape and
// the close box answer No. True for Yes.
bool ConfirmWarning(QWidget *owner, const QString &caption, const QString &text);
// Caption "Tamrel", the failure's own text with the full-stop rule.
void ShowGeneralError(QWidget *owner, const QString &failureText);

} // namespace platform
