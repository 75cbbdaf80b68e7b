// Project and component files (*.tnf): a pipe-separated text table, one row
// per atom, with a header line and a metadata row.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/zk3atom_database.h"

extern const char *const dbHeaderLine;

extern int32_t sComponentType;  // category picture index of a component file
extern int32_t sComponentParam; // a value carried in the metadata row

// Row cursor of ReadLine/GetText.
extern std::string LineStr;
extern int32_t LinePtr;
extern int32_t LineLen;

// The main window shows a loaded board size and zero point in its
// millimetre fields through these; their change handlers derive the view
// state again. Unset, the reader only stores the values in the view state.
extern std::function<void(int32_t, int32_t)> setWidthChange;
extern std::function<void(int32_t, int32_t)> setOffsetChange;

void ReadLine(const std::string &Txt);
std::string GetText();
std::string DataToLine(int32_t Typ, int32_t Layer, int32_t X, int32_t Y, int32_t ToX, int32_t ToY,
                       int32_t R, int32_t G, const std::string &Name);
std::string AtomToLine(pAtom Atm);

// Writes the current board. False, with a Slovak reason, when the file could
// not be written; the previous file is then left whole.
bool dbSave(const std::string &fName, std::string *error = nullptr);

// Replaces the board with the file's atoms and applies its metadata row.
// A missing file changes nothing and is no error. A file that exists but
// cannot be read leaves the board as it was and returns false.
bool dbLoad(const std::string &fName, std::string *error = nullptr);

// Appends every valid row of the file, metadata row included, to dbAtom.
bool dbLoad(const std::string &fName, TAtomDatabase &dbAtom, std::string *error = nullptr);

// True when a line after the first is a valid row. A project or component
// file always has its metadata row; a file without any valid row is none.
bool dbHasValidRow(const std::vector<std::string> &lines);

// The project reader's work on lines already read (the file's first line is
// the header and is skipped).
void dbLoadProjectLines(const std::vector<std::string> &lines);
