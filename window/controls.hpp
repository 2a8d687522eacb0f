// Two controls that plain Qt widgets do not quite give: a push button whose caption wraps onto
// several lines, and the file box that takes a dropped file's path.
#pragma once

#include <QPlainTextEdit>
#include <QPushButton>

class QMimeData;

namespace rssex::window {

// A push button that breaks a caption too long for one line (as "categoryの追加(Version2.0)" in a
// narrow button) over several lines instead of cutting it off. text() stays the whole caption.
class CaptionButton : public QPushButton {
    Q_OBJECT
public:
    explicit CaptionButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The file box: a multi-line text box that takes no dropped text, only dropped files. A drop that
// carries a local file reports the first one's full path; any other drop is refused. Enter asks for the
// named file to be read rather than breaking the line (a path has no line breaks to type).
class FileDropBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit FileDropBox(QWidget* parent = nullptr);

signals:
    void fileDropped(const QString& path);
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void acceptFilesOnly(QDropEvent* event);
};

// The full path of the first local file among the urls of a drop; empty when there is none.
QString firstLocalFile(const QMimeData* data);

}  // namespace rssex::window
