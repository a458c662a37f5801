#pragma once
// The stand-in host's answer to the module's file dialogs (vcl::TOpenDialog, vcl::TSaveDialog): the user's queue.
//
// A dialog takes the next queued text as its path, in a line "OpenFile" or "SaveFile" whose caption is the dialog's
// title and whose text is the proposed file name and the filter in brackets; an empty text (or an empty queue)
// cancels. A dialog that allows several files takes them from one text separated by '|' ("a.xls|b.xls").
// The dialog's questions (replace an existing file?) are "Confirm" lines answered from the queue as any question;
// its messages (no such file or folder) are "Warning" lines.

namespace host {

// Installed when the service library starts, removed when it stops.
void InstallFileDialogs();
void RemoveFileDialogs();

} // namespace host
