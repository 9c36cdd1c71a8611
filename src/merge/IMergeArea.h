#pragma once

class Cell;
class MergeableItem;

// What an item asks of the merge area it arrives in. The area spawns and counts the items, so
// the items reach it only through this.
class IMergeArea {
public:
    virtual Cell* GetEmptyCell() const = 0;
    virtual const MergeableItem* MatchForLastCell(const MergeableItem& arriving) const = 0;
    virtual void CountArrival(const MergeableItem& item) = 0;
    virtual void CountMerge(const MergeableItem& result) = 0;
    virtual float CalculateDPS() = 0;
    virtual bool simulationFinished() const = 0;

protected:
    ~IMergeArea() = default;
};
