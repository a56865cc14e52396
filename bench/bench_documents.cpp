// SPDX-License-Identifier: GPL-3.0-or-later
// Large documents: decoding, encoding and the character-set guess alone, the whole Open
// against a plain read of the file, Save against a plain QSaveFile write, scrolling, and
// peak memory per byte of the file (the factor Open's memory check uses). Every
// measurement of memory runs in a fresh child process.
// Usage: bench_documents            (all sizes; TAMREL_BENCH_HUGE=1 adds 200 MB)
#include "bench/BenchFigures.h"
#include "core/CharacterSetGuess.h"
#include "core/DocumentText.h"
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"
#include "ui/Startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QSaveFile>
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
    {"50 MB, 1,250,000 lines", 50'000'000, 38},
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

// Child: open the file through Tamrel's Open and print the growth of the peak resident
// memory in KB.
int MemoryChild(int argc, char **argv, const QString &path)
{
    testsupport::IsolateEnvironment();
    testsupport::WriteValidConfiguration();
    QApplication app(argc, argv);
    InitialiseApplication(app);
    CreateForms();
    QApplication::processEvents();
    ResetPeak();
    const long before = PeakKb();
    Main->LoadText(path);
    QApplication::processEvents();
    std::printf("%ld\n", PeakKb() - before);
    DestroyForms();
    return 0;
}

long MeasureMemory(const QString &self, const QString &path)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, {QStringLiteral("--open"), path});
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
    const std::string_view input(bytes.constData(), size_t(bytes.size()));
    std::string decoded(3 * input.size(), '\0');
    QElapsedTimer t;
    size_t length = 0;
    double decode = 1e9, encode = 1e9, memcopy = 1e9;
    for (int run = 0; run < runs; ++run) {
        bool afterCr = false;
        t.start();
        length = core::DecodeDocumentUtf8(input, decoded.data(), core::CharacterSet::Ansi, afterCr);
        decode = std::min(decode, Seconds(t));
    }
    decoded.resize(length);
    QByteArray encoded(qsizetype(2 * decoded.size()), Qt::Uninitialized);
    size_t encodedLength = 0;
    for (int run = 0; run < runs; ++run) {
        t.restart();
        encodedLength = core::EncodeDocumentUtf8(decoded, encoded.data(), core::CharacterSet::Ansi);
        encode = std::min(encode, Seconds(t));
    }
    encoded.truncate(qsizetype(encodedLength));
    // The guess of the character set that every Open makes.
    double guess = 1e9;
    for (int run = 0; run < runs; ++run) {
        t.restart();
        const core::CharacterSet set = core::GuessCharacterSet(input);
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

    // The whole Open, loaded and painted, against a plain read of the file.
    Main->MakeUntitled();
    QApplication::processEvents();
    t.restart();
    {
        QFile plain(path);
        plain.open(QIODevice::ReadOnly);
        const QByteArray read = plain.readAll();
        if (read.size() != bytes.size())
            std::printf("  SHORT READ\n");
    }
    const double plainRead = Seconds(t);
    t.restart();
    Main->LoadText(path);
    Main->AdoptFile(path);
    Main->Edit->repaint();
    QApplication::processEvents();
    const double open = Seconds(t);
    std::printf("  Open %.3f s, plain read of the file %.3f s\n", open, plainRead);

    // Scrolling to the end and back.
    t.restart();
    Main->Edit->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    Main->Edit->repaint();
    Main->Edit->SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
    Main->Edit->repaint();
    std::printf("  scroll to the end and back %.3f s\n", Seconds(t));

    // Typing at the end, each key painted: the editor's work for one key, whatever the
    // size of the text before it.
    Main->Edit->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    Main->Edit->repaint();
    t.restart();
    for (int key = 0; key < 20; ++key) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(Main->Edit, &press);
        Main->Edit->repaint();
    }
    std::printf("  typing at the end, painted: %.2f ms a key\n", Seconds(t) * 1000 / 20);
    Main->Edit->undo();
    QApplication::processEvents();

    // The whole Save against writing the same bytes with QSaveFile.
    t.restart();
    Main->SaveText(path);
    const double save = Seconds(t);
    if (testsupport::ReadFile(path) != encoded)
        std::printf("  SAVED BYTES DIFFER\n");
    // Both replace the same file of the same size, so that neither pays for the other.
    t.restart();
    QSaveFile plain(path);
    plain.open(QIODevice::WriteOnly);
    plain.write(bytes);
    plain.commit();
    const double plainWrite = Seconds(t);
    std::printf("  Save %.3f s, QSaveFile write %.3f s, ratio %.2f\n", save, plainWrite, save / plainWrite);

    // Closing: emptying the editor.
    t.restart();
    Main->MakeUntitled();
    QApplication::processEvents();
    std::printf("  close (empty the editor) %.3f s\n", Seconds(t));

    const long openKb = MeasureMemory(self, path);
    std::printf("  peak memory growth of Open %.1f MB, %.2f bytes per byte of the file\n", openKb / 1024.0,
                double(openKb) * 1024.0 / double(bytes.size()));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && qstrcmp(argv[1], "--open") == 0)
        return MemoryChild(argc, argv, QString::fromLocal8Bit(argv[2]));
    testsupport::IsolateEnvironment();
    testsupport::WriteValidConfiguration();
    QApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    InitialiseApplication(app);
    CreateForms();
    QTemporaryDir folder;
    for (const Case &c : Cases)
        RunCase(c, folder.path(), self);
    if (qEnvironmentVariableIntValue("TAMREL_BENCH_HUGE"))
        RunCase({"200 MB, 5,000,000 lines", 200'000'000, 38}, folder.path(), self);
    DestroyForms();
    return 0;
}
