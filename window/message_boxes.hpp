// The window's message boxes behind one small interface, so that tests read each text and answer
// the confirmations without a modal dialog ever blocking them.
#pragma once

#include <QString>

class QWidget;

namespace rssex::window {

// The application's title: the caption of the window and of every message box.
inline const QString kApplicationTitle = QStringLiteral("rssex");

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A box with the text and an OK button.
    virtual void inform(QWidget* parent, const QString& text) = 0;
    // A box with the text and Yes and No buttons; true when the answer is Yes.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
};

// Modal Qt boxes with the application's title and no icon.
class QtMessageBoxes : public MessageBoxes {
public:
    void inform(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
};

}  // namespace rssex::window
