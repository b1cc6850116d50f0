#pragma once

// Command scripts: a user's session as lines of text, run through the command table on a
// small sheet with every dialog, message box and file name answered from the script, and
// the program's invariants checked after every step. The command fuzzer feeds it mutated
// scripts; the suite replays the kept ones.
//
// One step per line; the verb, a blank, then its arguments:
//   go B12                  move the current cell (commits a text being typed)
//   select A1:C5            the current cell at the first corner, the selection the block
//   type TEXT               start typing TEXT into the current cell (typing mode stays)
//   enter TEXT              type TEXT and press Enter
//   key NAME[|shift|ctrl|alt]  a key of the editor's key table (Enter, Escape, Left, Up,
//                           Right, Down, Home, End, PageUp, PageDown, F2, C, V, Y, Shift)
//   list NAME[|N]           a key in the pick list with item N chosen
//   clip TEXT               another program puts TEXT on the clipboard
//   cmd NAME|ANSWER|...     runs the command of component NAME (mnuSrch, pmnuHelp, ...);
//                           each dialog or message box it opens takes the next answer
//   during LINE             LINE runs inside the next long loop, while it holds the busy
//                           state; it must change nothing
//   close                   the window's close question
// Texts take the escapes \t \n \r \p (|) \s (;) and \\. An answer is "cancel", a box's
// button (ok, yes, no, cancel), or the dialog's fields separated by ";" (see Answers in
// CommandScript.cpp). Without an answer a box takes its first button and a dialog is
// cancelled.

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

namespace fuzzing {

/// Runs the script on a fresh 20-row sheet whose files live in `sandbox` (emptied and
/// given its sample files first). Returns the first invariant a step broke, naming the
/// step, or nothing.
std::optional<std::string> RunCommandScript(const QByteArray& script, const QString& sandbox);

} // namespace fuzzing
