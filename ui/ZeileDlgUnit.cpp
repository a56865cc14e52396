// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ZeileDlgUnit.h"

#include "platform/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace {

const QString Caption = QStringLiteral("Gehe zu Zeile");
const QString ZeileText = QStringLiteral("&Zeilennummer (1–%1):");
const QString OkText = QStringLiteral("OK");
const QString AbbrechenText = QStringLiteral("Abbrechen");

bool IsNumber(const QString &text)
{
    const auto digit = [](QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); };
    return !text.isEmpty() && text.size() <= 10 && std::all_of(text.cbegin(), text.cend(), digit);
}

// A number beyond the last line may be typed, and stands for the last line (0 for the
// first): Qt's own field would refuse the digit that goes beyond and keep the number
// before it. An empty field keeps the line it showed.
class LineNumberField : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &input, int &position) const override
    {
        const QValidator::State state = QSpinBox::validate(input, position);
        return state == QValidator::Invalid && IsNumber(input) ? QValidator::Intermediate : state;
    }

    void fixup(QString &input) const override
    {
        if (IsNumber(input))
            input = QString::number(std::clamp(input.toLongLong(), qlonglong(minimum()), qlonglong(maximum())));
        else
            QSpinBox::fixup(input);
    }
};

} // namespace

TZeileDlg::TZeileDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZeileDlg"));
    platform::MakeDialogFrame(*this, 248, 88, Caption);

    LZeile = new QLabel(ZeileText.arg(1), this);
    platform::PlaceControl(*LZeile, "LZeile", LZeile->text(), QRect(8, 8, 232, 16));
    EZeile = new LineNumberField(this);
    platform::PlaceControl(*EZeile, "EZeile", QStringLiteral("Zeilennummer"), QRect(8, 26, 232, 22));
    EZeile->setRange(1, 1);
    LZeile->setBuddy(EZeile);

    BOK = new QPushButton(OkText, this);
    platform::PlaceControl(*BOK, "BOK", OkText, QRect(84, 56, 75, 25));
    BOK->setDefault(true);
    BAbbrechen = new QPushButton(AbbrechenText, this);
    platform::PlaceControl(*BAbbrechen, "BAbbrechen", AbbrechenText, QRect(165, 56, 75, 25));
    connect(BOK, &QPushButton::clicked, this, &TZeileDlg::BOKClick);
    connect(BAbbrechen, &QPushButton::clicked, this, &TZeileDlg::BAbbrechenClick);
}

void TZeileDlg::Prepare(int lastLine, int line)
{
    LZeile->setText(ZeileText.arg(lastLine));
    LZeile->setAccessibleName(QString(LZeile->text()).remove(QLatin1Char('&')).chopped(1));
    EZeile->setRange(1, lastLine);
    EZeile->setValue(std::clamp(line, 1, lastLine));
    EZeile->selectAll();
    EZeile->setFocus();
}

int TZeileDlg::Zeile() const { return EZeile->value(); }

// The number as typed counts, also when the field has not yet taken it.
void TZeileDlg::BOKClick()
{
    EZeile->interpretText();
    accept();
}

// Escape and the close box reject the dialog the same way.
void TZeileDlg::BAbbrechenClick() { reject(); }
