#pragma once
// Every global state record of the program in one list, so that tests can
// start from a fresh program state and a new record cannot be forgotten
// (tests/check_structure.py fails when a header declares a record that is
// not reset here).

// Each record back to its start value: the link closed, the ring emptied,
// the log closed, the default screen font with the default 10 x 19 cell,
// the default palette, both layers set up for that cell and cleared.
void ResetAllRecords();
