#include "message_boxes.hpp"

#include <QMessageBox>
#include <QPushButton>

namespace rssex::window {

namespace {

void prepare(QMessageBox& box, const QString& text) {
    // Messages break their lines with CR LF; a label breaks at LF alone.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setWindowTitle(kApplicationTitle);
    box.setIcon(QMessageBox::NoIcon);
    box.setText(shown);
    // Texts come from feed files and paths; they are never markup.
    box.setTextFormat(Qt::PlainText);
}

QMessageBox::StandardButton showBox(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(parent);
    prepare(box, text);
    box.setStandardButtons(buttons);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void QtMessageBoxes::inform(QWidget* parent, const QString& text) { showBox(parent, text, QMessageBox::Ok); }

bool QtMessageBoxes::confirm(QWidget* parent, const QString& text) {
    return showBox(parent, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

Choice QtMessageBoxes::choose(QWidget* parent, const QString& text, const QString& accept, const QString& discard) {
    QMessageBox box(parent);
    prepare(box, text);
    QPushButton* acceptButton = box.addButton(accept, QMessageBox::AcceptRole);
    QPushButton* discardButton = box.addButton(discard, QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(acceptButton);
    box.exec();
    if (box.clickedButton() == acceptButton) return Choice::Accept;
    if (box.clickedButton() == discardButton) return Choice::Discard;
    return Choice::Cancel;  // also Escape and the title bar's close button
}

}  // namespace rssex::window
