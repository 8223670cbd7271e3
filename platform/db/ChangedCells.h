#pragma once

// Saving only what a row's rules changed, for a batch that posts every row of a list it has just opened,
// mostly unchanged.

namespace zkw::db {

class Query;

// While one lives, saving an edited row of `query` writes only the cells whose new value differs from the
// row's own (a value of another kind, such as a number for a text, counts as different). A row left with
// none is not written and keeps its calculated cells. Only for rows read from the database just before,
// within one transaction: the comparison trusts the row to hold what the table holds.
class WriteChangedCellsOnly {
public:
    explicit WriteChangedCellsOnly(const Query& query);
    ~WriteChangedCellsOnly();
    WriteChangedCellsOnly(const WriteChangedCellsOnly&) = delete;
    WriteChangedCellsOnly& operator=(const WriteChangedCellsOnly&) = delete;

private:
    const Query* outer_;
};

// While one lives, a row of `query` saved with changes has its calculated fields filled when next read,
// as a saved row's are (reading the tables afresh), instead of at once: a batch saving thousands of rows
// behind a frozen display reads few of them again.
class FillSavedRowsWhenRead {
public:
    explicit FillSavedRowsWhenRead(const Query& query);
    ~FillSavedRowsWhenRead();
    FillSavedRowsWhenRead(const FillSavedRowsWhenRead&) = delete;
    FillSavedRowsWhenRead& operator=(const FillSavedRowsWhenRead&) = delete;

private:
    const Query* outer_;
};

} // namespace zkw::db
