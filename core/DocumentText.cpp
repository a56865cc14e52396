#include "core/DocumentText.h"

#include "core/CodePage.h"

#include <algorithm>

namespace core {

size_t DecodeDocument(std::string_view bytes, char16_t *out)
{
    char16_t *const start = out;
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p < end) {
        // Runs without CR decode through the table in one go.
        const char *cr = std::find(p, end, '\r');
        DecodeAnsi(std::string_view(p, size_t(cr - p)), out);
        out += cr - p;
        if (cr == end)
            break;
        *out++ = u'\n';
        p = cr + 1;
        if (p < end && *p == '\n')
            ++p;
    }
    return size_t(out - start);
}

size_t EncodedDocumentSize(std::u16string_view text)
{
    const auto breaks = std::count_if(text.begin(), text.end(),
                                      [](char16_t ch) { return ch == u'\n' || ch == ParagraphSeparator; });
    return text.size() + size_t(breaks);
}

void EncodeDocument(std::u16string_view text, char *out)
{
    const char16_t *p = text.data();
    const char16_t *const end = p + text.size();
    while (p < end) {
        const char16_t *lineEnd =
            std::find_if(p, end, [](char16_t ch) { return ch == u'\n' || ch == ParagraphSeparator; });
        EncodeAnsi(std::u16string_view(p, size_t(lineEnd - p)), out);
        out += lineEnd - p;
        if (lineEnd == end)
            break;
        *out++ = '\r';
        *out++ = '\n';
        p = lineEnd + 1;
    }
}

std::u16string_view FileNamePart(std::u16string_view path)
{
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

} // namespace core
