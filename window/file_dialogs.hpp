// The open and save dialogs behind one small interface, so that tests answer them without a modal
// dialog ever blocking.
#pragma once

#include <QString>

class QWidget;

namespace rssex::window {

// The dialogs' filters: feeds by their usual extensions, then any file.
inline const QString kFeedFileFilter = QStringLiteral("フィード (*.xml *.rdf *.rss *.atom);;すべてのファイル (*)");

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The file chosen to read, starting in `folder`; empty when the user cancelled.
    virtual QString fileToOpen(QWidget* parent, const QString& folder) = 0;
    // The file chosen to write, starting at `suggested`; empty when the user cancelled. The window asks
    // itself before it replaces a file, so the dialog does not.
    virtual QString fileToSave(QWidget* parent, const QString& suggested) = 0;
};

class QtFileDialogs : public FileDialogs {
public:
    QString fileToOpen(QWidget* parent, const QString& folder) override;
    QString fileToSave(QWidget* parent, const QString& suggested) override;
};

}  // namespace rssex::window
