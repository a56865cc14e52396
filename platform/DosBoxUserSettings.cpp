// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DosBoxUserSettings.h"

#include "core/DosBoxSettings.h"
#include "core/DosKeyboard.h"
#include "platform/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <sys/stat.h>

namespace platform {
namespace {

// More than any DOSBox configuration holds.
constexpr qint64 MaxUserConfigurationSize = 1024 * 1024;
// "dosbox -version" answers at once; a program that does not is no DOSBox to ask.
constexpr int VersionAnswerMs = 5000;

// DOSBox finds its folder through HOME.
QString Home()
{
    return qEnvironmentVariable("HOME");
}

QString SettingsFolder()
{
    const QString home = Home();
    return home.isEmpty() ? QString() : home + QStringLiteral("/.dosbox");
}

QString AskVersion(const QString &program)
{
    QProcess dosBox;
    dosBox.setStandardInputFile(QProcess::nullDevice());
    dosBox.setStandardErrorFile(QProcess::nullDevice());
    dosBox.start(program, {QStringLiteral("-version")});
    if (!dosBox.waitForFinished(VersionAnswerMs)) {
        dosBox.kill();
        dosBox.waitForFinished(VersionAnswerMs);
        return QString();
    }
    static const QRegularExpression version(QStringLiteral("DOSBox version ([^,\\s]+)"));
    return version.match(QString::fromLocal8Bit(dosBox.readAllStandardOutput())).captured(1);
}

// The version, asked once for each program file as it is.
QString DosBoxVersion(const QString &program)
{
    static QString askedProgram;
    static QDateTime askedModified;
    static QString version;
    const QDateTime modified = QFileInfo(program).lastModified();
    if (program != askedProgram || modified != askedModified) {
        version = AskVersion(program);
        askedProgram = program;
        askedModified = modified;
    }
    return version;
}

bool Present(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// Opened without waiting, so that a named pipe cannot hold the program up.
bool IsReadableRegularFile(const QString &path)
{
    QFile file;
    return OpenRegularFile(path, file);
}

// A path from the settings as DOSBox takes it: "~" and "~/..." in the home, a relative one
// in the settings' own folder.
QString SettingsPath(const QString &value, const QString &settingsFile)
{
    QString path = value;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path.replace(0, 1, Home());
    if (QDir::isAbsolutePath(path))
        return path;
    return QFileInfo(settingsFile).path() + QLatin1Char('/') + path;
}

std::string_view View(const QByteArray &text)
{
    return std::string_view(text.constData(), size_t(text.size()));
}

} // namespace

UserDosBoxSettings FindUserDosBoxSettings(const QString &dosBoxProgram)
{
    UserDosBoxSettings settings;
    const QString folder = SettingsFolder();
    // Without its folder there is no file to read, and DOSBox need not be asked.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return settings;
    const QString version = DosBoxVersion(dosBoxProgram);
    if (version.isEmpty())
        return settings;
    settings.file = QStringLiteral("%1/dosbox-%2.conf").arg(folder, version);
    settings.present = Present(settings.file);
    settings.readable = settings.present && IsReadableRegularFile(settings.file);
    if (settings.readable)
        settings.text = ReadRegularFile(settings.file, MaxUserConfigurationSize).value_or(QByteArray());
    return settings;
}

bool NamesLoadableLanguage(const UserDosBoxSettings &settings)
{
    const std::string language = core::DosBoxSetting(View(settings.text), "dosbox", "language");
    return !language.empty()
           && IsReadableRegularFile(SettingsPath(QFile::decodeName(QByteArray::fromStdString(language)), settings.file));
}

bool ChoosesOwnKeyboardLayout(const UserDosBoxSettings &settings)
{
    return core::ChoosesKeyboardLayout(View(settings.text));
}

} // namespace platform
