// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Configuration.h"

#include "core/CodePage.h"

#include <algorithm>

namespace core {
namespace {

// Reads text lines: a line ends at CR, and an LF right
// after it belongs to that line end; a lone LF is an ordinary character. Ctrl-Z ends the
// text. Past the end every line reads as empty.
class LineReader {
public:
    explicit LineReader(std::string_view bytes)
        : text_(bytes.substr(0, bytes.find('\x1A')))
    {
    }

    std::string_view next()
    {
        if (pos_ >= text_.size())
            return {};
        // Without another CR the line takes the rest of the text; pos_ then lands one past the
        // size, hence the >= above.
        const size_t end = std::min(text_.find('\r', pos_), text_.size());
        std::string_view line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (pos_ < text_.size() && text_[pos_] == '\n')
            ++pos_;
        return line;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

} // namespace

Settings DefaultSettings() { return Settings{false, InterpreterNames[0], ""}; }

ConfigurationRead ParseConfiguration(std::string_view bytes, Settings &settings)
{
    LineReader reader(bytes);
    settings.CloseAfterRun = reader.next() == "1";
    const std::string_view code = reader.next();
    if (code.size() == 1 && code[0] >= '0' && code[0] <= '2')
        settings.Interpreter = InterpreterNames[code[0] - '0'];
    settings.InterpreterPath = AnsiToUtf8(reader.next());
    // The fields are already overwritten here, so a wrong end mark has to reset them all.
    if (reader.next() != "@") {
        settings = DefaultSettings();
        return ConfigurationRead::Malformed;
    }
    return ConfigurationRead::Ok;
}

std::optional<size_t> ConfigurationLength(std::string_view bytes)
{
    const size_t textEnd = bytes.find('\x1A');
    size_t lineEnd = 0;
    for (int line = 0; line < 4; ++line) {
        lineEnd = bytes.find('\r', lineEnd);
        // Without a Ctrl-Z textEnd is npos, the largest size_t, so no CR counts as lying behind
        // it.
        if (lineEnd == std::string_view::npos || lineEnd > textEnd)
            return textEnd == std::string_view::npos ? std::nullopt : std::optional(textEnd);
        ++lineEnd;
    }
    return lineEnd;
}

std::string FormatConfiguration(const Settings &settings)
{
    std::string bytes = settings.CloseAfterRun ? "1\r\n" : "0\r\n";
    // The digit is the array index ParseConfiguration uses, so the order of InterpreterNames is
    // part of the file format.
    for (int i = 0; i < 3; ++i)
        if (settings.Interpreter == InterpreterNames[i])
            bytes += std::string(1, char('0' + i)) + "\r\n";
    bytes += Utf8ToAnsi(settings.InterpreterPath) + "\r\n";
    bytes += "@\r\n";
    return bytes;
}

} // namespace core
