// Form1, the editor window: the file box and its read command, the version combo box that switches
// between the library's three current documents, six cascading lists with the data box that walk the
// shown document, and the write and editing commands.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Mdl_Rss_Ex.hpp"
#include "atom_browser.hpp"
#include "background_work.hpp"
#include "document_history.hpp"
#include "message_boxes.hpp"
#include "rss10_browser.hpp"
#include "rss20_browser.hpp"
#include "rule_elements.hpp"

class QAction;
class QComboBox;
class QUndoStack;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace rssex::window {

class EntryList;
class FileDropBox;

class Form1 : public QWidget {
    Q_OBJECT
public:
    // The window shows its messages through messageBoxes, which must outlive it. The clock is the
    // library's (tests replace its pause).
    explicit Form1(MessageBoxes& messageBoxes, HostClock clock = HostClock::real(), QWidget* parent = nullptr);
    ~Form1() override;

    // ---- Window state ------------------------------------------------------------------------------
    int32_t currentFormat = kFormatNone;  // the format code of the shown document; 0 before any switch
    Typ_RSS10Info rss10Copy;
    Typ_RSS20Info rss20Copy;
    Typ_AtomInfo atomCopy;

    // ---- Format switch: show the library's current document of one format ------------------------
    bool Fnc_SetRSS10InfoControl();
    bool Fnc_SetRSS20InfoControl();
    bool Fnc_SetAtomInfoControl();

    // True, False (any letter case) or a number (0 false, any other true); anything else is false.
    static bool Fnc_Cbool(const std::u16string& StrPara_Data);

    // Selects the entries from List1 down, each list's selection running its click handling as a
    // user's would; stops at the first entry not found. True when every step was taken.
    bool selectEntries(const std::vector<ListStep>& steps);

    // Puts a path into the file box, as typing it would.
    void setFilePath(const QString& path);
    // Puts a path into the file box and reads it, as the read command does.
    void openFile(const QString& path);

    // The library the window reads into and writes from.
    Mdl_Rss_Ex& library() { return library_; }

    // ---- Unsaved work ---------------------------------------------------------------------------
    // True while the library holds changes that were not written since the last read or write.
    bool isModified() const;
    // Asks what to do with unsaved changes, and with a data box edit not yet applied: write them (true
    // once written), throw them away (true) or stay (false). True at once when there is nothing to lose.
    bool okToClose();
    // The write command (Command2) for the file box's path: asks, checks, writes and reports; true once written.
    bool writeFeed();
    // The write command for a path other than the file box's: asks, checks, writes and reports as it does.
    bool writeTo(const std::u16string& path);
    // Ctrl+Z and Ctrl+Shift+Z (or Ctrl+Y) for the whole window, also for a menu to show.
    QAction* undoAction() const { return undoAction_; }
    QAction* redoAction() const { return redoAction_; }
    QUndoStack* history() const { return history_; }

    // What the window shows, for a status bar: the format, the encoding of the file it was read from, the
    // count of items (or entries) and the selected element's path ("item / item3 / title").
    QString statusText() const;

    // The file last read or written; empty when there is none.
    const QString& documentPath() const { return documentPath_; }

signals:
    void modifiedChanged(bool modified);
    // A feed was read from, or the document written to, this file (as typed).
    void documentRead(const QString& path);
    void documentWritten(const QString& path);
    // The read of a file that is no feed left the window with no document.
    void documentForgotten();
    // What statusText says may have changed.
    void statusChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr int kListCount = 6;
    // Command1 .. Command9 at their index in commands_.
    enum CommandIndex {
        kRead,
        kWrite,
        kDataChange,
        kAddItem,
        kDeleteItem,
        kAddCategory,
        kDeleteCategory,
        kAddSubject,
        kDeleteSubject
    };

    void createControls();
    void placeControls();
    void connectControls();
    void createHistory();
    // Undo (back) or redo, once a value typed into the data box is settled: applying it makes it the
    // newest change, so nothing further is undone; discarding it goes on.
    void stepHistory(bool back);

    // Combo1: selection 0, 1 or 2 runs the switch of that format.
    void switchFormat(int comboIndex);
    // The switch common to the three formats, once the copy is taken.
    void showFormat(int comboIndex, int32_t format);
    ElementBrowser* shownBrowser();

    // List1 .. List6 (level 1 .. 6): the click handling, also run when code selects an entry.
    void listClicked(int level);
    void clearListsFrom(int level);
    void fillList(int level, const ChildList& children);
    void showValue(std::u16string_view text);
    // A list's selection moved to another entry: may the value in the data box be left?
    bool mayLeaveDataBox(int level, int previousRow);
    // Before a command replaces what the data box shows: applies an edited value, drops it, or (false)
    // keeps it with nothing done, as the user answers.
    bool settleDataBox();
    bool dataBoxEdited() const;
    // Whether a data change with these selections stores into the shown copy.
    bool storesData(const SelectionPath& path);
    // ---- Undo history: each edit of the library's documents, with the document before and after it
    std::optional<DocumentState> currentState() const;
    void recordEdit(int command, const std::optional<DocumentState>& before);
    void restoreState(const DocumentState& state);
    // Selects the rows of the path from List1 down, as far as the lists hold them.
    void reselect(const SelectionPath& path);
    SelectionPath selectionPath(int level) const;
    int selectedRow(int level) const;

    // Commands.
    void readFeed();                      // Command1
    void writeCommand() { writeFeed(); }  // Command2
    void changeData();                    // Command3
    void addItem();                       // Command4
    void deleteItem();                    // Command5
    void addCategory();                   // Command6
    void deleteCategory();                // Command7
    void addSubject();                    // Command8
    void deleteSubject();                 // Command9
    void takeDroppedFile(const QString& path);
    void forgetDocuments();  // after a read of a file that is no feed
    struct CategoryCommand;
    void runCategoryCommand(const CategoryCommand& command);
    void informWritten(bool written, const std::u16string& path);
    bool confirmWrite(const std::u16string& path);
    // Stores a value into the field the selections reach in the shown copy and hands the copy back.
    void applyData(const SelectionPath& path, const std::u16string& typed);
    // Asks before a delete: the notice naming what goes (when there is one), then the question.
    bool confirmDeletion(std::u16string_view notice, std::u16string_view question = {});
    // Makes a subject change the library has made to the same Dublin Core of rss10Copy.
    void refreshRss10Copy();
    void refreshRss20Copy();

    // The texts of Text1 and Text2 with CR LF line breaks, as the commands read them.
    std::u16string filePath() const;
    std::u16string dataText() const;
    void inform(std::u16string_view text);
    bool confirm(std::u16string_view text);

    MessageBoxes& messageBoxes_;
    Mdl_Rss_Ex library_;
    Rss10Browser rss10Browser_{rss10Copy};
    Rss20Browser rss20Browser_{rss20Copy};
    AtomBrowser atomBrowser_{atomCopy};

    std::array<QLabel*, 9> label1_{};
    FileDropBox* text1_ = nullptr;
    QComboBox* combo1_ = nullptr;
    std::array<EntryList*, kListCount> lists_{};
    QPlainTextEdit* text2_ = nullptr;
    std::array<QPushButton*, 9> commands_{};  // Command1 .. Command9 at 0 .. 8
    // A step of the library run off the GUI thread (see background_work.hpp); nothing may close the window
    // or start another while it runs.
    template <typename Step>
    auto work(const QString& caption, Step&& step);
    bool working_ = false;

    bool comboChangeHandled_ = false;  // the switch ran for a change the next `activated` reports

    QUndoStack* history_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QString documentPath_;
    int32_t readFormat_ = kFormatNone;  // the format shown after the last read, whose file's encoding is known
    int32_t readEncoding_ = 0;          // the file last read or written, which a write may replace without a warning
    // The value the data box was filled with, and the selections that reached it; none while the box
    // shows nothing the data change could store.
    std::optional<std::u16string> shownValue_;
    SelectionPath shownPath_;
};

template <typename Step>
auto Form1::work(const QString& caption, Step&& step) {
    const WorkingFlag working(working_);
    return offThread(this, caption, std::forward<Step>(step));
}

}  // namespace rssex::window
