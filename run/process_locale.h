#pragma once
// The locale both fronts run under: the user's (message charset, collation), except
// for numbers. Every number in a file we write is formatted in the "C" convention,
// whatever the user's locale: the .xlsx library formats doubles with printf, which
// under a Russian locale would write "15,7" into the workbook's XML and corrupt it.

namespace verdaxo {

// Takes the user's locale from the environment, then puts LC_NUMERIC back to "C".
// A locale the system does not have leaves "C" in place. Call it once at start, after
// any library that sets the locale itself (a Qt application object does).
void useUserLocaleExceptNumbers();

}  // namespace verdaxo
