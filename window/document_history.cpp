/*
 * Moves a document between its states before and after one edit by handing the wanted state to the
 * restore callback.
 */
#include "document_history.hpp"

#include <utility>

namespace rssex::window {

DocumentChange::DocumentChange(const QString& caption, DocumentState before, DocumentState after, Restore restore)
    : QUndoCommand(caption), before_(std::move(before)), after_(std::move(after)), restore_(std::move(restore)) {}

void DocumentChange::undo() { restore_(before_); }

void DocumentChange::redo() {
    // The flag is cleared as it is read, so only the redo made by QUndoStack::push is skipped.
    if (std::exchange(made_, false)) return;
    restore_(after_);
}

}  // namespace rssex::window
