/*
 * Paints a button caption with word wrap and narrows a text box to taking file drops. While a drag
 * moves over the box and again when it is dropped, firstLocalFile decides whether it is welcome;
 * the box then only emits signals and leaves its own text unchanged, so whoever is connected must
 * act on the path.
 */
#include "controls.hpp"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QUrl>

#include "window_support.hpp"

namespace rssex::window {

CaptionButton::CaptionButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void CaptionButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();  // the bevel and focus frame only; the caption is drawn wrapped below
    painter.drawControl(QStyle::CE_PushButton, option);
    // The style's margin counts both sides together, so half of it goes on each edge: 8 gives 4.
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) / 2;
    style()->drawItemText(&painter, rect().adjusted(margin, margin, -margin, -margin),
                          Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), text(), QPalette::ButtonText);
}

// Missing data or data without urls gives an empty path. Web addresses are skipped, and whether
// the file exists is not checked.
QString firstLocalFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) return QFileInfo(url.toLocalFile()).absoluteFilePath();
    }
    return {};
}

FileDropBox::FileDropBox(QWidget* parent) : QPlainTextEdit(parent) {}

// Drags are accepted only while they carry a local file, so dropped text never lands in the box.
void FileDropBox::dragEnterEvent(QDragEnterEvent* event) { acceptFilesOnly(event); }

void FileDropBox::dragMoveEvent(QDragMoveEvent* event) { acceptFilesOnly(event); }

void FileDropBox::acceptFilesOnly(QDropEvent* event) {
    bool carriesFile = false;
    trapFailures([&] { carriesFile = !firstLocalFile(event->mimeData()).isEmpty(); });
    if (carriesFile)
        event->acceptProposedAction();
    else
        event->ignore();
}

// Shift+Enter still reaches the base class and breaks the line; plain Enter, on the main keys or
// the keypad, stops here.
void FileDropBox::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & Qt::ShiftModifier)) {
        event->accept();
        emit enterPressed();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// The base class is not called, as it would insert the dropped content into the text.
void FileDropBox::dropEvent(QDropEvent* event) {
    QString path;
    trapFailures([&] { path = firstLocalFile(event->mimeData()); });
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit fileDropped(path);
}

}  // namespace rssex::window
