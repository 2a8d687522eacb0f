// Undo and redo of the window's edits. Every edit of an RSS 1.0 or RSS 2.0 document is recorded as the
// whole document before and after it: copies share their unchanged items, so holding both costs little,
// and handing one back to the library restores every kind of edit the same way.
#pragma once

#include <QUndoCommand>

#include <cstdint>
#include <functional>
#include <variant>

#include "core/records.hpp"
#include "element_browser.hpp"

namespace rssex::window {

// A document as an edit found or left it, with the selections of the lists at that moment so that
// undoing shows the place of the edit.
struct DocumentState {
    std::variant<Typ_RSS10Info, Typ_RSS20Info> document;
    SelectionPath where;
};

// One recorded edit. The edit itself has been made when the command is pushed, so its first redo does
// nothing; later ones and every undo hand a state to `restore`.
class DocumentChange : public QUndoCommand {
public:
    using Restore = std::function<void(const DocumentState&)>;
    DocumentChange(const QString& caption, DocumentState before, DocumentState after, Restore restore);

    void undo() override;
    void redo() override;

private:
    DocumentState before_;
    DocumentState after_;
    Restore restore_;
    bool made_ = true;  // the edit is in the document already
};

}  // namespace rssex::window
