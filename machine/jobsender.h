// Window-side helpers the job and the face milling share: loading the line
// list from a memo or the generator.
#pragma once

#include <string>
#include <vector>

class QListWidget;
class QPlainTextEdit;

// The memo's lines made ready for the machine.
std::vector<std::string> PreparedMemoLines(const QPlainTextEdit *Memo);
// Appends lines unticked to the line list (checkable rows).
void AppendCodeLines(QListWidget *List, const std::vector<std::string> &Lines);

class TForm1;
// Wiring of the settings grid and its buttons (machine/registers_form.cpp).
void WireRegisterGrid(TForm1 &f);
