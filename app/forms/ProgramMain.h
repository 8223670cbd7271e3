#pragma once

#include <QString>

// The program block, from the settings to the end of the message loop, with the program folder
// (trailing "/") the settings, database and pictures are taken from. Returns the exit code.
int ProgramMain(int argc, char** argv, const QString& appPath);
