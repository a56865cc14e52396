// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileDrops.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace platform {

DropContent ClassifyDrop(const QMimeData &data)
{
    // A file manager's drag also carries the address as text, which is never inserted.
    if (!data.hasUrls())
        return {};
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty())
        return {DropKind::Refused, {}};
    const QUrl &first = urls.front();
    // A host name would make the path one on another machine.
    if (!first.isLocalFile() || !first.host().isEmpty())
        return {DropKind::Refused, {}};
    const QString file = first.toLocalFile();
    if (QFileInfo(file).isDir())
        return {DropKind::Refused, {}};
    return {DropKind::LocalFile, file};
}

DropContent AnswerFileDrag(QDropEvent &event)
{
    const DropContent content = event.mimeData() ? ClassifyDrop(*event.mimeData()) : DropContent{};
    if (content.Kind == DropKind::Text)
        return content;
    if (content.Kind == DropKind::LocalFile && (event.possibleActions() & Qt::CopyAction)) {
        event.setDropAction(Qt::CopyAction);
        event.accept();
        return content;
    }
    event.ignore();
    return {DropKind::Refused, {}};
}

} // namespace platform
