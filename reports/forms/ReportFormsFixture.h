#pragma once

// The formshots fixture of the ledger and query windows: the demo unit with a few postings and log rows.
void ReportFormsFixture();
