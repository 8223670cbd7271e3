#pragma once

// formshots: the data module on a small database of the template schema with a unit's departments,
// staff, staff numbers and links, kept for the rest of the run (the global DM points at it).
void StaffFormsFixture();
