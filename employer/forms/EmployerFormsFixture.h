#pragma once

// Formshots: the opening unit's database with the unit's contact data, codes and two branch change
// registrations.
void EmployerFormsFixture();
