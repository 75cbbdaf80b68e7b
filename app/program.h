// Creating the program's windows from its command line.
#pragma once

#include <QStringList>
#include <memory>
#include <string>

class TForm1;

// Creates the main window (which starts up in `ProgramDir`, the program's
// own folder) with the first argument after the program name, if any.
std::unique_ptr<TForm1> CreateForms(const QStringList &Arguments, const std::string &ProgramDir);
