#pragma once

// Resident ID numbers: the GB 11643-1999 check character, the 15/18-character forms, birth date, sex
// and retirement age. The conversions cut at fixed places and do not validate.

#include <QString>

QString AddIdCheckDigit(const QString& first17);
bool IsValidId18(const QString& id);
bool IsValidId15Date(const QString& id);
QString Id15To18(const QString& id15);
QString Id18To15(const QString& id18);
QString OtherIdForm(const QString& id);
// Exact comparison (case matters), across the two forms.
bool IsSameId(const QString& a, const QString& b);

QString IdBirthDate(const QString& id);
QString IdBirthDateDashed(const QString& id);
QString IdBirthMonth(const QString& id);
QString IdBirthDateSex(const QString& id);
QString IdSexBit(const QString& id);
QString Id18SexBit(const QString& id);
// True while the person is below the retirement age (60 men, 50 women) on `today` ("yyyymmdd"; the
// current date when empty).
bool IsBelowRetireAge(const QString& id, const QString& today = {});
