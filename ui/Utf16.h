// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QString and the UTF-16 views that core/ reads and writes.
#include <QString>

#include <string_view>

inline std::u16string_view Utf16View(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())};
}

inline QString FromUtf16(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}
