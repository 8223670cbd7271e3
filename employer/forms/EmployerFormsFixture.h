#pragma once

// Formshots: the opening unit's database with the unit's contact data, codes and two branch change
// registrations.
void EmployerFormsFixture();

// Formshots of the direct-connect businesses: the unit above with its register answer, branches and a
// few logged submissions of each business.
void UnitBusinessFormsFixture();
