// The layout of Form1: each control has its place at the window's starting size, and a rule for what it
// does with room the window gains or loses. Across, a control keeps its place, stretches, or moves with
// the right edge. Down, the room is shared out in equal parts among the controls that grow (the lists and
// the data box); a control below a growing one moves down by its part. Shrinking stops where a growing
// control would drop below its minimum height or width.
#pragma once

#include <QLayout>
#include <QList>
#include <QRect>

namespace rssex::window {

class GrowingLayout : public QLayout {
    Q_OBJECT
public:
    enum class Across { Keep, Stretch, FollowRight };

    struct Rule {
        Across across = Across::Keep;
        int growerIndex = -1;  // which share of the room down it takes; -1 for none
        int growersAbove = 0;  // how many shares it moves down by; all of them keep it at the bottom edge
    };

    // The size the places are given for.
    explicit GrowingLayout(QSize startingSize, QWidget* parent = nullptr);
    ~GrowingLayout() override;

    void addPlaced(QWidget* widget, const QRect& place, Rule rule);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Placed {
        QLayoutItem* item;
        QRect place;
        Rule rule;
    };
    int growerCount() const;
    // The most each growing control may lose (down) and each stretching control (across).
    int largestLossDown() const;
    int largestLossAcross() const;
    QRect placeFor(const Placed& placed, int extraWidth, int extraHeight) const;

    QSize startingSize_;
    QList<Placed> placed_;
};

}  // namespace rssex::window
