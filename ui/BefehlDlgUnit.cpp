// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BefehlDlgUnit.h"

#include "core/CommandCatalogue.h"
#include "platform/Dialogs.h"
#include "platform/MessageBoxes.h"
#include "ui/editor/EditUnit.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <stdexcept>

namespace {

// Lets the user pick a command from the catalogue, read its help text and append it to the
// editor's text. The list is filled in catalogue order, so a row number is also the index into
// core::CommandCatalogue, which the help display and SelectedEntry rely on. Button and double
// click both go through InsertSelectedEntry, which throws when nothing is selected; the two differ
// in the message they then show. The constructor creates the controls before FormCreate, which
// already reads the list.
const QString Caption = QStringLiteral("Befehl auswählen");
const QString AvailableTitle = QStringLiteral(" Verfügbare Befehle ");
const QString HelpTitle = QStringLiteral(" Befehlshilfe ");
const QString Instruction = QStringLiteral(
    "Wählen Sie aus der Liste einen Befehl aus und klicken Sie auf \"Einfügen\", um ihn in die "
    "Datei einzufügen.");
const QString InsertCaption = QStringLiteral("&Einfügen");
const QString CancelCaption = QStringLiteral("&Abbrechen");
const QString NothingSelected =
    QStringLiteral("Sie müssen einen Befehl auswählen, bevor Sie ihn einfügen können.");
// The general error box's text when the list is read with no entry selected.
const char *const ListIndexFailure = "Listenindex überschreitet das Maximum (-1)";

constexpr int ItemHeight = 13;
constexpr int VisibleItems = 7;

QString FromCore(std::string_view text)
{
    // A string_view need not end in a null character, so the length is passed along.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// With nothing selected these keys select the first entry; Qt's list would move on from
// the first row, which it makes current unselected.
bool SelectsFirstEntry(const QKeyEvent &event)
{
    // The modifiers must be exactly none: Shift+Down, for one, still goes to the list's own
    // handling.
    return (event.key() == Qt::Key_Down || event.key() == Qt::Key_Up) && event.modifiers() == Qt::NoModifier;
}

bool IsEnterOrEscape(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter || event.key() == Qt::Key_Escape;
}

} // namespace

TBefehlDlg::TBefehlDlg(QWidget *parent, TEdit *edit) : QDialog(parent), Edit(edit)
{
    setObjectName(QStringLiteral("BefehlDlg"));
    setAccessibleName(Caption);
    platform::MakeDialogFrame(*this, 336, 328, Caption);
    CreateControls();
    FormCreate();
}

void TBefehlDlg::CreateControls()
{
    GroupBox1 = new QGroupBox(AvailableTitle, this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // The title's outer spaces are only for show on the frame and are trimmed from the name a
    // screen reader speaks.
    GroupBox1->setAccessibleName(AvailableTitle.trimmed());
    GroupBox1->setGeometry(8, 8, 320, 160);

    Label1 = new QLabel(Instruction, GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAccessibleName(Instruction);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(10, 20, 300, 28);

    BefehlsBox = new QListWidget(GroupBox1);
    BefehlsBox->setObjectName(QStringLiteral("BefehlsBox"));
    BefehlsBox->setAccessibleName(QStringLiteral("Verfügbare Befehle"));
    BefehlsBox->setSelectionMode(QAbstractItemView::SingleSelection);
    BefehlsBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BefehlsBox->setUniformItemSizes(true);
    BefehlsBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BefehlsBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BefehlsBox->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Sorting the list or leaving entries out here would make rows and catalogue indexes differ,
    // and the wrong help and command would appear.
    for (const core::CatalogueCommand &command : core::CommandCatalogue) {
        auto *item = new QListWidgetItem(FromCore(command.Entry), BefehlsBox);
        item->setSizeHint(QSize(BefehlsBox->fontMetrics().horizontalAdvance(item->text()) + 6, ItemHeight));
    }
    // Seven rows of 13 pixels make 91; with a 1-pixel frame the list is 93 high and shows whole
    // rows only.
    BefehlsBox->setGeometry(10, 52, 300, VisibleItems * ItemHeight + 2 * BefehlsBox->frameWidth());
    // The selection drives the help, not the current row, because the list can have a current row
    // that is not selected.
    connect(BefehlsBox, &QListWidget::itemSelectionChanged, this, &TBefehlDlg::BefehlsBoxClick);
    connect(BefehlsBox, &QListWidget::itemDoubleClicked, this, &TBefehlDlg::BefehlsBoxDblClick);
    // The filter sees the list's keys before the list does, which the arrow keys need while
    // nothing is selected.
    BefehlsBox->installEventFilter(this);

    GroupBox2 = new QGroupBox(HelpTitle, this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setAccessibleName(HelpTitle.trimmed());
    GroupBox2->setGeometry(8, 176, 320, 112);

    // Read-only but focusable, so that its text can be selected with the keyboard and copied.
    Befehlshilfe = new QPlainTextEdit(GroupBox2);
    Befehlshilfe->setObjectName(QStringLiteral("Befehlshilfe"));
    Befehlshilfe->setAccessibleName(QStringLiteral("Befehlshilfe"));
    Befehlshilfe->setReadOnly(true);
    Befehlshilfe->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Befehlshilfe->setFocusPolicy(Qt::StrongFocus);
    Befehlshilfe->setTabChangesFocus(true);
    Befehlshilfe->setFrameShape(QFrame::NoFrame);
    Befehlshilfe->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Befehlshilfe->setWordWrapMode(QTextOption::WordWrap);
    Befehlshilfe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Befehlshilfe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = Befehlshilfe->palette();
    const QColor menuColour = QApplication::palette("QMenu").color(QPalette::Window);
    // A text edit paints its background with Base, so setting Window alone would not change the
    // field's colour.
    palette.setColor(QPalette::Base, menuColour);
    palette.setColor(QPalette::Window, menuColour);
    Befehlshilfe->setPalette(palette);
    Befehlshilfe->setGeometry(10, 20, 300, 84);

    Button1 = new QPushButton(InsertCaption, this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAccessibleName(QStringLiteral("Einfügen"));
    // Enter pressed in the list reaches the dialog and presses this button.
    Button1->setDefault(true);
    // The buttons line up with the group boxes on the right: 170 + 75 = 245, a gap of 8, then 253
    // + 75 = 328, which is also 8 + 320.
    Button1->setGeometry(170, 296, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TBefehlDlg::Button1Click);

    Button2 = new QPushButton(CancelCaption, this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAccessibleName(QStringLiteral("Abbrechen"));
    Button2->setGeometry(253, 296, 75, 25);
    connect(Button2, &QPushButton::clicked, this, &TBefehlDlg::Button2Click);

    setTabOrder(BefehlsBox, Befehlshilfe);
    setTabOrder(Befehlshilfe, Button1);
    setTabOrder(Button1, Button2);
    // Qt gives a shown window's focus back to the child that had it when the window was
    // hidden; before the first showing that is the list.
    BefehlsBox->setFocus();
}

// Nothing is selected yet at this point, so the help field stays empty.
void TBefehlDlg::FormCreate() { BefehlsBoxClick(); }

int TBefehlDlg::SelectedRow() const
{
    // Asks for the selection rather than currentRow, which may name row 0 though nothing is
    // selected. Single selection means the first item is the only one.
    const QList<QListWidgetItem *> selected = BefehlsBox->selectedItems();
    return selected.isEmpty() ? -1 : BefehlsBox->row(selected.first());
}

void TBefehlDlg::BefehlsBoxClick()
{
    const int row = SelectedRow();
    // When the selection is empty, the help shown last stays as it is.
    if (row >= 0)
        Befehlshilfe->setPlainText(FromCore(core::CommandCatalogue[size_t(row)].HelpText));
}

QString TBefehlDlg::SelectedEntry() const
{
    const int row = SelectedRow();
    // The check must come before the index is used, as -1 cast to size_t would be a huge number.
    // Both callers catch the exception, which must not escape from a slot into Qt's event loop.
    if (row < 0)
        throw std::out_of_range(ListIndexFailure);
    return FromCore(core::CommandCatalogue[size_t(row)].Entry);
}

void TBefehlDlg::InsertSelectedEntry()
{
    // Read first, so that a missing selection throws before the editor is touched and before
    // accept, and the dialog stays open for another choice.
    const QString entry = SelectedEntry();
    Edit->AppendLine(entry);
    accept();
}

void TBefehlDlg::Button1Click()
{
    try {
        InsertSelectedEntry();
    } catch (const std::exception &) {
        platform::ShowInformation(this, NothingSelected);
    }
}

// Not guarded like "Einfügen": a failure goes to the general error box.
void TBefehlDlg::BefehlsBoxDblClick()
{
    try {
        InsertSelectedEntry();
    } catch (const std::exception &failure) {
        platform::ShowGeneralError(this, QString::fromUtf8(failure.what()));
    }
}

void TBefehlDlg::Button2Click() { reject(); }

// The help field is multi-line: Enter and Escape belong to it and press no button.
void TBefehlDlg::keyPressEvent(QKeyEvent *event)
{
    // Accepting the event without calling QDialog keeps Enter from pressing the default button and
    // Escape from closing the dialog. With the focus anywhere else, both keys work as usual.
    if (focusWidget() == Befehlshilfe && IsEnterOrEscape(*event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TBefehlDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Applies only while nothing is selected; after the first arrow key SelectedRow is 0 or more
    // and the list moves by itself.
    if (watched == BefehlsBox && event->type() == QEvent::KeyPress && SelectedRow() < 0
        && SelectsFirstEntry(*static_cast<QKeyEvent *>(event))) {
        // This also selects the row, which fires itemSelectionChanged and fills in the help.
        BefehlsBox->setCurrentRow(0);
        // The key counts as handled; passed on, Down would move straight on to the second entry.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
