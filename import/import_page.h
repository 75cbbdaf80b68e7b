// What the import sheets share on the window (import/import_page.cpp): the
// mirror command, the guard of every import command and the note of lines
// passed over.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class TForm1;

// Refuses while the machine works; otherwise takes one undo snapshot (also
// when nothing moves), mirrors the atoms of Group (every atom when Group is
// empty; none when Any is false) across the board's horizontal axis, or
// with AcrossY its vertical axis, and refreshes the window.
void MirrorCommand(TForm1 &f, bool AcrossY, bool Any, std::optional<int32_t> Group);

// Runs an import command. When memory runs out on the way, the import is
// taken back (ImportTakenBack) and the status says so; the program goes on.
void RunImport(TForm1 &f, const std::function<void()> &Command);

// Ends an import that could not finish: every undo step taken since
// aPushCount was Pushes is taken back (the board and its history are as
// they were before the import), the readers' working memory is given back,
// the window is refreshed and the status shows Text.
void ImportTakenBack(TForm1 &f, int64_t Pushes, const std::string &Text);

// " Preskočené riadky: N." for the status after "Hotovo." when a Gerber run
// passed over N lines that carry drawing; empty when N is 0.
std::string SkippedLinesNote(int64_t Lines);
