/*
 * Places controls from fixed starting rectangles instead of negotiating size hints. Each geometry
 * pass compares the new rectangle with the starting size and applies the difference to the stored
 * places, so rounding never builds up over repeated resizes. The rules of the placed controls also
 * decide the number of shares and the minimum size, which in turn limits how far a pass can shrink
 * them.
 */
#include "growing_layout.hpp"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>

namespace rssex::window {

namespace {

// A list keeps two rows and its frame, a stretching box room for a few words.
constexpr int kSmallestGrowingHeight = 44;
constexpr int kSmallestStretchedWidth = 150;

}  // namespace

GrowingLayout::GrowingLayout(QSize startingSize, QWidget* parent) : QLayout(parent), startingSize_(startingSize) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items; takeAt(0) returns null once the list is empty, which ends the loop.
GrowingLayout::~GrowingLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void GrowingLayout::addPlaced(QWidget* widget, const QRect& place, Rule rule) {
    addChildWidget(widget);
    // The new item belongs to the layout, while the widget itself stays with its parent widget.
    placed_.push_back({new QWidgetItem(widget), place, rule});
    invalidate();
}

// An item added this way keeps its current geometry as its starting place, with the default rule.
void GrowingLayout::addItem(QLayoutItem* item) { placed_.push_back({item, item->geometry(), Rule{}}); }

QLayoutItem* GrowingLayout::itemAt(int index) const {
    return index >= 0 && index < placed_.size() ? placed_[index].item : nullptr;
}

// Ownership of the returned item passes to the caller.
QLayoutItem* GrowingLayout::takeAt(int index) {
    if (index < 0 || index >= placed_.size()) return nullptr;
    return placed_.takeAt(index).item;
}

int GrowingLayout::count() const { return static_cast<int>(placed_.size()); }

QSize GrowingLayout::sizeHint() const { return startingSize_; }

// Counts shares, not controls: it is the highest index plus one, so controls side by side can use
// the same index and grow together.
int GrowingLayout::growerCount() const {
    int count = 0;
    for (const Placed& placed : placed_) count = std::max(count, placed.rule.growerIndex + 1);
    return count;
}

// The grower with the least height to spare sets the limit for all: with growers 100 and 80 high,
// each may lose 36.
int GrowingLayout::largestLossDown() const {
    int loss = startingSize_.height();
    for (const Placed& placed : placed_)
        if (placed.rule.growerIndex >= 0) loss = std::min(loss, placed.place.height() - kSmallestGrowingHeight);
    return std::max(loss, 0);
}

int GrowingLayout::largestLossAcross() const {
    int loss = startingSize_.width();
    for (const Placed& placed : placed_)
        if (placed.rule.across == Across::Stretch)
            loss = std::min(loss, placed.place.width() - kSmallestStretchedWidth);
    return std::max(loss, 0);
}

QSize GrowingLayout::minimumSize() const {
    return startingSize_ - QSize(largestLossAcross(), largestLossDown() * growerCount());
}

QRect GrowingLayout::placeFor(const Placed& placed, int extraWidth, int extraHeight) const {
    QRect place = placed.place;
    switch (placed.rule.across) {
        case Across::Keep: break;
        case Across::Stretch: place.setWidth(place.width() + extraWidth); break;
        case Across::FollowRight: place.translate(extraWidth, 0); break;
    }
    // Equal shares; what does not divide evenly goes to the last grower.
    const int growers = growerCount();
    // Without growers nothing moves down, and the division below would be by zero.
    if (growers == 0) return place;
    const int share = extraHeight / growers;
    // Below every grower is at the bottom edge, remainder included.
    place.translate(0, placed.rule.growersAbove >= growers ? extraHeight : share * placed.rule.growersAbove);
    if (placed.rule.growerIndex >= 0) {
        const bool last = placed.rule.growerIndex == growers - 1;
        // With 11 extra pixels and three growers, the share is 3 and the last grower gets 5.
        place.setHeight(place.height() + share + (last ? extraHeight - share * growers : 0));
    }
    return place;
}

void GrowingLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QSize smallest = minimumSize();
    // Negative when the window is below its starting size, but never past the minimum: in a
    // smaller rectangle the controls extend beyond it.
    const int extraWidth = std::max(rect.width(), smallest.width()) - startingSize_.width();
    const int extraHeight = std::max(rect.height(), smallest.height()) - startingSize_.height();
    for (const Placed& placed : placed_) {
        const QRect place = placeFor(placed, extraWidth, extraHeight).translated(rect.topLeft());
        // The place is the control's whole rectangle: a widget item would fit a button to its size hint.
        if (QWidget* widget = placed.item->widget())
            widget->setGeometry(place);
        else
            placed.item->setGeometry(place);
    }
}

}  // namespace rssex::window
