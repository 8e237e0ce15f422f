#pragma once
// The stand-in's object model: the members of the real server's objects that the
// program uses, and a few more around them, each as strict as the real one.

#include "tests/excel/standin/automation_object.h"

namespace verdaxo::standin {

// The application object, the one every connection gets.
AutomationObject* newApplication();

// Set when a call asked the stand-in to end.
bool exitRequested();

}  // namespace verdaxo::standin
