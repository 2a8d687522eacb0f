// rssex-editor: the editor window. A file path given as the first argument is put into the file box.
#include <QApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

#include "form1.hpp"
#include "message_boxes.hpp"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(rssex::window::kApplicationTitle);
    QApplication::setApplicationDisplayName(rssex::window::kApplicationTitle);
    // Every text of the window is Japanese, so Qt's own buttons (Yes, No, Cancel) are too, whatever the locale.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    rssex::window::QtMessageBoxes messageBoxes;
    rssex::window::Form1 form(messageBoxes);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) form.setFilePath(arguments.at(1));
    form.show();
    return QApplication::exec();
}
