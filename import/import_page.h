// The mirror command the import sheets share (import/import_page.cpp).
#pragma once

#include <cstdint>
#include <optional>

class TForm1;

// Refuses while the machine works; otherwise takes one undo snapshot (also
// when nothing moves), mirrors the atoms of Group (every atom when Group is
// empty; none when Any is false) across the board's horizontal axis, or
// with AcrossY its vertical axis, and refreshes the window.
void MirrorCommand(TForm1 &f, bool AcrossY, bool Any, std::optional<int32_t> Group);
