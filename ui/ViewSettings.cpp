// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ViewSettings.h"

#include "platform/SafeFile.h"
#include "ui/ApplicationState.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace {

const QString LineNumbersKey = QStringLiteral("Ansicht/Zeilennummern");
const QString SyntaxColoursKey = QStringLiteral("Ansicht/FarbigeHervorhebung");
// Far more than the file ever holds.
constexpr qint64 LargestFile = 64 * 1024;

// A value that is neither "true" nor "false" keeps the default.
bool ReadFlag(const QSettings &settings, const QString &key, bool byDefault)
{
    const QString value = settings.value(key).toString();
    if (value == QLatin1String("true"))
        return true;
    if (value == QLatin1String("false"))
        return false;
    return byDefault;
}

} // namespace

QString ViewSettingsFilePath()
{
    return QFileInfo(ConfigurationFilePath()).absolutePath() + QStringLiteral("/Tamrel/Ansicht.conf");
}

// QSettings opens its file itself: it reads a private copy of the bytes read here.
ViewSettings ReadViewSettings()
{
    const ViewSettings defaults;
    const std::optional<QByteArray> bytes = platform::ReadRegularFile(ViewSettingsFilePath(), LargestFile);
    QTemporaryDir scratch;
    if (!bytes || !scratch.isValid())
        return defaults;
    const QString copy = scratch.filePath(QStringLiteral("Ansicht.conf"));
    if (!platform::WriteWholeFile(copy, *bytes))
        return defaults;
    const QSettings settings(copy, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return defaults;
    return {ReadFlag(settings, LineNumbersKey, defaults.LineNumbers),
            ReadFlag(settings, SyntaxColoursKey, defaults.SyntaxColours)};
}

// Made by QSettings in a private folder, then written in place of the file at once.
bool WriteViewSettings(const ViewSettings &settings)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return false;
    const QString made = scratch.filePath(QStringLiteral("Ansicht.conf"));
    {
        QSettings file(made, QSettings::IniFormat);
        file.setValue(LineNumbersKey, settings.LineNumbers);
        file.setValue(SyntaxColoursKey, settings.SyntaxColours);
        file.sync();
        if (file.status() != QSettings::NoError)
            return false;
    }
    const std::optional<QByteArray> bytes = platform::ReadRegularFile(made, LargestFile);
    const QString path = ViewSettingsFilePath();
    return bytes && QDir().mkpath(QFileInfo(path).absolutePath()) && platform::WriteWholeFile(path, *bytes);
}
