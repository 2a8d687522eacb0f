// The list of every rule the shown document breaks: one row per failure with its code, its message
// and the item and subject it names. Choosing a row asks the window to show that element.
#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

#include "core/rule_failure.hpp"

class QLabel;
class QTreeWidget;

namespace rssex::window {

class ValidationPanel : public QWidget {
    Q_OBJECT
public:
    explicit ValidationPanel(QWidget* parent = nullptr);

    // The outcome of a collecting check of format 100 (RSS 1.0) or 200 (RSS 2.0): whether the document
    // passed, and its failures (none when it passed, or when it failed for a count that disagrees
    // with its array).
    void showFailures(int32_t format, bool passed, const std::vector<Typ_RuleFailure>& failures);
    // A document the rules do not apply to (Atom, or nothing read).
    void showNotCheckable();
    void clear();

signals:
    // The failure's rule number, and its item and subject number, -1 where it names none.
    void failureChosen(int code, int itemNo, int subjectNo);

private:
    QLabel* summary_ = nullptr;
    QTreeWidget* rows_ = nullptr;
};

}  // namespace rssex::window
