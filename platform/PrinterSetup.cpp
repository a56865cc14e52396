// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PrinterSetup.h"

#include "platform/Dialogs.h"
#include "platform/Printing.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <vector>

namespace platform {
namespace {

// The paper sizes offered for a printer that names none of its own (a raw queue).
const QPageSize::PageSizeId CommonPaperSizes[] = {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::B5,
                                                 QPageSize::Letter, QPageSize::Legal, QPageSize::Executive};

QString StateText(QPrinter::PrinterState state)
{
    switch (state) {
    case QPrinter::Idle: return QStringLiteral("Bereit");
    case QPrinter::Active: return QStringLiteral("Druckt");
    case QPrinter::Aborted: return QStringLiteral("Angehalten");
    case QPrinter::Error: return QStringLiteral("Fehler");
    }
    // A state outside the four above leaves the status line blank.
    return QString();
}

// The dialog is made at its first use and kept, so that it reopens where it was closed.
struct SetupControls {
    // Becomes null by itself when the owner is destroyed and takes the dialog with it. The plain
    // pointers below are not cleared then, so they may be used only while Dialog is set.
    QPointer<QDialog> Dialog;
    QComboBox *Name = nullptr;
    QLabel *Status = nullptr;
    QLabel *Type = nullptr;
    QLabel *Location = nullptr;
    QLabel *Comment = nullptr;
    QComboBox *PaperSize = nullptr;
    QRadioButton *Portrait = nullptr;
    QRadioButton *Landscape = nullptr;
    std::vector<QPageSize> Sizes; // one for each entry of PaperSize
};

// Shared by all the functions below; BuildDialog must have filled it before any of them reads a
// control.
SetupControls Setup;

// Hands back the widget it was given, in its own type, so that creating, naming and storing fit in
// one expression.
template <typename Widget>
Widget *Named(Widget *widget, const char *name, const QString &accessibleName)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(accessibleName);
    return widget;
}

QLabel *InfoLabel(const char *name, const QString &caption)
{
    auto *label = Named(new QLabel, name, caption);
    // The printer's description and location come from the print system and are shown literally,
    // never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Looked up afresh by name on each call; a name that no printer bears gives a null QPrinterInfo.
QPrinterInfo ChosenPrinter() { return QPrinterInfo::printerInfo(Setup.Name->currentText()); }

QPageSize ChosenPaperSize()
{
    // The index is -1 while the list is empty. The invalid size returned then is one that
    // ShowPrinter and Apply both pass over.
    const int index = Setup.PaperSize->currentIndex();
    return index >= 0 && index < int(Setup.Sizes.size()) ? Setup.Sizes[std::size_t(index)] : QPageSize();
}

// Shows the printer's details and paper sizes; keeps wanted when the printer has it.
void ShowPrinter(const QPrinterInfo &info, const QPageSize &wanted)
{
    Setup.Status->setText(StateText(info.state()));
    Setup.Type->setText(info.makeAndModel());
    Setup.Location->setText(info.location());
    Setup.Comment->setText(info.description());

    // Clearing does not harm wanted, even when it came from this list, because ChosenPaperSize
    // returns a copy.
    Setup.Sizes.clear();
    for (const QPageSize &size : info.supportedPageSizes())
        Setup.Sizes.push_back(size);
    if (Setup.Sizes.empty())
        for (QPageSize::PageSizeId id : CommonPaperSizes)
            Setup.Sizes.emplace_back(id);
    Setup.PaperSize->clear();
    // chosen stays -1 until wanted is found; fallback is the printer's default size, or the first
    // entry when that is not listed.
    int chosen = -1;
    int fallback = 0;
    for (std::size_t i = 0; i < Setup.Sizes.size(); ++i) {
        Setup.PaperSize->addItem(Setup.Sizes[i].name());
        // Equivalence compares dimensions and not names, so a size carries over between printers
        // that name it differently. The first match wins.
        if (chosen < 0 && wanted.isValid() && Setup.Sizes[i].isEquivalentTo(wanted))
            chosen = int(i);
        if (info.defaultPageSize().isValid() && Setup.Sizes[i].isEquivalentTo(info.defaultPageSize()))
            fallback = int(i);
    }
    // With the sizes Letter, A4, A5 and A4 as default, wanted A5 selects index 2, while wanted A3
    // is not there and selects index 1.
    Setup.PaperSize->setCurrentIndex(chosen >= 0 ? chosen : fallback);
}

// Creates the controls and connects them but fills in no printer data; ShowCurrent does that
// before each showing.
void BuildDialog(QWidget *owner)
{
    auto *dialog = new QDialog(owner);
    Setup.Dialog = dialog;
    dialog->setObjectName(QStringLiteral("PrinterSetupDialog1"));
    dialog->setAccessibleName(QStringLiteral("Druckereinrichtung"));
    MakeDialogFrame(*dialog, 430, 290, QStringLiteral("Druckereinrichtung"));

    auto *printerBox = Named(new QGroupBox(QStringLiteral("Drucker")), "GBDrucker", QStringLiteral("Drucker"));
    auto *printerForm = new QFormLayout(printerBox);
    Setup.Name = Named(new QComboBox, "CBName", QStringLiteral("Name"));
    auto *nameLabel = new QLabel(QStringLiteral("&Name:"));
    // The buddy makes the label's Alt+N move the focus to the list.
    nameLabel->setBuddy(Setup.Name);
    printerForm->addRow(nameLabel, Setup.Name);
    Setup.Status = InfoLabel("LStatus", QStringLiteral("Status"));
    Setup.Type = InfoLabel("LTyp", QStringLiteral("Typ"));
    Setup.Location = InfoLabel("LOrt", QStringLiteral("Ort"));
    Setup.Comment = InfoLabel("LKommentar", QStringLiteral("Kommentar"));
    printerForm->addRow(QStringLiteral("Status:"), Setup.Status);
    printerForm->addRow(QStringLiteral("Typ:"), Setup.Type);
    printerForm->addRow(QStringLiteral("Ort:"), Setup.Location);
    printerForm->addRow(QStringLiteral("Kommentar:"), Setup.Comment);

    auto *paperBox = Named(new QGroupBox(QStringLiteral("Papier")), "GBPapier", QStringLiteral("Papier"));
    auto *paperForm = new QFormLayout(paperBox);
    Setup.PaperSize = Named(new QComboBox, "CBGroesse", QStringLiteral("Größe"));
    auto *sizeLabel = new QLabel(QStringLiteral("&Größe:"));
    sizeLabel->setBuddy(Setup.PaperSize);
    paperForm->addRow(sizeLabel, Setup.PaperSize);

    auto *orientationBox =
        Named(new QGroupBox(QStringLiteral("Orientierung")), "GBOrientierung", QStringLiteral("Orientierung"));
    auto *orientationColumn = new QVBoxLayout(orientationBox);
    Setup.Portrait = Named(new QRadioButton(QStringLiteral("&Hochformat")), "RBHochformat", QStringLiteral("Hochformat"));
    Setup.Landscape = Named(new QRadioButton(QStringLiteral("&Querformat")), "RBQuerformat", QStringLiteral("Querformat"));
    orientationColumn->addWidget(Setup.Portrait);
    orientationColumn->addWidget(Setup.Landscape);

    auto *ok = Named(new QPushButton(QStringLiteral("OK")), "OKBtn", QStringLiteral("OK"));
    auto *cancel = Named(new QPushButton(QStringLiteral("Abbrechen")), "CancelBtn", QStringLiteral("Abbrechen"));
    ok->setDefault(true);
    // OK and Cancel only end the dialog with a result. The printer is not touched until
    // ShowPrinterSetup has seen that result.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // When another printer is picked, the paper list still holds the old printer's sizes.
    // ChosenPaperSize is evaluated before ShowPrinter refills the list, so the user's size is kept
    // if the new printer has it.
    QObject::connect(Setup.Name, &QComboBox::currentTextChanged, dialog,
                     [] { ShowPrinter(ChosenPrinter(), ChosenPaperSize()); });

    auto *lower = new QHBoxLayout;
    lower->addWidget(paperBox, 1);
    lower->addWidget(orientationBox);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // Installing the layout on the dialog also makes the dialog the parent of the widgets created
    // above without one, so they are deleted with it.
    auto *column = new QVBoxLayout(dialog);
    column->addWidget(printerBox);
    column->addLayout(lower);
    column->addLayout(buttons);
}

// Fills the dialog from the current printer, or from the default printer while there
// is no current one yet.
void ShowCurrent(const QPrinter *printer, const QList<QPrinterInfo> &printers)
{
    const QString current = printer ? printer->printerName() : QPrinterInfo::defaultPrinterName();
    // Clearing and refilling the list would emit currentTextChanged and run ShowPrinter on
    // half-filled data; it is called once below instead.
    const QSignalBlocker quiet(Setup.Name);
    Setup.Name->clear();
    for (const QPrinterInfo &info : printers)
        Setup.Name->addItem(info.printerName());
    // findText gives -1 for a printer that has since been removed, and qMax turns that into the
    // first entry. The caller has ruled out an empty list.
    Setup.Name->setCurrentIndex(qMax(0, Setup.Name->findText(current)));
    // ChosenPrinter reads the name list, so this must follow the selection above.
    const QPageSize size = printer ? printer->pageLayout().pageSize() : ChosenPrinter().defaultPageSize();
    ShowPrinter(ChosenPrinter(), size);
    // Without a current printer the dialog starts in portrait. Checking one radio button unchecks
    // the other, which clears the choice left from the last showing.
    const bool landscape = printer && printer->pageLayout().orientation() == QPageLayout::Landscape;
    (landscape ? Setup.Landscape : Setup.Portrait)->setChecked(true);
    Setup.Name->setFocus();
}

void Apply(QPrinter &printer)
{
    // The printer comes first, so that size and orientation are then set on the newly chosen one.
    printer.setPrinterName(Setup.Name->currentText());
    // An invalid size means nothing was selected; the printer's page size is then left alone.
    if (const QPageSize size = ChosenPaperSize(); size.isValid())
        printer.setPageSize(size);
    printer.setPageOrientation(Setup.Landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
}

} // namespace

SetupOutcome ShowPrinterSetup(std::unique_ptr<QPrinter> &printer, QWidget *owner)
{
    try {
        // A job that is still being handed over keeps its printer as it is.
        if (PrintJobOpen())
            return SetupOutcome::Failed;
        // Read anew on each call, so printers added or removed since the last showing are noticed.
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (printers.isEmpty())
            return SetupOutcome::Failed;
        // True at the first call and again after a former owner has deleted the dialog; owner
        // matters only here.
        if (!Setup.Dialog)
            BuildDialog(owner);
        ShowCurrent(printer.get(), printers);
        // Leaving here keeps the caller's printer as it was, including null.
        if (ShowModal(*Setup.Dialog) != QDialog::Accepted)
            return SetupOutcome::Cancelled;
        // Made only after OK, so a cancelled first showing creates no printer.
        if (!printer)
            printer = MakePrinter();
        Apply(*printer);
        return SetupOutcome::Accepted;
    } catch (...) {
        // Exceptions end here and reach the caller as Failed.
        return SetupOutcome::Failed;
    }
}

} // namespace platform
