// Small rules shared by the window's units: the failure trap of every handler, the trimming of typed
// texts, and the line breaks of the text boxes.
#pragma once

#include <QCursor>
#include <QGuiApplication>
#include <QString>

#include <string>
#include <string_view>

class QPlainTextEdit;

namespace rssex::window {

// Runs a handler body; a run-time failure ends it where it happened, silently, keeping whatever it
// had already changed. True when the body ran to its end.
template <typename Body>
bool trapFailures(Body&& body) noexcept {
    try {
        body();
        return true;
    } catch (...) {
        return false;
    }
}

// The busy cursor while a step that may take long runs, such as reading or editing a huge feed. Message
// boxes come after it, not under it.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The answer of a step run under the busy cursor.
template <typename Step>
auto whileBusy(Step&& step) {
    const BusyCursor busy;
    return step();
}

// Removes leading and trailing spaces (U+0020 only; tabs and line breaks stay).
std::u16string trimSpaces(std::u16string_view text);

// A text box's contents with CR LF line breaks, the form typed texts have in the documents.
std::u16string boxText(const QPlainTextEdit& box);
// Shows a text as stored; its CR LF, CR or LF line breaks all break lines in the box.
void setBoxText(QPlainTextEdit& box, std::u16string_view text);

}  // namespace rssex::window
