/*
 * Asks for file names with Qt's ready-made modal dialogs, which return an empty string when the
 * user cancels.
 */
#include "file_dialogs.hpp"

#include <QFileDialog>

namespace rssex::window {

QString QtFileDialogs::fileToOpen(QWidget* parent, const QString& folder) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("開く"), folder, kFeedFileFilter);
}

QString QtFileDialogs::fileToSave(QWidget* parent, const QString& suggested) {
    // The null pointer means that the chosen filter is not reported back.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("名前を付けて書き込み"), suggested, kFeedFileFilter,
                                        nullptr, QFileDialog::DontConfirmOverwrite);
}

}  // namespace rssex::window
