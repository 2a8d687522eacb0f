#include "window_support.hpp"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace rssex::window {

std::u16string trimSpaces(std::u16string_view text) {
    const size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    const size_t last = text.find_last_not_of(u' ');
    return std::u16string(text.substr(first, last - first + 1));
}

std::u16string boxText(const QPlainTextEdit& box) {
    // The raw text keeps every character as typed (toPlainText would turn no-break spaces into
    // spaces); its paragraph separators are the line breaks.
    QString text = box.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text.toStdU16String();
}

void setBoxText(QPlainTextEdit& box, std::u16string_view text) {
    box.setPlainText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace rssex::window
