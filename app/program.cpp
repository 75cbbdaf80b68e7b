#include "app/program.h"

#include "app/mineform.h"

std::unique_ptr<TForm1> CreateForms(const QStringList &Arguments, const std::string &ProgramDir) {
  const std::string firstArg = Arguments.size() > 1 ? Arguments[1].toStdString() : std::string();
  return std::make_unique<TForm1>(ProgramDir, firstArg);
}
