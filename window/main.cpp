// rssex-editor: the editor window. A file named as the first argument (as the desktop entry's %f does)
// is read at start.
#include <QApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

#include "background_work.hpp"
#include "editor_window.hpp"
#include "file_dialogs.hpp"
#include "message_boxes.hpp"

int main(int argc, char* argv[]) {
    rssex::window::useOneHeapArena();
    QApplication application(argc, argv);
    QApplication::setApplicationName(rssex::window::kApplicationTitle);
    QApplication::setApplicationDisplayName(rssex::window::kApplicationTitle);
    QApplication::setOrganizationName(rssex::window::kApplicationTitle);
    // Every text of the window is Japanese, so Qt's own buttons (Yes, No, Cancel) are too, whatever the locale.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    rssex::window::QtMessageBoxes messageBoxes;
    rssex::window::QtFileDialogs fileDialogs;
    QSettings settings;
    rssex::window::EditorWindow window(messageBoxes, fileDialogs, settings);
    window.show();
    window.openArguments(QApplication::arguments());
    return QApplication::exec();
}
