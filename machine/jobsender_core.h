// The widget-free part of the job sender: how lines are made ready for the
// machine, how the machine's replies to a streamed line are read, and which
// atoms a partial job mills.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/zk3atom.h"

// Leading blanks and the ";" comment are removed (CutLineComment); a line
// that becomes empty is dropped. Bytes the firmware would act on at once
// are dropped from "(…)" comments (StripRealTimeFromComments).
std::vector<std::string> PrepareJobLines(const std::vector<std::string> &Lines);

// The line without its ";" comment, read as the firmware reads it: a ";"
// inside "(…)" belongs to that comment and cuts nothing.
std::string CutLineComment(const std::string &Line);

// The line with the real-time bytes ("?", "!", "~", 0x18, bytes above 0x7F)
// of its "(…)" and ";" comments dropped: the firmware ignores comments, but
// acts on those bytes wherever they stand. Outside comments they stay, so
// that such a line can be refused (HasRealTimeByte).
std::string StripRealTimeFromComments(const std::string &Line);

// What one line of the reply list means to the line in flight. The reply
// list holds the pump's normal form (blanks removed, upper case, a text
// appended to known codes).
enum class JobReply {
  Other,   // a pushed message: it neither answers nor stops
  Ok,      // the line was accepted
  Error,   // the line was refused; the job goes on
  Stop,    // an alarm, a reset greeting or error:9: the job must stop
};
JobReply ClassifyJobReply(const std::string &Reply);

// The error or alarm number of a reply "ERROR:n…" / "ALARM:n…", or -1.
int ReplyCode(const std::string &Reply, const std::string &Prefix);

// The partial-job selections of the job list's popup menu: which atoms are
// to be milled (Select cleared) and which skipped (Select set). `Drill` is
// the tool diameter in board units.
enum class JobSelection { All, Traces, Drill, Cut };
bool JobSelectionMills(JobSelection Rule, const tAtom &A, int32_t Drill);
void JobSelect(JobSelection Rule, int32_t Drill);
