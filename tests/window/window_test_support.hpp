// The window tests' fixture: a real Form1, shown on the offscreen platform, with its own temporary
// folder, a library clock that does not sleep, and message boxes that record every text and answer
// questions from a queue. Controls are found by their object names and driven as a user would.
#pragma once

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "entry_list.hpp"
#include "form1.hpp"
#include "test_support.hpp"
#include "window_support.hpp"

// Readable failure output for Qt texts (found by argument-dependent lookup in the global namespace).
inline void PrintTo(const QString& text, std::ostream* out) { *out << testing::PrintToString(text.toStdString()); }
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << "{";
    for (qsizetype index = 0; index < texts.size(); ++index)
        *out << (index ? ", " : "") << testing::PrintToString(texts[index].toStdString());
    *out << "}";
}

namespace rssex::window::testing_support {

using namespace rssex::testing_support;

inline std::string utf8(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

// One box as the window showed it.
struct Box {
    enum Kind { Message, Question, Choice };
    std::string text;  // UTF-8
    Kind kind;         // OK alone, Yes and No, or two named answers and Cancel
    bool operator==(const Box&) const = default;
};

inline void PrintTo(const Box& box, std::ostream* out) {
    static const char* const kinds[] = {"message ", "question ", "choice "};
    *out << kinds[box.kind] << testing::PrintToString(box.text);
}

inline Box message(std::string text) { return {std::move(text), Box::Message}; }
inline Box message(std::u16string_view text) { return {utf8(text), Box::Message}; }
inline Box question(std::string text) { return {std::move(text), Box::Question}; }
inline Box question(std::u16string_view text) { return {utf8(text), Box::Question}; }
inline Box choice(std::u16string_view text) { return {utf8(text), Box::Choice}; }

class FakeMessageBoxes : public MessageBoxes {
public:
    // The answer to the next Yes/No question: Yes (true) or No.
    void setNextAnswer(bool yes) { answers_.push_back(yes); }
    // The answer to the next question with three ways out.
    void setNextChoice(Choice choice) { choices_.push_back(choice); }

    void inform(QWidget*, const QString& text) override { shown.push_back(message(text.toStdString())); }
    bool confirm(QWidget*, const QString& text) override {
        shown.push_back(question(text.toStdString()));
        return next(answers_, false, text);
    }
    Choice choose(QWidget*, const QString& text, const QString& accept, const QString& discard) override {
        shown.push_back({text.toStdString(), Box::Choice});
        choiceButtons.push_back({accept.toStdString(), discard.toStdString()});
        return next(choices_, Choice::Cancel, text);
    }

    std::vector<Box> shown;
    std::vector<std::pair<std::string, std::string>> choiceButtons;  // the two named answers of each choice

    bool answersLeft() const { return !answers_.empty() || !choices_.empty(); }

private:
    template <typename Answer>
    static Answer next(std::deque<Answer>& queue, Answer unanswered, const QString& text) {
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return unanswered;
        }
        const Answer answer = queue.front();
        queue.pop_front();
        return answer;
    }

    std::deque<bool> answers_;
    std::deque<Choice> choices_;
};

// Form1's controls by their names: Label1_0 .. Label1_8, the boxes, the lists and the buttons.
inline QList<QWidget*> formControls(QWidget& form) {
    QList<QWidget*> controls;
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->objectName().isEmpty()) controls.push_back(child);
    return controls;
}

// Every control lies wholly inside the form and none covers another.
inline void expectLaidOutWithin(QWidget& form) {
    const QList<QWidget*> controls = formControls(form);
    ASSERT_EQ(controls.size(), 9 + 2 + 1 + 6 + 9);
    for (qsizetype index = 0; index < controls.size(); ++index) {
        const QRect place = controls[index]->geometry();
        EXPECT_TRUE(form.rect().contains(place)) << controls[index]->objectName().toStdString() << " is cut off";
        for (qsizetype other = index + 1; other < controls.size(); ++other)
            EXPECT_FALSE(place.intersects(controls[other]->geometry()))
                << controls[index]->objectName().toStdString() << " covers "
                << controls[other]->objectName().toStdString();
    }
}

class WindowTest : public testing::Test {
protected:
    WindowTest() { form.show(); }

    void TearDown() override {
        EXPECT_THAT(scratch.leftovers(), testing::IsEmpty()) << "a temporary file survived";
        EXPECT_FALSE(boxes.answersLeft()) << "an answer was prepared for a question never asked";
    }

    template <typename Control>
    Control* control(const QString& name) {
        auto* found = form.findChild<Control*>(name);
        if (!found) throw std::runtime_error("no control " + name.toStdString());
        return found;
    }
    EntryList* list(int number) { return control<EntryList>(QStringLiteral("List%1").arg(number)); }
    QPushButton* command(int number) { return control<QPushButton>(QStringLiteral("Command%1").arg(number)); }
    QPlainTextEdit* text1() { return control<QPlainTextEdit>(QStringLiteral("Text1")); }
    QPlainTextEdit* text2() { return control<QPlainTextEdit>(QStringLiteral("Text2")); }
    QComboBox* combo1() { return control<QComboBox>(QStringLiteral("Combo1")); }

    void press(int number) { QTest::mouseClick(command(number), Qt::LeftButton); }

    void setPath(const fs::path& path) { text1()->setPlainText(QString::fromStdString(path.string())); }
    void read(const fs::path& path) {
        setPath(path);
        press(1);
    }
    static fs::path golden(const std::string& name) { return fs::path(RSSEX_TEST_DATA) / "golden" / name; }

    // Chooses a format in the combo box as a user's pick does: the selection changes (when it is
    // another entry), then the pick is reported.
    void chooseFormat(const QString& entry) {
        const int index = combo1()->findText(entry);
        combo1()->setCurrentIndex(index);
        emit combo1()->activated(index);
    }

    QStringList entries(int number) {
        QStringList texts;
        for (int row = 0; row < list(number)->count(); ++row) texts.push_back(list(number)->text(row));
        return texts;
    }
    int selected(int number) { return list(number)->currentRow(); }

    // Clicks the entry of List<number> with this text, with the mouse.
    void click(int number, const QString& entry) {
        EntryList* box = list(number);
        int row = 0;
        while (row < box->count() && box->text(row) != entry) ++row;
        if (row == box->count())
            throw std::runtime_error("List" + std::to_string(number) + " has no " + entry.toStdString());
        const QModelIndex found = box->model()->index(row, 0);
        box->scrollTo(found);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualRect(found).center());
    }
    // Clicks one entry in each list from List1 on; answers what Text2 then shows.
    std::string walk(std::initializer_list<const char*> path) {
        int number = 1;
        for (const char* entry : path) click(number++, QString::fromUtf8(entry));
        return data();
    }
    // Text2 as the commands read it (CR LF line breaks), in UTF-8.
    std::string data() { return utf8(boxText(*text2())); }
    void typeData(const std::string& text) { text2()->setPlainText(QString::fromStdString(text)); }

    // The lists that hold anything, List1 first.
    int filledLists() {
        int count = 0;
        while (count < 6 && list(count + 1)->count() > 0) ++count;
        return count;
    }

    ScratchFolder scratch;  // first: the library's temporary files go to its folder
    CountingClock clock;
    FakeMessageBoxes boxes;
    Form1 form{boxes, clock.clock()};
};

}  // namespace rssex::window::testing_support
