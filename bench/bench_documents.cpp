// Large documents: decoding, encoding and the character-set guess alone, the whole Open
// and Save against the editor widget's own setPlainText and a plain QSaveFile write,
// scrolling, and peak memory against the editor widget alone. Every measurement of memory
// runs in a fresh child process.
// Usage: bench_documents            (all sizes)
#include "core/CharacterSetGuess.h"
#include "core/DocumentText.h"
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"
#include "ui/Startup.h"
#include "ui/Utf16.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <algorithm>
#include <cstring>

namespace {

struct Case {
    const char *name;
    qsizetype bytes;
    qsizetype lineLength; // characters per line before CR LF
};

const Case Cases[] = {
    {"1 MB", 1 << 20, 48},
    {"10 MB", 10 << 20, 48},
    {"32 MB, the largest document, 670,000 lines", LargestDocument - 50, 48}, // whole lines of 50 bytes: within the limit
    {"one 2,000,000-character line", 2'000'000, 2'000'000},
};

QByteArray MakeBatchFile(const Case &c)
{
    QByteArray line = "ECHO Zeile mit \xE4\xF6\xFC\xDF und Tab\t";
    while (line.size() < c.lineLength)
        line += char('A' + line.size() % 26);
    line.truncate(c.lineLength);
    QByteArray file;
    file.reserve(c.bytes + line.size() + 2);
    while (file.size() < c.bytes)
        file += line + (c.lineLength < c.bytes ? "\r\n" : "");
    return file;
}

double Seconds(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

long PeakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Child: load the file either through Tamrel's Open or as the editor widget alone, and
// print the growth of the peak resident memory in KB.
int MemoryChild(int argc, char **argv, const QString &mode, const QString &path)
{
    testsupport::IsolateEnvironment();
    testsupport::WriteValidConfiguration();
    QApplication app(argc, argv);
    InitialiseApplication(app);
    CreateForms();
    QApplication::processEvents();
    QString text;
    if (mode == QLatin1String("--editor")) {
        // What the editor itself holds: the text it is given and its own document.
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        text = QString::fromLatin1(file.readAll());
    }
    ResetPeak();
    const long before = PeakKb();
    if (mode == QLatin1String("--editor"))
        Main->Edit->setPlainText(text);
    else
        Main->LoadText(path);
    QApplication::processEvents();
    std::printf("%ld\n", PeakKb() - before);
    DestroyForms();
    return 0;
}

long MeasureMemory(const QString &self, const QString &mode, const QString &path)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, {mode, path});
    child.waitForFinished(600000);
    return QString::fromLatin1(child.readAllStandardOutput()).trimmed().toLong();
}

void RunCase(const Case &c, const QString &folder, const QString &self)
{
    const QByteArray bytes = MakeBatchFile(c);
    const QString path = folder + QStringLiteral("/bench.bat");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    out.close();
    const double mb = double(bytes.size()) / 1e6;
    std::printf("\n%s (%.1f MB)\n", c.name, mb);

    // Decoding and encoding alone, beside a plain memory copy.
    // Best of several runs (at least five, and about 200 MB in all) on buffers already
    // touched, so that page faults of fresh memory and one-off delays do not count.
    const int runs = std::max(5, int(200'000'000 / bytes.size()));
    QString decoded(bytes.size(), Qt::Uninitialized);
    QElapsedTimer t;
    size_t length = 0;
    double decode = 1e9, encode = 1e9, memcopy = 1e9;
    for (int run = 0; run < runs; ++run) {
        t.start();
        length = core::DecodeDocument(std::string_view(bytes.constData(), size_t(bytes.size())),
                                      reinterpret_cast<char16_t *>(decoded.data()));
        decode = std::min(decode, Seconds(t));
    }
    decoded.truncate(qsizetype(length));
    const std::u16string_view view = Utf16View(decoded);
    QByteArray encoded(qsizetype(core::EncodedDocumentSize(view)), Qt::Uninitialized);
    for (int run = 0; run < runs; ++run) {
        t.restart();
        core::EncodeDocument(view, encoded.data());
        encode = std::min(encode, Seconds(t));
    }
    // The guess of the character set that every Open makes.
    double guess = 1e9;
    for (int run = 0; run < runs; ++run) {
        t.restart();
        const core::CharacterSet set = core::GuessCharacterSet(std::string_view(bytes.constData(), size_t(bytes.size())));
        guess = std::min(guess, Seconds(t));
        if (set != core::CharacterSet::Ansi)
            std::printf("  GUESSED DOS\n");
    }
    QByteArray copy(bytes.size(), Qt::Uninitialized);
    for (int run = 0; run < runs; ++run) {
        t.restart();
        std::memcpy(copy.data(), bytes.constData(), size_t(bytes.size()));
        memcopy = std::min(memcopy, Seconds(t));
    }
    std::printf("  decode %.2f GB/s, encode %.2f GB/s, memory copy %.2f GB/s (goal: at least 1 GB/s each)\n",
                mb / 1000 / decode, mb / 1000 / encode, mb / 1000 / memcopy);
    std::printf("  character-set guess %.2f GB/s (%.1f ms)\n", mb / 1000 / guess, guess * 1000);
    if (encoded != bytes)
        std::printf("  ROUND TRIP DIFFERS\n");

    // The whole Open against the editor's own setPlainText of the same text.
    Main->MakeUntitled();
    QApplication::processEvents();
    t.restart();
    Main->Edit->setPlainText(decoded);
    QApplication::processEvents();
    const double widgetOnly = Seconds(t);
    Main->MakeUntitled();
    QApplication::processEvents();
    t.restart();
    Main->LoadText(path);
    Main->AdoptFile(path);
    QApplication::processEvents();
    const double open = Seconds(t);
    std::printf("  Open %.3f s, editor setPlainText %.3f s, ratio %.2f (goal: at most 1.2)\n", open, widgetOnly,
                open / widgetOnly);

    // Scrolling to the end and back.
    t.restart();
    Main->Edit->moveCursor(QTextCursor::End);
    Main->Edit->ensureCursorVisible();
    Main->Edit->repaint();
    Main->Edit->moveCursor(QTextCursor::Start);
    Main->Edit->ensureCursorVisible();
    Main->Edit->repaint();
    std::printf("  scroll to the end and back %.3f s\n", Seconds(t));

    // The whole Save against writing the same bytes with QSaveFile.
    t.restart();
    const QString raw = Main->Edit->document()->toRawText();
    const double rawSeconds = Seconds(t);
    const std::u16string_view rawView = Utf16View(raw);
    t.restart();
    QByteArray rawBytes(qsizetype(core::EncodedDocumentSize(rawView)), Qt::Uninitialized);
    core::EncodeDocument(rawView, rawBytes.data());
    std::printf("  the editor's toRawText alone %.3f s; encoding all of it into one fresh buffer %.3f s\n", rawSeconds, Seconds(t));
    t.restart();
    Main->SaveText(path);
    const double save = Seconds(t);
    // Both replace the same file of the same size, so that neither pays for the other.
    t.restart();
    QSaveFile plain(path);
    plain.open(QIODevice::WriteOnly);
    plain.write(bytes);
    plain.commit();
    const double plainWrite = Seconds(t);
    std::printf("  Save %.3f s, QSaveFile write %.3f s, ratio %.2f (goal: at most 1.5)\n", save, plainWrite,
                save / plainWrite);

    // Closing: emptying the editor.
    t.restart();
    Main->MakeUntitled();
    QApplication::processEvents();
    std::printf("  close (empty the editor) %.3f s\n", Seconds(t));

    const long editorKb = MeasureMemory(self, QStringLiteral("--editor"), path);
    const long openKb = MeasureMemory(self, QStringLiteral("--open"), path);
    std::printf("  peak memory: Open %.1f MB, editor alone %.1f MB, ratio %.2f (goal: at most 1.2)\n", openKb / 1024.0,
                editorKb / 1024.0, double(openKb) / double(editorKb));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && (qstrcmp(argv[1], "--editor") == 0 || qstrcmp(argv[1], "--open") == 0))
        return MemoryChild(argc, argv, QString::fromLatin1(argv[1]), QString::fromLocal8Bit(argv[2]));
    testsupport::IsolateEnvironment();
    testsupport::WriteValidConfiguration();
    QApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    InitialiseApplication(app);
    CreateForms();
    QTemporaryDir folder;
    for (const Case &c : Cases)
        RunCase(c, folder.path(), self);
    DestroyForms();
    return 0;
}
