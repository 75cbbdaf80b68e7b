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
// Loads the lines into the line list and streams them (nothing after a stop).
void StreamCodeLines(TForm1 &f, const std::vector<std::string> &Lines);
// Wiring of the settings grid and its buttons (machine/registers_form.cpp).
void WireRegisterGrid(TForm1 &f);
