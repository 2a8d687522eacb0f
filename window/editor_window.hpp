// The main window around Form1: a menu bar and a toolbar with open, write, write as, the recent files,
// undo, redo and quit; the title names the file and marks unsaved changes. Form1 stays the central
// widget with its controls and commands as they are; docks may be added beside it.
#pragma once

#include <QMainWindow>
#include <QStringList>

#include "Mdl_Rss_Ex.hpp"

class QAction;
class QDockWidget;
class QMenu;
class QSettings;

namespace rssex::window {

class FileDialogs;
class Form1;
class MessageBoxes;
class ValidationPanel;

class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    // The boxes, dialogs and settings (which keep the recent files) must outlive the window.
    EditorWindow(MessageBoxes& messageBoxes, FileDialogs& fileDialogs, QSettings& settings,
                 HostClock clock = HostClock::real(), QWidget* parent = nullptr);

    Form1& form() { return *form_; }
    // Reads the file named by the program's arguments (after the program's own name), if any.
    void openArguments(const QStringList& arguments);
    QStringList recentFiles() const;

    static constexpr int kRecentFileCount = 8;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    // The starting size and place: Form1's, with the menus and bars, inside the screen.
    void startAround(QPoint place, QSize formSize);
    void open();
    void writeAs();
    void remember(const QString& path);
    void fillRecentMenu();
    void showTitle();
    // 検証: shows the panel of every rule the shown document breaks.
    void checkDocument();
    // Checks the shown document again while the panel is open, after any change to it.
    void refreshChecks();

    FileDialogs& fileDialogs_;
    QSettings& settings_;
    Form1* form_;
    QMenu* recentMenu_ = nullptr;
    ValidationPanel* validation_ = nullptr;
    QDockWidget* validationDock_ = nullptr;
    int32_t checkedFormat_ = kFormatNone;  // the format of the document the panel lists
};

}  // namespace rssex::window
