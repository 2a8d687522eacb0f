#include "message_boxes.hpp"

#include <QMessageBox>

namespace rssex::window {

namespace {

QMessageBox::StandardButton showBox(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons) {
    // Messages break their lines with CR LF; a label breaks at LF alone.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, shown, buttons, parent);
    // Texts come from feed files and paths; they are never markup.
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void QtMessageBoxes::inform(QWidget* parent, const QString& text) { showBox(parent, text, QMessageBox::Ok); }

bool QtMessageBoxes::confirm(QWidget* parent, const QString& text) {
    return showBox(parent, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace rssex::window
