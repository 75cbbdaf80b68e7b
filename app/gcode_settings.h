// The window side of the G-code generator: the lines of the header and
// trailer memos and the two assembled programs.
#pragma once

#include <string>
#include <vector>

class QPlainTextEdit;

// The memo's lines (its paragraphs); an empty memo has none.
std::vector<std::string> MemoTextLines(const QPlainTextEdit *memo);

// Shows the lines in the memo, one paragraph each.
void SetMemoLines(QPlainTextEdit *memo, const std::vector<std::string> &lines);

// The programs of the last assembly (creategCode), line by line, as the
// memos "Zospodu" and "Zvrchu" show them right after it.
extern std::vector<std::string> gCodeUpLines, gCodeDownLines;
