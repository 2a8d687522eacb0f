// The window's message boxes behind one small interface, so that tests read each text and answer
// the confirmations without a modal dialog ever blocking them.
#pragma once

#include <QString>

class QWidget;

namespace rssex::window {

// The application's title: the caption of the window and of every message box.
inline const QString kApplicationTitle = QStringLiteral("rssex");

// The answer to a question with three ways out: do what is offered, go on without it, or go back.
enum class Choice { Accept, Discard, Cancel };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A box with the text and an OK button.
    virtual void inform(QWidget* parent, const QString& text) = 0;
    // A box with the text and Yes and No buttons; true when the answer is Yes.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
    // A box with the text, a button for each of the two captions and Cancel.
    virtual Choice choose(QWidget* parent, const QString& text, const QString& accept, const QString& discard) = 0;
};

// Modal Qt boxes with the application's title and no icon.
class QtMessageBoxes : public MessageBoxes {
public:
    void inform(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
    Choice choose(QWidget* parent, const QString& text, const QString& accept, const QString& discard) override;
};

}  // namespace rssex::window
