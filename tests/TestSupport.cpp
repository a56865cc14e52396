#include "tests/TestSupport.h"

#include "ui/MainUnit.h"
#include "ui/Startup.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <list>
#include <memory>

namespace testsupport {
namespace {

std::unique_ptr<QTemporaryDir> Root;
int ScratchCount = 0;
std::list<ModalAnswer> Answers; // stable addresses for the callers

} // namespace

void IsolateEnvironment()
{
    Root = std::make_unique<QTemporaryDir>();
    QDir(Root->path()).mkpath(QStringLiteral("config"));
    QDir(Root->path()).mkpath(QStringLiteral("cwd"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Root->path() + QStringLiteral("/config")));
    QDir::setCurrent(Root->path() + QStringLiteral("/cwd"));
}

QString ConfigFolder() { return Root->path() + QStringLiteral("/config"); }
QString ConfigFile() { return ConfigFolder() + QStringLiteral("/Tamrel.INI"); }

QString NewScratchFolder()
{
    const QString path = Root->path() + QStringLiteral("/scratch%1").arg(++ScratchCount);
    QDir().mkpath(path);
    return path;
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void WriteValidConfiguration(const QByteArray &content) { WriteFile(ConfigFile(), content); }

void StartProgram() { CreateForms(); }

void StopProgram() { DestroyForms(); }

ModalAnswer *AnswerNextModal(std::function<void(QWidget *)> answer, int timeoutMs)
{
    ModalAnswer *record = &Answers.emplace_back();
    auto *timer = new QTimer(qApp);
    auto elapsed = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        *elapsed += 10;
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && *elapsed < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        record->done = true;
        if (!modal)
            return;
        record->seen = true;
        record->caption = modal->windowTitle();
        record->className = QString::fromLatin1(modal->metaObject()->className());
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            record->text = box->text();
        answer(modal);
    });
    timer->start();
    return record;
}

void ClearModalAnswers() { Answers.clear(); }

void PressKey(QWidget *modal, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = modal->focusWidget() ? modal->focusWidget() : modal;
    QTest::keyClick(target, key, modifiers);
}

void ClickButton(QWidget *widget, const QString &text)
{
    for (QAbstractButton *button : widget->findChildren<QAbstractButton *>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    qWarning("no button %s", qPrintable(text));
}

} // namespace testsupport
